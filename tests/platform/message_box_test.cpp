// The message box's text: its lines, its font, its layout and its place on the screen.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/core/message_box.h"
#include "platform/sdl/message_box_sdl.h"
#include "platform/sdl/message_font.h"

namespace {

using TLines = std::vector<std::string>;

// A CR LF pair ends one line, and a lone CR or LF each end one. A final break adds no empty line,
// so "a\r" is one line and "a\n\n" is two, while empty text still gives one empty line.
TEST(MessageBox, LinesEndAtCrLfCrOrLf) {
    const struct {
        std::string Text;
        TLines Lines;
    } Cases[] = {
        {"", {""}},
        {"one line", {"one line"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r", {"a"}},
        {"a\n\n", {"a", ""}},
        {"セーブデータが壊れています。\rHIST.DAT", {"セーブデータが壊れています。", "HIST.DAT"}},
    };
    for (const auto& C : Cases) EXPECT_EQ(MessageLines(C.Text), C.Lines) << C.Text;
}

TEST(MessageBox, CodePointsOfUtf8) {
    const struct {
        std::string Text;
        std::vector<char32_t> Codes;
    } Cases[] = {
        {"A~", {U'A', U'~'}},
        {"é", {0xE9}},
        {"壊", {0x58CA}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF" "A", {0xFFFD, U'A'}},
        {"\xE5\xA3", {0xFFFD}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},
    };
    for (const auto& C : Cases) {
        std::vector<char32_t> Codes;
        for (size_t I = 0; I < C.Text.size();) Codes.push_back(NextCodePoint(C.Text, I));
        EXPECT_EQ(Codes, C.Codes) << C.Text;
    }
}

// Needs the CJK font that the install script puts on the machine.
struct MessageFontTest : ::testing::Test {
    TMessageFont Font{16};
    // Every test of the fixture stops here, showing the font's error, when the font did not load.
    void SetUp() override { ASSERT_TRUE(Font.Loaded()) << Font.Error(); }
};

TEST_F(MessageFontTest, JapaneseTextHasGlyphsAndDrawsInk) {
    for (char32_t Code : {U'壊', U'セ', U'。', U'Ｈ', U'A'}) EXPECT_TRUE(Font.HasGlyph(Code)) << Font.FileName();
    TPixels32 P(200, 30, 0xFFFFFF);
    Font.Draw(P, 2, 2 + Font.Ascent(), "壊れています", 0x000000);
    int32_t Ink = 0, Right = 0;
    for (int32_t Y = 0; Y < P.Height; ++Y)
        for (int32_t X = 0; X < P.Width; ++X)
            if (P.At(X, Y) != 0xFFFFFF) {
                ++Ink;
                Right = std::max(Right, X);
            }
    EXPECT_GT(Ink, 150);
    EXPECT_NEAR(Right, 2 + Font.Width("壊れています"), 3);
    // The string has six characters of equal advance, so its width is the sum of their advances.
    EXPECT_EQ(Font.Width("壊れています"), 6 * Font.Width("壊"));
}

// Glyphs that reach below the baseline draw there, the underscore as a solid stroke
// across its advance, and the text goes on after them at the width the layout counts.
TEST_F(MessageFontTest, GlyphsBelowTheBaselineShow) {
    const struct {
        std::string Glyph;
        int32_t SolidRun;
    } Cases[] = {{"_", Font.Width("_") - 1}, {"g", 0}, {"y", 0}, {"p", 0}, {"ぎ", 0}};
    for (const auto& C : Cases) {
        const int32_t Left = 4, Base = 4 + Font.Ascent();
        TPixels32 P(4 + Font.Width(C.Glyph + "A") + 8, Base + 8, 0xFFFFFF);
        Font.Draw(P, Left, Base, C.Glyph + "A", 0x000000);
        // Only the low byte is read: below 0xFF is any ink, and below 0x80 counts toward a solid
        // run.
        const auto Dark = [&](int32_t X, int32_t Y, uint32_t Below) { return (P.At(X, Y) & 0xFF) < Below; };
        int32_t BelowBaseline = 0, LongestRun = 0, Right = 0;
        for (int32_t Y = Base; Y < P.Height; ++Y)
            for (int32_t X = Left, Run = 0; X < Left + Font.Width(C.Glyph); ++X) {
                BelowBaseline += Dark(X, Y, 0xFF);
                Run = Dark(X, Y, 0x80) ? Run + 1 : 0;
                LongestRun = std::max(LongestRun, Run);
            }
        for (int32_t Y = 0; Y < Base; ++Y)
            for (int32_t X = 0; X < P.Width; ++X)
                if (Dark(X, Y, 0xFF)) Right = std::max(Right, X);
        EXPECT_GT(BelowBaseline, 0) << C.Glyph;
        EXPECT_GE(LongestRun, C.SolidRun) << C.Glyph;
        // Ink above the baseline ends near the end of the "A", which shows the text went on after
        // the glyph at its counted width.
        EXPECT_NEAR(Right, Left + Font.Width(C.Glyph + "A"), 2) << C.Glyph;
    }
}

TEST_F(MessageFontTest, LayoutHasALinePerLineEndAndFitsTheScreen) {
    const std::string Text = "セーブデータが壊れています。\rセーブデータ(HIST.DAT)を一旦消去し、\rゲームを再度始めてください。";
    const TMessageLayout L = LayOutMessage(Font, Text, {1024, 768});
    ASSERT_EQ(L.Lines, MessageLines(Text));
    int32_t Widest = 0;
    for (const std::string& Line : L.Lines) Widest = std::max(Widest, Font.Width(Line));
    EXPECT_EQ(L.Width, Widest + 2 * L.TextLeft);
    EXPECT_GE(L.Pitch, Font.LineHeight());
    // The button starts below the middle of the third line: with TextTop 10 and Pitch 20, it
    // starts below 60.
    EXPECT_GT(L.Button.Top, L.TextTop + 3 * L.Pitch - L.Pitch / 2);
    EXPECT_LE(L.Button.Bottom, L.Height);
    // The button is centred: Left plus Right is the width rounded down to even, so 300 for a width
    // of 301.
    EXPECT_EQ(L.Button.Left + L.Button.Right, L.Width - (L.Width % 2));

    // A narrow screen breaks the lines at the last code point that fits.
    const TMessageLayout Narrow = LayOutMessage(Font, Text, {200, 768});
    EXPECT_GT(Narrow.Lines.size(), 3u);
    std::string Joined;
    for (const std::string& Line : Narrow.Lines) {
        EXPECT_LE(Font.Width(Line), 200 - 2 * Narrow.TextLeft) << Line;
        Joined += Line;
    }
    // Breaking adds and drops no characters, so the narrow lines join back into the three original
    // lines.
    EXPECT_EQ(Joined, L.Lines[0] + L.Lines[1] + L.Lines[2]);

    // A low screen keeps the lines that fit.
    const TMessageLayout Low = LayOutMessage(Font, std::string(40, '\n'), {1024, 300});
    EXPECT_LE(Low.Height, 300);
    EXPECT_GE(Low.Lines.size(), 1u);
}

TEST(MessageBox, PlacedOverItsWindowAndKeptOnTheScreen) {
    const SDL_Rect Screen{0, 0, 1024, 768};
    const struct {
        SDL_Rect Over;
        TPoint Size, At;
    } Cases[] = {
        {{192, 144, 640, 480}, {300, 100}, {362, 334}},
        {{0, 0, 1024, 768}, {300, 100}, {362, 334}},
        {{-500, -300, 640, 480}, {300, 100}, {0, 0}},
        {{900, 700, 640, 480}, {300, 100}, {724, 668}},
        {{192, 144, 640, 480}, {1100, 100}, {0, 334}},
    };
    for (const auto& C : Cases) {
        // The box is centred on Over and then pushed inside Screen. Over at (900,700) centres a
        // 300x100 box at (1070,890), which is moved back to (724,668). A box wider than the screen
        // keeps x at 0.
        const TPoint At = PlaceMessageBox(C.Size, C.Over, Screen);
        EXPECT_EQ(At, C.At) << C.Over.x << "," << C.Over.y;
    }
}

} // namespace
