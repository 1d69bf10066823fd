/*
 * Checks the stage text parser, the screen-fit check and the manifest parser against small inline
 * sources. ParseStageText gives a TStageSource, and its Map goes to BoardOffScreen. BoardOffScreen
 * returns an empty string when the board fits, and otherwise a message naming the cell. A refused
 * source throws std::runtime_error whose message carries the source name and line, as in t:8.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/content/board_fit.h"
#include "tools/content/manifest.h"
#include "tools/content/stage_text.h"

namespace {

const std::string Header = "title T\ndifficulty 2\ncentre no\nperfect no\nauthor Me\nsolution RRD P\n";

} // namespace

TEST(ContentSources, StageTextBecomesTheMapLayout)
{
    // The blank line after map is row 0, so the three wall rows are rows 1 to 3; the leading space
    // is column 0, putting @ at (2, 2) and E at (3, 2).
    TStageSource S = ParseStageText(Header + "map\n\n ####\n #@E#\n ####\n", "t");
    EXPECT_EQ(S.Map.Header.Difficulty, 2);
    // centre no reads as -1, and perfect no as a NonPerfectFlag of 0 with Perfect false.
    EXPECT_EQ(S.Map.Header.CenterFlag, -1);
    EXPECT_EQ(S.Map.Header.NonPerfectFlag, 0);
    EXPECT_FALSE(S.Perfect);
    EXPECT_EQ(S.Map.Name, "Me");
    // The space in RRD P adds no move; P is a pause.
    EXPECT_EQ(S.Solution, (std::vector<uint8_t>{dirRight, dirRight, dirDown, dirPause}));
    EXPECT_EQ(S.Map.Cells[CellIndex(2, 2)], ccStart);
    EXPECT_EQ(S.Map.Cells[CellIndex(3, 2)], ccExit);
    EXPECT_EQ(S.Map.Cells[CellIndex(1, 1)], ccWall);
    EXPECT_EQ(S.Map.Cells[CellIndex(19, 13)], ccVoid);
}

TEST(ContentSources, BadSourcesAreRefusedWithTheirLine)
{
    const struct {
        std::string Text, Why;
    } Cases[] = {
        {Header + "map\n #?#\n", "t:8: not a cell"},
        {Header + "map\n" + std::string(21, '#') + "\n", "t:8: a map line is longer"},
        {Header + "map\n" + std::string(14, '\n') + "#\n", "t:22: more than 14 map lines"},
        {"difficulty 7\n", "t:1: difficulty must be 0..5"},
        {"colour red\n", "t:1: unknown field"},
        {"solution RX\n", "t:1: not a move"},
        {"title A\ntitle B\n", "t:2: field \"title\" given twice"},
        {"forced\n", "t:1: a forced bonus gives its reason"},
        {Header, "no \"map\" line"},
        {"title T\nmap\n", "field \"difficulty\" is missing"},
    };
    for (const auto& C : Cases) {
        try {
            ParseStageText(C.Text, "t");
            ADD_FAILURE() << "accepted: " << C.Text;
        } catch (const std::runtime_error& E) {
            EXPECT_NE(std::string(E.what()).find(C.Why), std::string::npos) << E.what();
        }
    }
}

TEST(ContentSources, ABoardThatLeavesTheWindowIsNamed)
{
    const std::string Centred = "title T\ndifficulty 0\ncentre yes\nperfect yes\nauthor A\nsolution\nmap\n";
    const std::string Left = "title T\ndifficulty 0\ncentre no\nperfect yes\nauthor A\nsolution\nmap\n";
    const std::string Row = "#@" + std::string(13, '.') + "E#";  // 17 cells
    // The spaces before Row give its first column: with one space, Row's cells run from column 1
    // to 17; with two, from 2 to 18.
    const struct {
        std::string Text, Why;  // Why empty: the board is whole on the screen
    } Cases[] = {
        {Centred + "\n " + Row + "\n", ""},
        {Centred + "\n  " + Row + "\n", ""},
        {Left + "\n  " + Row.substr(1) + "\n", ""},
        {Left + "\n  " + Row + "\n", "cell (18, 1) is drawn at x 608..644"},
        // Column 19 keeps the centring off.
        {Centred + "\n   " + Row + "\n", "cell (18, 1) is drawn at x 608..644"},
        // 18 columns centred lose 4 pixels on each side.
        {Centred + "\n #" + Row + "\n", "cell (1, 1) is drawn at x -4..32"},
        {Left + "\n " + Row + "\n", "cell (1, 1) is drawn at x -4..32"},
        {Centred + std::string(13, '\n') + " " + std::string(17, '#') + "\n", "cell (1, 13) is outside"},
        {Left + " ##\n", "cell (1, 0) is outside"},
    };
    for (const auto& C : Cases) {
        // Rows 0 and 13 parse, yet the last two cases expect them named as outside.
        const std::string Why = BoardOffScreen(ParseStageText(C.Text, "t").Map);
        if (C.Why.empty())
            EXPECT_EQ(Why, "") << C.Text;
        else
            EXPECT_NE(Why.find(C.Why), std::string::npos) << C.Text << " -> " << Why;
    }
}

TEST(ContentSources, ManifestLinesAreReadOrRefused)
{
    // The # c line is a comment and makes no entry, which leaves three entries.
    auto M = ParseManifest("# c\nBPARTS RKC picture 576 144 keyed\nSTAGENUM DAT int32 20\nMove WAV sound\n", "m");
    ASSERT_EQ(M.size(), 3u);
    EXPECT_EQ(M[0].Form, TEntryForm::Picture);
    EXPECT_EQ(M[0].Width, 576);
    EXPECT_EQ(M[0].Picture, TPictureForm::Keyed);
    EXPECT_EQ(M[1].Value, 20);
    EXPECT_EQ(M[2].Form, TEntryForm::Sound);
    // Refused: an unknown picture form, a zero width, too few fields, an int32 with no value, a
    // sound with an extra field, an unknown form, a name given twice and a name past twenty bytes.
    for (const char* Bad : {"A RKC picture 10 10 shiny\n", "A RKC picture 0 10 keyed\n", "A B\n", "A DAT int32\n",
                            "A WAV sound x\n", "A DAT thing\n", "A WAV sound\nA WAV sound\n",
                            "ANameLongerThanTwentyBytes DAT bytes 1\n"})
        EXPECT_THROW(ParseManifest(Bad, "m"), std::runtime_error) << Bad;
}
