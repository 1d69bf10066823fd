/*
 * Tests BaseStartUp and BaseShutDown under a headless session: the flag board, ExeDir, the timer
 * period and cursor resources. It also checks music file names and Shift JIS conversion.
 */
#include <gtest/gtest.h>
#include <string>
#include "base/flags.h"
#include "base/music_names.h"
#include "base/sjis.h"
#include "base/startup.h"
#include "base/timers.h"
#include "platform/core/application.h"
#include "platform/core/keys.h"
#include "platform/headless/headless_session.h"

namespace {

TEST(StartUp, SetsUpTheBoardFolderCursorsAndTimerPeriod) {
    THeadlessSession Session;
    KeyTable().SetCapsLock(true);
    BaseStartUp();
    ASSERT_NE(FlagBoard, nullptr);
    // The board has 60 flags, and flCapsLock is seeded from the caps lock state at start-up.
    EXPECT_EQ(FlagBoard->Count(), 60);
    EXPECT_TRUE(FlagBoard->Get(flCapsLock));
    EXPECT_FALSE(FlagBoard->Get(flNoModeChange));
    EXPECT_EQ(ExeDir, std::string(MIRVO_BINARY_DIR) + "/tests/base/");
    EXPECT_EQ(TimerPeriod, 1);
    EXPECT_EQ(Application().CursorResource(7), "CURSOR3");
    EXPECT_EQ(Application().CursorResource(4), "LC");
    // Cursor indices with no resource give an empty string.
    EXPECT_EQ(Application().CursorResource(8), "");

    TFlag* Board = FlagBoard;
    // A second start-up keeps the same board. Shutdown deletes it, leaving null, and clears
    // ExeDir, and a second shutdown is harmless.
    BaseStartUp();  // a second call does nothing
    EXPECT_EQ(FlagBoard, Board);
    BaseShutDown();
    EXPECT_EQ(FlagBoard, nullptr);
    EXPECT_EQ(ExeDir, "");
    BaseShutDown();
}

TEST(StartUp, SmallScreenPinsNoModeChange) {
    struct Case {
        int32_t W, H;
        bool Pinned;
    } Cases[] = {{640, 480, true}, {600, 400, true}, {641, 480, false}, {640, 481, false}, {1024, 768, false}};
    for (const Case& C : Cases) {
        THeadlessSession Session;
        Session.Backend.Screen = {C.W, C.H};
        BaseStartUp();
        EXPECT_EQ(FlagBoard->Get(flNoModeChange), C.Pinned) << C.W << "x" << C.H;
        // SetOff cannot clear a pinned flag, so the value stays as it was.
        FlagBoard->SetOff(flNoModeChange);
        EXPECT_EQ(FlagBoard->Get(flNoModeChange), C.Pinned);
        BaseShutDown();
    }
}

TEST(MusicNames, FileNamesInTheProgramFolder) {
    THeadlessSession Session;
    BaseStartUp();
    // Indices outside the music table (0, 6, -1) give an empty name. The others are files in
    // ExeDir.
    EXPECT_EQ(MusicFileName(0), "");
    EXPECT_EQ(MusicFileName(6), "");
    EXPECT_EQ(MusicFileName(-1), "");
    EXPECT_EQ(MusicFileName(mtRules), ExeDir + "VOREL023(Rule).ogg");
    EXPECT_EQ(MusicFileName(mtTitle), ExeDir + "VOREL061(TITLE).ogg");
    EXPECT_EQ(MusicFileName(mtEnding), ExeDir + "VOREL528(ENDING).ogg");
    BaseShutDown();
}

TEST(ShiftJis, RoundTripsJapaneseAndMarksWhatHasNoCounterpart) {
    const std::string Text = "２５６色以下では";
    const std::string Sjis = SjisFromUtf8(Text);
    // Each of the eight full-width characters becomes two bytes, 16 in all, and converting back
    // restores the text.
    EXPECT_EQ(Sjis.substr(0, 4), "\x82\x51\x82\x54");
    EXPECT_EQ(Sjis.size(), 16u);
    EXPECT_EQ(Utf8FromSjis(Sjis), Text);
    EXPECT_EQ(Utf8FromSjis("A\xB1"), "Aｱ");  // half-width katakana
    EXPECT_EQ(Utf8FromSjis("A\x82"), "A?");   // cut in the middle of a character
    // A four-byte UTF-8 sequence with no Shift JIS counterpart becomes a single '?'.
    EXPECT_EQ(SjisFromUtf8("a\xF0\x9F\x98\x80z"), "a?z");
    EXPECT_EQ(Utf8FromSjis(""), "");
}

}  // namespace
