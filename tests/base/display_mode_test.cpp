/*
 * Exercises display-mode listing and switching on the headless backend, which records each change
 * or restore request in Calls and accepts the depths in Accepted. Start-up builds VideoModes with
 * the desktop mode as entry 0, followed by the distinct accepted modes, and pins flNoModeChange on
 * when there is no 640x480 mode to switch to. SetGameDisplayMode tries 640x480 modes by depth
 * preference and sets flModeSwitched on success, and RestoreDisplayMode undoes the switch. The
 * fixture restarts the base library so that each scenario begins from a fresh listing.
 */
#include "base/display_mode.h"

#include "base/headless_base.h"
#include <gtest/gtest.h>

namespace {

class DisplayModeTest : public ::testing::Test {
protected:
    // Start-up again on a display listing these modes, back on the desktop's mode.
    void Restart(std::vector<TDisplayMode> Modes, std::vector<int32_t> Accepted = {})
    {
        RestoreDisplayMode();
        BaseShutDown();
        Display.Modes = std::move(Modes);
        Display.Accepted = std::move(Accepted);
        // Calls is cleared before start-up, so it holds only the requests made from here on.
        Display.Calls.clear();
        // Start-up reads the new Modes and Accepted, rebuilding VideoModes and the flNoModeChange
        // pin.
        BaseStartUp();
    }
    // SetOff is tried first: a flag that is on but not pinned is turned off and reads false, so
    // only a flag that refuses SetOff and stays on counts as pinned.
    bool Pinned() const { return !FlagBoard->SetOff(flNoModeChange) && FlagBoard->Get(flNoModeChange); }

    HeadlessBase Base;
    // This is a reference into the session, so edits made here reach the backend that the next
    // start-up reads.
    THeadlessDisplayModes& Display = Base.Session.Display;
};

TEST_F(DisplayModeTest, StartUpListsTheDesktopAndTheDistinctAcceptedModes)
{
    Base.Backend.Screen = {1280, 1024};
    Display.DesktopBits = 24;
    // Entry 0 is the 1280x1024 desktop at DesktopBits 24, followed by 1280x1024x32 and 640x480x16;
    // repeats are dropped, and the listed 1280x1024x24 is added as entry 3 even though it matches
    // entry 0.
    Restart({{1280, 1024, 32}, {640, 480, 16}, {1280, 1024, 32}, {800, 600, 8}, {640, 480, 16}, {1280, 1024, 24}},
            {32, 16, 24});
    ASSERT_EQ(VideoModeCount, 4);
    EXPECT_EQ(VideoModes[0].Width, 1280);
    EXPECT_EQ(VideoModes[0].BitsPerPixel, 24);
    EXPECT_EQ(VideoModes[1].BitsPerPixel, 32);
    EXPECT_EQ(VideoModes[2].Width, 640);
    EXPECT_EQ(VideoModes[3].BitsPerPixel, 24);  // the refused 8-bit mode is left out
    // The listed 1280x1024x24 is already entry 3, so adding it again is a duplicate.
    EXPECT_FALSE(AddVideoMode({1280, 1024, 24}));
    EXPECT_TRUE(AddVideoMode({1280, 1024, 16}));  // entry 0 is not compared
    // A 640x480x16 mode exists, so the switch is left open.
    EXPECT_FALSE(Pinned());

    ClearVideoModes();
    EXPECT_EQ(EnumVideoModes(), 6);  // every listed mode counts, added or not
}

TEST_F(DisplayModeTest, TheListStopsAtFourHundredEntries)
{
    std::vector<TDisplayMode> Many;
    for (int32_t W = 0; W < 500; ++W)
        Many.push_back({700 + W, 500, 32});
    Restart(Many);
    // There are 500 distinct widths, but the list fills at MaxVideoModes, and later adds are
    // refused even for a mode not yet in it.
    EXPECT_EQ(VideoModeCount, MaxVideoModes);
    EXPECT_FALSE(AddVideoMode({640, 480, 16}));
}

TEST_F(DisplayModeTest, TheSwitchIsPinnedOffWithoutAModeToSwitchTo)
{
    struct Case {
        const char* What;
        TPoint Screen;
        std::vector<TDisplayMode> Modes;
        bool Pinned;
    } Cases[] = {
        {"no modes", {1024, 768}, {}, true},
        {"only 8-bit 640x480", {1024, 768}, {{1024, 768, 32}, {640, 480, 8}}, true},
        {"only 20-bit 640x480", {1024, 768}, {{640, 480, 20}}, true},
        {"a 640x480 desktop", {640, 480}, {{640, 480, 32}}, true},
        {"a 15-bit 640x480", {1024, 768}, {{1024, 768, 32}, {640, 480, 15}}, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Base.Backend.Screen = C.Screen;
        Restart(C.Modes);
        // An 8-bit or 20-bit 640x480 mode does not count, and neither does a desktop that is
        // already 640x480, but a 15-bit one does. A pinned switch returns false and asks nothing,
        // while an open one makes exactly one request.
        EXPECT_EQ(Pinned(), C.Pinned);
        Display.Calls.clear();
        EXPECT_EQ(SetGameDisplayMode(), !C.Pinned);
        EXPECT_EQ(Display.Calls.size(), C.Pinned ? 0u : 1u);
    }
}

TEST_F(DisplayModeTest, DepthsAreTriedInTheirOrderOfPreference)
{
    // Refused switches fall through to the next depth group.
    Restart({{640, 480, 32}, {640, 480, 12}, {640, 480, 16}, {640, 480, 24}, {640, 480, 64}});
    // This is set after start-up, so only the switches are limited to the 64-bit depth.
    Display.Accepted = {64};
    EXPECT_TRUE(SetGameDisplayMode());
    // Depths are tried in the order 24, 16, 12, 32, 64 whatever order they were listed in, and
    // only the fifth is accepted.
    EXPECT_EQ(Display.Calls, (std::vector<std::string>{"change 640x480x24", "change 640x480x16",
                                                       "change 640x480x12", "change 640x480x32",
                                                       "change 640x480x64"}));
    EXPECT_TRUE(FlagBoard->Get(flModeSwitched));

    Restart({{640, 480, 32}, {640, 480, 16}});
    Display.Accepted = {8};
    // Both are refused, 16 tried before 32, so the call fails and flModeSwitched stays clear.
    EXPECT_FALSE(SetGameDisplayMode());
    EXPECT_EQ(Display.Calls, (std::vector<std::string>{"change 640x480x16", "change 640x480x32"}));
    EXPECT_FALSE(FlagBoard->Get(flModeSwitched));
}

TEST_F(DisplayModeTest, SwitchAndRestore)
{
    EXPECT_FALSE(RestoreDisplayMode());  // nothing to restore: the system is not asked
    EXPECT_TRUE(Display.Calls.empty());
    ASSERT_TRUE(SetGameDisplayMode());
    EXPECT_FALSE(SetGameDisplayMode());  // already switched: not asked again
    EXPECT_EQ(Display.Calls.size(), 1u);

    Display.RestoreAccepted = false;
    EXPECT_FALSE(RestoreDisplayMode());
    // A refused restore leaves flModeSwitched set, so a later RestoreDisplayMode asks again.
    EXPECT_TRUE(FlagBoard->Get(flModeSwitched));
    Display.RestoreAccepted = true;
    EXPECT_TRUE(RestoreDisplayMode());
    EXPECT_FALSE(FlagBoard->Get(flModeSwitched));
    EXPECT_EQ(Display.Calls.back(), "restore");
}

} // namespace
