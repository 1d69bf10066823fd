/*
 * Tests the stage map codec, the loader that turns a TStageMap into a TLoadedMap, the centring
 * offset and the preview board. Most maps are built from text pictures with picture::Map or
 * CodeOf, and byte layouts are checked offset by offset. A refused map must leave the output it
 * was given unchanged and put the file name at the start of its message.
 */
#include <gtest/gtest.h>
#include "board_picture.h"
#include "stage/core/le_bytes.h"

using namespace picture;

namespace {

TEST(StageMapCodec, WritesTheLayoutByteForByte)
{
    TStageMap M;
    M.Header.CenterFlag = 0;
    M.Header.NonPerfectFlag = -1;
    M.Header.Difficulty = dfHard;
    M.Cells[CellIndex(0, 0)] = ccWall;
    M.Cells[CellIndex(0, 13)] = ccHole;
    M.Cells[CellIndex(1, 0)] = ccKey;
    M.Cells[CellIndex(19, 13)] = ccBomb;
    M.Name = "ab";
    const std::vector<uint8_t> Bytes = EncodeStageMap(M);
    // 306 = 16 header bytes + 280 cells (20 x 14) + a 4-byte name length + 2 name bytes + 4
    // trailing bytes.
    ASSERT_EQ(Bytes.size(), 306u);
    // Each flag takes two little-endian bytes, so -1 is FF FF; the difficulty fills the fourth
    // 32-bit word.
    const std::vector<uint8_t> Header = {0x00, 0x00, 0xFF, 0xFF, 18, 0, 0, 0, 12, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + 16), Header);
    // Cells are stored column by column at x * 14 + y: (0, 13) is byte 13 after the header, (1, 0)
    // is byte 14, and (19, 13) is the last, 279.
    EXPECT_EQ(Bytes[16], ccWall);
    EXPECT_EQ(Bytes[16 + 13], ccHole);
    EXPECT_EQ(Bytes[16 + 14], ccKey);
    EXPECT_EQ(Bytes[16 + 279], ccBomb);
    // The name length as a 32-bit little-endian value, the name bytes, then four FF bytes.
    const std::vector<uint8_t> Tail = {2, 0, 0, 0, 'a', 'b', 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin() + 296, Bytes.end()), Tail);

    TStageMap Back;
    std::string Message;
    ASSERT_TRUE(DecodeStageMap(Bytes, "a.NBP", Back, Message)) << Message;
    EXPECT_EQ(Back.Header.CenterFlag, 0);
    EXPECT_EQ(Back.Header.NonPerfectFlag, -1);
    EXPECT_EQ(Back.Header.Difficulty, dfHard);
    EXPECT_EQ(Back.Cells, M.Cells);
    EXPECT_EQ(Back.Name, "ab");
}

TEST(StageMapCodec, EmptyNameMakesA304ByteMap)
{
    TStageMap M;
    const std::vector<uint8_t> Bytes = EncodeStageMap(M);
    // 304 is the 306 layout without the two name bytes.
    ASSERT_EQ(Bytes.size(), 304u);
    TStageMap Back;
    // A name already in the output is replaced by the empty one.
    Back.Name = "old";
    std::string Message;
    ASSERT_TRUE(DecodeStageMap(Bytes, "x", Back, Message));
    EXPECT_EQ(Back.Name, "");
}

TEST(StageMapCodec, EntryNamesHaveThreeDigits)
{
    EXPECT_EQ(StageMapEntryName(0), "Map000");
    EXPECT_EQ(StageMapEntryName(7), "Map007");
    EXPECT_EQ(StageMapEntryName(20), "Map020");
}

struct RefusalCase {
    const char* Name;
    size_t Size;
    int32_t NameLength;
    const char* MessageStart;
};

TEST(StageMapCodec, RefusesShortDataAndBadNameLengths)
{
    // Data shorter than 300 bytes is reported as the file name followed by exactly this text.
    const std::string Old = "は、Version４以前のファイルです。\r一度LOAD→SAVEしてから、もう一度試してください。";
    // From 300 bytes on, the name length at offset 296 is read. A negative length, a length
    // running past the data and 0x7FFFFFFF are all refused, with the file name first.
    const RefusalCase Cases[] = {
        {"headerless 280", 280, 0, nullptr},
        {"299 bytes", 299, 0, nullptr},
        {"negative length", 304, -1, "stage.NBP"},
        {"length past the end", 304, 5, "stage.NBP"},
        {"huge length", 310, 0x7FFFFFFF, "stage.NBP"},
    };
    for (const RefusalCase& C : Cases) {
        std::vector<uint8_t> Bytes(C.Size, 0);
        // The length word is written only where the buffer has room for it.
        if (C.Size >= 300) {
            const uint32_t N = uint32_t(C.NameLength);
            for (int i = 0; i < 4; ++i)
                Bytes[296 + i] = uint8_t(N >> (8 * i));
        }
        TStageMap Out;
        Out.Name = "kept";
        std::string Message;
        EXPECT_FALSE(DecodeStageMap(Bytes, "stage.NBP", Out, Message)) << C.Name;
        EXPECT_EQ(Out.Name, "kept") << C.Name;
        if (C.Size < 300)
            EXPECT_EQ(Message, "stage.NBP" + Old) << C.Name;
        else
            EXPECT_EQ(Message.rfind("stage.NBP", 0), 0u) << C.Name;
    }
}

