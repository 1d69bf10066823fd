/*
 * Checks EncodeBmpFile's byte layout and TMEdit's picture export. BitBtn1Click writes the current
 * map as a BMP named after it; SpeedButton1Click asks for a folder and writes pictures (.BMP) and
 * half-size thumbnails (.DIB) of its map files. The batch tests check which files are written,
 * what the pictures show at given pixels, that the map on the form comes back afterwards, that it
 * cannot start inside itself, and that cancelling or an unreadable map changes nothing on the
 * form. Pictures are read back through ReadBmp and compared with the chip sheet PB through the
 * fixture's Pixel and ShowsChip.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include "editor/bmp_file.h"
#include "editor/editor_error.h"
#include "graphics/pictures/picture_readers.h"
#include "stage/core/cell_codes.h"
#include "stage/core/le_bytes.h"
#include "stage/core/stage_map.h"
#include "tests/editor/editor_fixture.h"

namespace {

// An unopenable file gives an empty vector.
std::vector<uint8_t> ReadAll(const std::string& File)
{
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

// The success of ReadBmp is not checked; the tests' size assertions show a bad read.
std::unique_ptr<TBitmapX> ReadPicture(const std::string& File)
{
    auto B = std::make_unique<TBitmapX>();
    ReadBmp(ReadAll(File), *B, true);
    B->UpdateGeometry();
    return B;
}

// The exit wall at map cell (3, 3) appears at view cell (2, 2); the start sits next to it at (4,
// 3).
std::vector<uint8_t> MapWithExitWall(int32_t Difficulty)
{
    TStageMap Map;
    Map.Cells[CellIndex(3, 3)] = ccExitWall;
    Map.Cells[CellIndex(4, 3)] = ccStart;
    Map.Header.Difficulty = Difficulty;
    return EncodeStageMap(Map);
}

using ExportTest = EditorTest;

// A 3x2 picture stores rows of 9 bytes padded to 12, so the file is the 54-byte headers plus 2 *
// 12 = 78 bytes.
TEST(BmpFile, HeadersAndPaddedRowsBottomUp)
{
    EditorBaseStartUp();
    auto B = TBitmapX::CreateBlank(3, 2, 0, false);
    // Colours put red in the low byte: the top row's stored blue-green-red bytes are 0, 0, 255.
    B->FillRect({0, 0, 3, 1}, 0x0000FF, nullptr);  // top row red
    B->FillRect({0, 1, 3, 2}, 0x00FF00, nullptr);  // bottom row green
    const std::vector<uint8_t> Bytes = EncodeBmpFile(*B);
    ASSERT_EQ(Bytes.size(), 54u + 2 * 12);
    EXPECT_EQ(Bytes[0], 'B');
    EXPECT_EQ(Bytes[1], 'M');
    struct Field {
        size_t Offset;
        int32_t Value;
    };
    // Offsets into the headers: 2 file size, 6 reserved, 10 pixel offset, 14 info header size, 18
    // width, 22 height (positive, so rows run bottom-up), 30 compression, 34 pixel bytes, 46
    // colours used.
    const Field Fields[] = {{2, 78}, {6, 0}, {10, 54}, {14, 40}, {18, 3}, {22, 2}, {30, 0}, {34, 24}, {46, 0}};
    for (const Field& F : Fields)
        EXPECT_EQ(GetInt32LE(&Bytes[F.Offset]), F.Value) << F.Offset;
    EXPECT_EQ(GetInt16LE(&Bytes[26]), 1);   // planes
    EXPECT_EQ(GetInt16LE(&Bytes[28]), 24);  // bits a pixel
    // First stored row is the bottom one: green, blue-green-red order, 3 bytes of padding.
    const std::vector<uint8_t> Bottom(Bytes.begin() + 54, Bytes.begin() + 66);
    EXPECT_EQ(Bottom, (std::vector<uint8_t>{0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0}));
    const std::vector<uint8_t> Top(Bytes.begin() + 66, Bytes.end());
    EXPECT_EQ(Top, (std::vector<uint8_t>{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}));
    EditorBaseShutDown();
}

TEST_F(ExportTest, ThePictureOfTheMapHidesTheExitWallOnGrey)
{
    M->LoadMap(Dir.Write("s.NBP", MapWithExitWall(dfTiny)));
    M->CurrentFolder = AddBackslash(Dir.Path.string());
    M->CurrentFileName = "s.NBP";
    // Writes s.BMP into CurrentFolder: 18x12 cells of 20 pixels give 360x240.
    M->BitBtn1Click();
    const auto Picture = ReadPicture(Dir.File("s.BMP"));
    ASSERT_EQ(Picture->PixWidth, 360);
    ASSERT_EQ(Picture->PixHeight, 240);
    EXPECT_TRUE(ShowsChip(*Picture, 2, 2, ccBreakWall));
    EXPECT_EQ(Pixel(*Picture, 0, 0), 0u);          // the black outline
    // (100, 100) is view cell (5, 5), map cell (6, 6), which is void, so the grey ground shows.
    EXPECT_EQ(Pixel(*Picture, 100, 100), 0x808080u);  // a void cell keeps the ground
    // The view itself still shows the exit wall.
    EXPECT_TRUE(ShowsChip(*M->Vmap, 2, 2, ccExitWall));
}

TEST_F(ExportTest, TheBatchWritesPicturesAndThumbnailsButSkipsTheDemo)
{
    Dir.Write("demo.nbp", MapWithExitWall(dfEasy));
    Dir.Write("s01.NBP", MapWithExitWall(dfEasy));
    Dir.Write("notes.txt", {1});
    // A folder named like a map, a .txt file and demo.nbp all get no pictures, as the listing
    // below shows.
    std::filesystem::create_directory(Dir.File("a.NBP"));  // no map: skipped
    Host.Folder = Dir.Path.string();
    M->SpeedButton1Click();
    EXPECT_EQ(Dir.Files(),
              (std::vector<std::string>{"a.NBP", "demo.nbp", "notes.txt", "s01.BMP", "s01.DIB", "s01.NBP"}));

    // The full picture shows the exit wall; the thumbnail (every other pixel of the
    // view) hides it above Tiny.
    const auto Full = ReadPicture(Dir.File("s01.BMP"));
    EXPECT_TRUE(ShowsChip(*Full, 2, 2, ccExitWall));
    const auto Thumb = ReadPicture(Dir.File("s01.DIB"));
    ASSERT_EQ(Thumb->PixWidth, 180);
    ASSERT_EQ(Thumb->PixHeight, 120);
    // Thumbnail pixel (20 + X, 20 + Y), in view cell (1, 1), equals pixel (2X + 1, 2Y + 1) of the
    // sheet chip at column 4, row 2, drawn there in place of the exit wall.
    for (int32_t Y = 0; Y < 10; ++Y)
        for (int32_t X = 0; X < 10; ++X)
            ASSERT_EQ(Pixel(*Thumb, 20 + X, 20 + Y), Pixel(*M->PB, 4 * 20 + 2 * X + 1, 2 * 20 + 2 * Y + 1)) << X << "," << Y;
}

// The designer's own map, unsaved work and all, comes back after a batch: a save
// afterwards writes it, never the batch's last map, under its name.
TEST_F(ExportTest, TheMapOnTheFormComesBackAfterTheBatch)
{
    TStageMap Own;
    Own.Cells[CellIndex(3, 3)] = ccExitWall;
    Own.Cells[CellIndex(7, 7)] = 104;
    Own.Header.Difficulty = dfHard;
    Own.Header.CenterFlag = -1;
    // Raw name bytes: the save at the end must write them back unchanged.
    Own.Name = "\xFA\x4A\xFF";
    const std::vector<uint8_t> OwnBytes = EncodeStageMap(Own);
    const std::string OwnFile = Dir.Write("hicodes.NBP", OwnBytes);
    std::filesystem::create_directory(Dir.File("maps"));
    TStageMap Other;
    Other.Cells[CellIndex(3, 3)] = ccWall;
    Other.Header.Difficulty = dfTiny;
    Other.Name = "batch";
    Dir.Write("maps/s01.NBP", EncodeStageMap(Other));
    Host.Files = {OwnFile};
    M->LoadClick();
    // Picks the palette cell at column 6, row 3, the bomb.
    M->ChipMouseUp(6 * 30 + 1, 3 * 30 + 1);  // the bomb
    M->MINIOnlyChecked = true;
    Host.Folder = Dir.File("maps");
    bool ClosableDuringTheBatch = true;
    // Every wait the batch makes records whether the form would close then.
    Host.OnWait = [&] { ClosableDuringTheBatch = M->FormCloseQuery(); };
    M->SpeedButton1Click();
    EXPECT_FALSE(ClosableDuringTheBatch);
    EXPECT_FALSE(M->Exporting);
    EXPECT_TRUE(std::filesystem::exists(Dir.File("maps/s01.BMP")));

    EXPECT_EQ(M->EditMap, Own.Cells);
    EXPECT_TRUE(ShowsChip(*M->Vmap, 2, 2, ccExitWall));
    EXPECT_EQ(M->NEHIndex, dfHard);
    EXPECT_FALSE(M->CenterChecked);
    EXPECT_EQ(M->SelectedChip, ccBomb);
    EXPECT_FALSE(M->Modified);
    EXPECT_EQ(M->CurrentFileName, "hicodes.NBP");
    EXPECT_EQ(M->FileNameLabel, "hicodes.NBP");
    // Saving after the batch writes exactly the bytes loaded, name and header included.
    M->LetSaveClick();
    EXPECT_EQ(ReadAll(OwnFile), OwnBytes);

    // Unsaved work comes back unsaved.
    M->VmapMouseMove(0, 4 * 20 + 5, 4 * 20 + 5);
    M->VmapMouseMove(ssLeft, 4 * 20 + 5, 4 * 20 + 5);
    // The marked map makes the batch ask; with Answers empty the answer is Yes, and the unsaved
    // bomb is still there afterwards.
    M->SpeedButton1Click();
    EXPECT_EQ(At(5, 5), ccBomb);
    EXPECT_TRUE(M->Modified);
}

TEST_F(ExportTest, ABatchDoesNotStartInsideItself)
{
    Dir.Write("a.NBP", MapWithExitWall(dfEasy));
    Dir.Write("b.NBP", MapWithExitWall(dfEasy));
    Host.Folder = Dir.Path.string();
    // Every wait tries to start another batch; only one folder dialog shows, so none of them ran.
    Host.OnWait = [&] { M->SpeedButton1Click(); };
    M->SpeedButton1Click();
    EXPECT_EQ(Host.Folders, 1);
    // The batch drops the input made before it and after its last wait.
    EXPECT_EQ(Host.Flushes, 2);
}

TEST_F(ExportTest, MiniOnlyWritesTheThumbnailAsBmpWithItsDifficultyWord)
{
    Dir.Write("t.NBP", MapWithExitWall(dfTiny));
    M->MINIOnlyChecked = true;
    M->WriteLevelChecked = true;
    Host.Folder = Dir.Path.string();
    M->SpeedButton1Click();
    EXPECT_FALSE(std::filesystem::exists(Dir.File("t.DIB")));
    const auto Thumb = ReadPicture(Dir.File("t.BMP"));
    // With MINIOnly the thumbnail is written under the .BMP name, 180 pixels wide, and no .DIB.
    ASSERT_EQ(Thumb->PixWidth, 180);
    // Tiny shows the exit wall in the thumbnail.
    EXPECT_EQ(Pixel(*Thumb, 25, 25), Pixel(*M->PB, 5 * 20 + 11, 2 * 20 + 11));
    // "TINY" in aqua at (0, 0) over its black shadow one pixel to the right.
    int32_t Aqua = 0, Shadowed = 0;
    for (int32_t Y = 0; Y < 8; ++Y)
        for (int32_t X = 0; X < 40; ++X)
            if (Pixel(*Thumb, X, Y) == 0xFFFF00u) {
                ++Aqua;
                // Each aqua pixel of the word must have aqua or black to its right.
                Shadowed += Pixel(*Thumb, X + 1, Y) == 0xFFFF00u || Pixel(*Thumb, X + 1, Y) == 0u;
            }
    EXPECT_GT(Aqua, 20);
    EXPECT_EQ(Shadowed, Aqua);
}

TEST_F(ExportTest, CancellingTheFolderOrTheQuestionChangesNothing)
{
    At(2, 2) = ccBomb;
    Dir.Write("s.NBP", MapWithExitWall(dfEasy));
    // Host.Folder is still empty, so the folder dialog is cancelled.
    M->SpeedButton1Click();  // no folder chosen
    M->Modified = true;
    Host.Folder = Dir.Path.string();
    // The marked map makes the batch ask first, and No stops it before any picture is written.
    Host.Answers = {false};
    M->SpeedButton1Click();
    EXPECT_EQ(At(2, 2), ccBomb);
    EXPECT_FALSE(std::filesystem::exists(Dir.File("s.BMP")));
}

TEST_F(ExportTest, AnUnreadableMapStopsTheBatch)
{
    // 100 bytes that are not a map: the batch throws EEditorError without writing b.DIB and still
    // restores the form's map and ends Exporting.
    Dir.Write("a.NBP", std::vector<uint8_t>(100, 4));
    Dir.Write("b.NBP", MapWithExitWall(dfEasy));
    Host.Folder = Dir.Path.string();
    At(4, 4) = ccBomb;
    EXPECT_THROW(M->SpeedButton1Click(), EEditorError);
    EXPECT_FALSE(std::filesystem::exists(Dir.File("b.DIB")));
    EXPECT_EQ(At(4, 4), ccBomb);
    EXPECT_FALSE(M->Exporting);
}

}  // namespace
