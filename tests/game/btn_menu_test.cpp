/*
 * Runs ExecBtnMenu against a MenuFixture with keyboard and mouse input scripted at set
 * milliseconds, and checks the result it returns, the cursors and messages it gives the control,
 * and the pixels it leaves on the target. Each test builds the menu from ColumnMenu, changes a few
 * fields, scripts input, then runs the menu once at OX, OY. Watch structs derived from
 * TRecordingControl sample target pixels on every Repaint, so a test can see what was on screen
 * while the menu ran and not only after it returned.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "platform/core/keys.h"
#include "tests/game/menu_fixture.h"

namespace {

constexpr int32_t OX = 100, OY = 100;

// Five items in a column, 100 x 20, results 10 to 14; a long timeout as a safety net.
TBtnMenu ColumnMenu() {
    TBtnMenu M;
    // LastItem is the index of the last item, so the loop below fills indices 0 to 4.
    M.LastItem = 4;
    for (int32_t I = 0; I <= 4; ++I) {
        M.ItemEnabled[size_t(I)] = true;
        // Items are 20 high with 10-pixel gaps, so a point at relative Y 20 to 29 lies in no item.
        M.ItemRects[size_t(I)] = {0, I * 30, 100, I * 30 + 20};
        M.ItemResults[size_t(I)] = 10 + I;
    }
    M.HoverFrame = true;
    // The hover test looks for this exact value at an item's corner.
    M.FrameColor = 0x00FF00;
    M.CancelAllowed = true;
    // A test whose input goes wrong then ends with mrTimeout after a minute instead of blocking.
    M.Timeout = 60000;
    M.TickInterval = 1000;
    // The hover test expects this cursor number to appear among the cursors set on the control.
    M.IdleCursor = 7;
    return M;
}

uint32_t PixelAt(TBitmapX& B, int32_t X, int32_t Y) {
    const uint8_t* P = B.PixelAddress(X, Y);
    // Packs the three bytes with the third lowest and the first highest, so the result compares
    // directly with the colors set on the menu, such as FrameColor 0x00FF00.
    return uint32_t(P[2]) | uint32_t(P[1]) << 8 | uint32_t(P[0]) << 16;
}

// One keyboard case. Enabled overrides the flags from item 0 onward, and items past its length
// keep ColumnMenu's true. Expected is 10 plus the chosen index, or -1.
struct Keys {
    std::string Name;
    std::vector<bool> Enabled;
    int32_t StartIndex;
    std::vector<uint16_t> Presses;  // each pressed and released 300 ms apart, then Return
    int32_t Expected;
};

class MenuKeyboard : public ::testing::TestWithParam<Keys> {};

TEST_P(MenuKeyboard, ArrowsMoveTheHighlightAndReturnChooses) {
    MenuFixture F;
    const Keys& K = GetParam();
    TBtnMenu M = ColumnMenu();
    for (size_t I = 0; I < K.Enabled.size(); ++I) M.ItemEnabled[I] = K.Enabled[I];
    // With two presses these land at 100 and 400 ms, and Return at 700 ms.
    uint64_t At = 100;
    for (uint16_t Key : K.Presses) {
        F.Backend.ScriptKeyPress(At, Key, 20);
        At += 300;
    }
    F.Backend.ScriptKeyPress(At, VK_RETURN, 20);
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, M, F.Control, K.StartIndex, true), K.Expected);
}

// Trace of SecondPressMoves: start 2, the first Down only shows item 2, the second moves to 3, so
// the result is 13. In DisabledStartIndexTakesFirstEnabled the start item 1 is disabled, so the
// highlight lands on item 2 and gives 12. The lambda makes each Name the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuKeyboard,
    ::testing::Values(
        Keys{"FirstPressOnlyShowsStartIndex", {true, true, true, true, true}, 2, {VK_DOWN}, 12},
        Keys{"SecondPressMoves", {true, true, true, true, true}, 2, {VK_DOWN, VK_DOWN}, 13},
        Keys{"UpFromFirstWrapsToLast", {true, true, true, true, true}, 0, {VK_UP, VK_UP}, 14},
        Keys{"LeftActsAsUp", {true, true, true, true, true}, 0, {VK_LEFT, VK_LEFT}, 14},
        Keys{"DownFromLastWrapsToFirst", {true, true, true, true, true}, 4, {VK_RIGHT, VK_DOWN}, 10},
        Keys{"DisabledSkippedDown", {true, false, true, true, true}, 0, {VK_DOWN, VK_DOWN}, 12},
        Keys{"DisabledSkippedOnWrap", {true, true, true, true, false}, 0, {VK_DOWN, VK_UP}, 13},
        Keys{"DisabledStartIndexTakesFirstEnabled", {false, false, true, true, true}, 1, {VK_DOWN}, 12},
        Keys{"PadAndLetterKeysPollAsArrows", {true, true, true, true, true}, 0, {'V', 'V', VK_NUMPAD0 + 8}, 10},
        Keys{"NoEnabledItemReturnsCancel", {false, false, false, false, false}, 0, {VK_DOWN}, -1}),
    [](const auto& Info) { return Info.param.Name; });

TEST(Menu, HeldArrowMovesEvery180Ms) {
    MenuFixture F;
    // ScriptKey gives the down and up edges separately, so the hold length is set by the two
    // times.
    F.Backend.ScriptKey(100, VK_DOWN, true);   // enters keyboard mode on item 0
    F.Backend.ScriptKey(200, VK_DOWN, false);
    F.Backend.ScriptKey(400, VK_DOWN, true);   // held 500 ms: moves at once, then every 180 ms
    F.Backend.ScriptKey(900, VK_DOWN, false);
    F.Backend.ScriptKeyPress(1500, VK_RETURN, 20);
    // 400 -> 1, ~580 -> 2, ~760 -> 3; the release at 900 is seen before the next move.
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, ColumnMenu(), F.Control, 0, true), 13);
}

// The pointer rests at OY + 95 in item 3, which blinks twice before 13 comes back. The target is
// copied first and compared afterwards on a grid of every third column and seventh row, so
// anything the menu drew must be restored. The hand cursor must appear while over the item, and
// the default cursor must be set last.
TEST(Menu, LeftPressOverAnItemChoosesItAndTheTargetComesBackWhole) {
    MenuFixture F;
    TBtnMenu M = ColumnMenu();
    M.ItemBlink[3] = true;
    M.BlinkCount = 2;
    const auto Before = F.Target->CopyToNew({0, 0, 640, 480});
    F.Backend.ScriptMouseMove(100, OX + 50, OY + 95);
    F.Backend.ScriptMouseDown(200, TMouseButton::mbLeft, OX + 50, OY + 95);
    F.Backend.ScriptMouseUp(220, TMouseButton::mbLeft, OX + 50, OY + 95);
    // T0 is taken just before the run, so the bound below counts only the menu's own time.
    const uint64_t T0 = F.Now();
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, M, F.Control, 0, true), 13);
    // Two blinks of 100 ms, the last 40 ms, then 200 ms.
    EXPECT_GE(F.Now() - T0, 200u + 240u + 200u);
    EXPECT_EQ(F.Control.Cursors.back(), crDefault);
    EXPECT_NE(std::find(F.Control.Cursors.begin(), F.Control.Cursors.end(), crHandPoint), F.Control.Cursors.end());
    for (int32_t Y = 0; Y < 480; Y += 7)
        for (int32_t X = 0; X < 640; X += 3) ASSERT_EQ(PixelAt(*F.Target, X, Y), PixelAt(*Before, X, Y));
}

// The press itself chooses: the menu does not sleep on until the next input (the release).
TEST(Menu, ALeftPressChoosesBeforeTheButtonIsReleased) {
    // OY + 65 lies in item 2. The release is scripted at 5000 ms, so a result with the clock still
    // under 5000 proves the press alone ended the wait, with and without a timeout.
    for (const bool Timed : {false, true}) {
        SCOPED_TRACE(Timed ? "timed" : "untimed");
        MenuFixture F;
        TBtnMenu M = ColumnMenu();
        M.Timeout = Timed ? 60000 : 0;
        M.TickInterval = 0;  // as the title menu: a tick message every pass
        F.Backend.ScriptMouseMove(100, OX + 50, OY + 65);
        F.Backend.ScriptMouseDown(200, TMouseButton::mbLeft, OX + 50, OY + 65);
        F.Backend.ScriptMouseUp(5000, TMouseButton::mbLeft, OX + 50, OY + 65);
        EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, M, F.Control, 0, true), 12);
        EXPECT_LT(F.Now(), 5000u);
    }
}

TEST(Menu, HoverDrawsTheFrameAndLeavingRemovesIt) {
    MenuFixture F;
    // OY + 35 lies in item 1, and OX + 1, OY + 31 is just inside its top-left corner, where the
    // frame shows. At 300 ms the pointer leaves every item, and the right click at 500 ms cancels
    // with -1 because CancelAllowed is true.
    F.Backend.ScriptMouseMove(100, OX + 10, OY + 35);
    F.Backend.ScriptMouseMove(300, 600, 400);
    F.Backend.ScriptMouseDown(500, TMouseButton::mbRight, 600, 400);
    F.Backend.ScriptMouseUp(520, TMouseButton::mbRight, 600, 400);
    struct TWatch : TRecordingControl {
        MenuFixture* Fx;
        std::vector<std::pair<uint64_t, uint32_t>> Seen;
        // Records the clock and that corner pixel at every repaint the menu asks for.
        void Repaint() override { Seen.push_back({Fx->Now(), PixelAt(*Fx->Target, OX + 1, OY + 31)}); }
    } Watch;
    Watch.Fx = &F;
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, ColumnMenu(), Watch, 0, true), -1);
    bool FramedWhileOver = false, ClearAfter = false;
    for (auto [Tick, Pixel] : Watch.Seen) {
        if (Tick >= 100 && Tick < 300 && Pixel == 0x00FF00) FramedWhileOver = true;
        // 0x404040 is the pixel the test expects once the frame is gone.
        if (Tick >= 300 && Pixel == 0x404040) ClearAfter = true;
    }
    EXPECT_TRUE(FramedWhileOver);
    EXPECT_TRUE(ClearAfter);
    EXPECT_EQ(Watch.Cursors.back(), crDefault);
    EXPECT_NE(std::find(Watch.Cursors.begin(), Watch.Cursors.end(), 7), Watch.Cursors.end());
}

TEST(Menu, RightButtonCancelsOnlyWhenAllowed) {
    for (bool Allowed : {true, false}) {
        MenuFixture F;
        TBtnMenu M = ColumnMenu();
        M.CancelAllowed = Allowed;
        M.Timeout = 3000;
        // The point 10,10 lies left of the menu. The Escape at 200 ms is ignored because no arrow
        // put the menu in keyboard mode, so when cancel is not allowed only the 3000 ms timeout
        // ends it.
        F.Backend.ScriptMouseDown(100, TMouseButton::mbRight, 10, 10);
        F.Backend.ScriptMouseUp(150, TMouseButton::mbRight, 10, 10);
        F.Backend.ScriptKeyPress(200, VK_ESCAPE, 20);  // Escape counts in keyboard mode only
        EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, M, F.Control, 0, true), Allowed ? mrCancel : mrTimeout);
    }
}

TEST(Menu, EscapeCancelsInKeyboardMode) {
    MenuFixture F;
    // The arrow puts the menu in keyboard mode, so the Escape that follows cancels.
    F.Backend.ScriptKeyPress(100, VK_DOWN, 20);
    F.Backend.ScriptKeyPress(300, VK_ESCAPE, 20);
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, ColumnMenu(), F.Control, 0, true), mrCancel);
}

TEST(Menu, MouseMoveInKeyboardModeReturnsToMouseMode) {
    MenuFixture F;
    F.Backend.ScriptKeyPress(100, VK_DOWN, 20);   // keyboard mode, item 0 highlighted
    // OY + 125 lies in item 4, so the later click returns 14.
    F.Backend.ScriptMouseMove(300, OX + 20, OY + 125);
    F.Backend.ScriptKeyPress(400, VK_RETURN, 20);  // no longer in keyboard mode: ignored
    F.Backend.ScriptMouseDown(600, TMouseButton::mbLeft, OX + 20, OY + 125);
    F.Backend.ScriptMouseUp(620, TMouseButton::mbLeft, OX + 20, OY + 125);
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, ColumnMenu(), F.Control, 0, true), 14);
}

TEST(Menu, LeftClickInKeyboardModeWithoutMovingChoosesTheHighlight) {
    MenuFixture F;
    F.Backend.ScriptKeyPress(100, VK_DOWN, 20);
    F.Backend.ScriptKeyPress(300, VK_DOWN, 20);
    // Two Downs: the first shows item 0 and the second moves to item 1. The click at 0,0 is off
    // every item yet still chooses the highlight, giving 11.
    F.Backend.ScriptMouseDown(600, TMouseButton::mbLeft, 0, 0);
    F.Backend.ScriptMouseUp(620, TMouseButton::mbLeft, 0, 0);
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, ColumnMenu(), F.Control, 0, true), 11);
}

TEST(Menu, OutsideClickEndsOnlyWhenAsked) {
    for (bool Outside : {true, false}) {
        MenuFixture F;
        TBtnMenu M = ColumnMenu();
        M.OutsideClick = Outside;
        M.Timeout = 2000;
        // X 500 is right of every item, which spans screen X 100 to 200. Without OutsideClick the
        // 2000 ms timeout ends the menu.
        F.Backend.ScriptMouseDown(100, TMouseButton::mbLeft, 500, 20);
        F.Backend.ScriptMouseUp(120, TMouseButton::mbLeft, 500, 20);
        EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, M, F.Control, 0, true), Outside ? mrOutside : mrTimeout);
    }
}

TEST(Menu, TimeoutCountsFromTheReleaseAndTellsTheControl) {
    MenuFixture F;
    TBtnMenu M = ColumnMenu();
    M.Timeout = 12000;
    M.TickInterval = 0;
    F.Backend.ScriptKey(0, VK_SPACE, true);
    F.Backend.ScriptKey(1500, VK_SPACE, false);
    // Handles the input due at time 0 before the menu starts, so Space is already down when it
    // opens. Counting from the release gives 1500 + 12000 = 13500 ms, checked within a 100 ms
    // window below.
    Application().ProcessMessages();
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, M, F.Control, 0, true), mrTimeout);
    EXPECT_GE(F.Now(), 13500u);
    EXPECT_LT(F.Now(), 13600u);
    ASSERT_EQ(F.Control.Sent, std::vector<uint32_t>{WM_MENUSTART});
    // A tick on every pass (an idle menu makes few passes: it sleeps until input or its
    // time comes), then the end.
    ASSERT_GE(F.Control.Posted.size(), 2u);
    EXPECT_EQ(F.Control.Posted.back(), WM_MENUEND);
    F.Control.Posted.pop_back();
    for (uint32_t Msg : F.Control.Posted) EXPECT_EQ(Msg, WM_MENUTICK);
}

TEST(Menu, TimeBarEmptiesFromTheRight) {
    MenuFixture F;
    TBtnMenu M = ColumnMenu();
    M.Timeout = 1000;
    // The bar spans relative X 0 to 200, and the samples sit at X 10 and X 190. It starts full in
    // TimeBarColor and, as time passes, turns to TimeBarBackColor from the right end first.
    M.TickInterval = 100;
    M.ShowTimeBar = true;
    M.TimeBarRect = {0, 200, 200, 210};
    M.TimeBarColor = 0x0000FF;
    M.TimeBarBackColor = 0x000080;
    struct TBarWatch : TRecordingControl {
        MenuFixture* Fx;
        std::vector<std::pair<uint32_t, uint32_t>> Seen;  // left and right end of the bar
        void Repaint() override {
            Seen.push_back({PixelAt(*Fx->Target, OX + 10, OY + 205), PixelAt(*Fx->Target, OX + 190, OY + 205)});
        }
    } Watch;
    Watch.Fx = &F;
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, M, Watch, 0, true), mrTimeout);
    ASSERT_GE(Watch.Seen.size(), 3u);
    EXPECT_EQ(Watch.Seen.front(), (std::pair<uint32_t, uint32_t>{0x0000FF, 0x0000FF}));
    bool Half = false;
    for (auto P : Watch.Seen) Half |= P == std::pair<uint32_t, uint32_t>{0x0000FF, 0x000080};
    EXPECT_TRUE(Half);
    EXPECT_EQ(Watch.Seen.back(), (std::pair<uint32_t, uint32_t>{0x000080, 0x000080}));
    // With a nonzero TickInterval the control must receive no posted messages here.
    EXPECT_TRUE(Watch.Posted.empty());
}

TEST(Menu, DimmedDisabledItemStaysDarkenedAndBackgroundIsRestored) {
    MenuFixture F;
    // A 120 by 160 grey background that extends 20 pixels past the items. The shadow is sampled
    // just right of it, at relative X 124.
    auto Back = TBitmapX::CreateBlank(120, 160, 0x808080, false);
    TBtnMenu M = ColumnMenu();
    M.BackKind = 3;
    M.BackBitmap = Back.get();
    M.Shadow = true;
    M.ItemEnabled[1] = false;
    M.ItemDimmed[1] = true;
    // The press at OX + 5, OY + 5 falls in item 0, giving 10.
    F.Backend.ScriptMouseDown(100, TMouseButton::mbLeft, OX + 5, OY + 5);
    F.Backend.ScriptMouseUp(120, TMouseButton::mbLeft, OX + 5, OY + 5);
    struct TBackWatch : TRecordingControl {
        MenuFixture* Fx;
        std::vector<std::pair<uint32_t, uint32_t>> Seen;  // the background and its shadow
        void Repaint() override {
            Seen.push_back({PixelAt(*Fx->Target, OX + 110, OY + 5), PixelAt(*Fx->Target, OX + 124, OY + 50)});
        }
    } Watch;
    Watch.Fx = &F;
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, M, Watch, 0, true), 10);
    ASSERT_FALSE(Watch.Seen.empty());
    // The first repaint shows the background at 0x808080 and the shadow at 0x202020. After the
    // menu returns, both points must read 0x404040 again.
    EXPECT_EQ(Watch.Seen.front(), (std::pair<uint32_t, uint32_t>{0x808080, 0x202020}));
    EXPECT_EQ(PixelAt(*F.Target, OX + 110, OY + 5), 0x404040u);
    EXPECT_EQ(PixelAt(*F.Target, OX + 124, OY + 50), 0x404040u);
}

TEST(Menu, ItemWithResultMinusOneBlinksAndReturnsMinusOne) {
    MenuFixture F;
    TBtnMenu M = ColumnMenu();
    M.ItemResults[0] = -1;
    M.ItemBlink[0] = true;
    M.BlinkCount = 1;
    F.Backend.ScriptMouseDown(100, TMouseButton::mbLeft, OX + 5, OY + 5);
    F.Backend.ScriptMouseUp(120, TMouseButton::mbLeft, OX + 5, OY + 5);
    EXPECT_EQ(ExecBtnMenu(*F.Target, OX, OY, M, F.Control, 0, true), -1);
    // The blink and the pause after it still run for a -1 item. Counting from the press at 100 ms,
    // the clock must reach at least 440 ms.
    EXPECT_GE(F.Now(), 100u + 100u + 40u + 200u);
}

} // namespace