TEST(StageMapCodec, NameMayFillTheRestExactly)
{
    // 310 bytes leave exactly 10 after the length word at 296 to 299, so a length of 10 is
    // accepted with no trailing bytes at all.
    std::vector<uint8_t> Bytes(310, 0);
    Bytes[296] = 10;
    TStageMap Out;
    std::string Message;
    EXPECT_TRUE(DecodeStageMap(Bytes, "x", Out, Message)) << Message;
    EXPECT_EQ(Out.Name.size(), 10u);
}

TEST(MapLoader, ConvertsStartExitAndFlags)
{
    TStageMap M = Map({"#######", "#@.E..#", "#.....#", "#######"});
    // Header flag 0 loads as NonPerfect -1.
    M.Header.NonPerfectFlag = 0;
    // The name bytes are copied unchanged into Author.
    M.Name = "\x83\x65";
    TLoadedMap L;
    std::string Message;
    ASSERT_TRUE(LoadStageMap(M, "m", L, Message)) << Message;
    EXPECT_EQ(L.Board[CellIndex(1, 1)], ccFloor);
    EXPECT_EQ(L.PlayerX, 1);
    EXPECT_EQ(L.PlayerY, 1);
    EXPECT_EQ(L.ExitX, 3);
    EXPECT_EQ(L.ExitY, 1);
    EXPECT_EQ(L.NonPerfect, -1);
    EXPECT_EQ(L.BoardOffsetX, 0) << "CenterFlag -1 means no centring";
    EXPECT_EQ(L.Author, "\x83\x65");
}

TEST(MapLoader, ExitWallIsHiddenAboveTheTinyDifficulty)
{
    for (int32_t Difficulty : {dfTiny, dfEasy, dfNormal, dfHard, dfSuper, dfHyper}) {
        TLoadedMap L;
        std::string Message;
        ASSERT_TRUE(LoadStageMap(Map({"#####", "#@.X#", "#####"}, Difficulty), "m", L, Message));
        // Only dfTiny keeps ccExitWall; every harder difficulty turns it into ccBreakWall, and the
        // exit is recorded at (3, 1) either way.
        EXPECT_EQ(L.Board[CellIndex(3, 1)], Difficulty == dfTiny ? ccExitWall : ccBreakWall) << Difficulty;
        EXPECT_EQ(L.ExitX, 3);
        EXPECT_EQ(L.Difficulty, Difficulty);
    }
}

TEST(MapLoader, LastStartAndExitWin)
{
    TLoadedMap L;
    std::string Message;
    // Two starts and two exits: the start at (4, 2) and the exit at (3, 2) are the ones kept, and
    // the dropped start at (1, 1) becomes floor.
    ASSERT_TRUE(LoadStageMap(Map({"######", "#@E..#", "#..X@#", "######"}), "m", L, Message));
    EXPECT_EQ(L.PlayerX, 4);
    EXPECT_EQ(L.PlayerY, 2);
    EXPECT_EQ(L.Board[CellIndex(1, 1)], ccFloor);
    EXPECT_EQ(L.ExitX, 3);
    EXPECT_EQ(L.ExitY, 2);
}

TEST(MapLoader, ExitIsResetOnEveryLoad)
{
    TLoadedMap L;
    std::string Message;
    ASSERT_TRUE(LoadStageMap(Map({"######", "#@..E#", "######"}), "m", L, Message));
    ASSERT_EQ(L.ExitX, 4);
    // A map with no exit sets ExitX and ExitY back to 0 instead of keeping the previous load's
    // values.
    ASSERT_TRUE(LoadStageMap(Map({"#####", "#@..#", "#####"}), "m", L, Message));
    EXPECT_EQ(L.ExitX, 0);
    EXPECT_EQ(L.ExitY, 0);
}

TEST(MapLoader, RefusesMapsTheRulesCannotPlaySafely)
{
    // Each map here has no start, or puts a walkable code on the outer ring. The last one is
    // entirely void.
    const std::pair<const char*, std::vector<std::string_view>> Cases[] = {
        {"no start", {"#####", "#..E#", "#####"}},
        {"start on the ring", {"##@##", "#..E#", "#####"}},
        {"floor on the ring", {"#####", ".@.E#", "#####"}},
        {"piece on the ring", {"##1##", "#@.E#", "#####"}},
        {"bomb on the ring", {"B####", "#@.E#", "#####"}},
        {"exit on the ring", {"#####", "E@..#", "#####"}},
        {"key on the ring", {"###K#", "#@..#", "#####"}},
        {"hole on the ring", {"#O###", "#@1.#", "#####"}},
        {"nothing at all", {}},
    };
    for (const auto& [Name, Rows] : Cases) {
        TStageMap M;
        // Cells are written directly so that the empty case gets no rows at all.
        for (size_t y = 0; y < Rows.size(); ++y)
            for (size_t x = 0; x < Rows[y].size(); ++x)
                M.Cells[CellIndex(int(x), int(y))] = CodeOf(Rows[y][x]);
        TLoadedMap L;
        L.Author = "kept";
        std::string Message;
        EXPECT_FALSE(LoadStageMap(M, "room.NBP", L, Message)) << Name;
        EXPECT_EQ(Message.rfind("room.NBP", 0), 0u) << Name;
        EXPECT_EQ(L.Author, "kept") << Name;
    }
}

TEST(MapLoader, RefusesWalkableCodesOnTheFarEdges)
{
    // Floor on the last column (x 19) or the last row (y 13) is refused, even far from the room.
    for (auto [X, Y] : {std::pair{19, 5}, {7, 13}, {19, 13}}) {
        TStageMap M = Map({"#####", "#@.E#", "#####"});
        M.Cells[CellIndex(X, Y)] = ccFloor;
        TLoadedMap L;
        std::string Message;
        EXPECT_FALSE(LoadStageMap(M, "m", L, Message)) << X << "," << Y;
    }
}

TEST(MapLoader, WallsAndBlocksMayStandOnTheRing)
{
    TLoadedMap L;
    std::string Message;
    // Walls and blocks may stand on the top row without refusal.
    EXPECT_TRUE(LoadStageMap(Map({"#wXHb?#", "#@....#", "#######"}), "m", L, Message)) << Message;
}

TEST(CentringOffset, HalfACellPerColumnOffTheMiddle)
{
    const auto Room = [](int Left, int Right) {
        TBoard B{};
        for (int x = Left; x <= Right; ++x)
            for (int y = 2; y <= 5; ++y)
                B[CellIndex(x, y)] = ccFloor;
        return B;
    };
    // The offset is 18 x ((19 - Right) - Left): columns 3 to 12 give 18 x (7 - 3) = 72, and
    // columns 8 to 18 give 18 x (1 - 8) = -126.
    EXPECT_EQ(CentringOffset(Room(3, 12)), 72);
    EXPECT_EQ(CentringOffset(Room(1, 18)), 0);
    EXPECT_EQ(CentringOffset(Room(8, 18)), -126);
    EXPECT_EQ(CentringOffset(Room(2, 17)), 0);
    // An all-void board gives 0.
    EXPECT_EQ(CentringOffset(TBoard{}), 0);
}

TEST(CentringOffset, AppliedOnlyWhenTheMapAsksForIt)
{
    // The room occupies columns 3 to 7, leaving 12 void columns on the right, which gives 18 x 9 =
    // 162.
    TStageMap M = Map({"", "", "   #####", "   #@.E#", "   #####"});
    TLoadedMap L;
    std::string Message;
    M.Header.CenterFlag = 0;
    ASSERT_TRUE(LoadStageMap(M, "m", L, Message));
    EXPECT_EQ(L.BoardOffsetX, 18 * (19 - 3 - 7));
    // CenterFlag 0 asks for centring and 1 leaves the offset at 0.
    M.Header.CenterFlag = 1;
    ASSERT_TRUE(LoadStageMap(M, "m", L, Message));
    EXPECT_EQ(L.BoardOffsetX, 0);
}

TEST(PreviewBoard, ShowsStartAsFloorAndExitWallHidden)
{
    // Even at dfTiny the preview shows the exit wall as ccBreakWall and the start as floor.
    const TBoard P = PreviewBoard(Map({"#####", "#@.X#", "#####"}, dfTiny));
    EXPECT_EQ(P[CellIndex(1, 1)], ccFloor);
    EXPECT_EQ(P[CellIndex(3, 1)], ccBreakWall);
    EXPECT_EQ(P[CellIndex(0, 0)], ccWall);
}

}  // namespace
