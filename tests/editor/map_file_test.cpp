/*
 * Tests how the editor form reads and writes .NBP map files. The shared codec, EncodeStageMap and
 * DecodeStageMap, builds the input and checks what was written. MapFileTest adds
 * SaveThroughDialog, which queues a path for the host's save dialog before calling SaveMap(true).
 * The cases cover the defaults a fresh form saves, byte-exact round trips of cells, header and
 * author, the rules for typing the author, headerless legacy files, files refused on load, the
 * overwrite question, and failed saves. All of them are checked through the form's fields and the
 * files left in Dir.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include "base/sjis.h"
#include "editor/editor_error.h"
#include "stage/core/cell_codes.h"
#include "stage/core/le_bytes.h"
#include "stage/core/map_loader.h"
#include "stage/core/stage_map.h"
#include "tests/editor/editor_fixture.h"

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const std::string& File)
{
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

// A map with a room, a start, an exit and a key, as the shared codec writes it.
TStageMap RoomMap()
{
    TStageMap Map;
    // Walls run on the ring from x 3 to 9 and y 3 to 8, with floor inside. The exit wall at (9,5)
    // sits in the right-hand wall.
    for (int X = 3; X <= 9; ++X)
        for (int Y = 3; Y <= 8; ++Y)
            Map.Cells[CellIndex(X, Y)] = (X == 3 || X == 9 || Y == 3 || Y == 8) ? ccWall : ccFloor;
    Map.Cells[CellIndex(4, 4)] = ccStart;
    Map.Cells[CellIndex(9, 5)] = ccExitWall;
    Map.Cells[CellIndex(6, 6)] = ccKeyBlock;
    // The header stores the two boxes inverted against the form: 0 means the box is on and -1
    // means it is off. This file therefore loads with centring off and no-perfect on.
    Map.Header.CenterFlag = -1;
    Map.Header.NonPerfectFlag = 0;
    Map.Header.Difficulty = dfHard;
    // The author is stored as Shift JIS bytes, and the form converts it back to show "作者" in
    // Edit1Text.
    Map.Name = SjisFromUtf8("作者");
    return Map;
}

class MapFileTest : public EditorTest {
protected:
    std::string SaveThroughDialog(const std::string& Name)
    {
        // Queued names are taken in order, so each call adds the name the next dialog returns.
        Host.Files.push_back(Dir.File(Name));
        EXPECT_TRUE(M->SaveMap(true));
        return Dir.File(Name);
    }
};

TEST_F(MapFileTest, TheStartUpMapSavesWithTheFormsDefaults)
{
    const std::string File = SaveThroughDialog("a.NBP");
    const std::vector<uint8_t> Bytes = ReadAll(File);
    // An empty author gives 304 bytes, as the next test shows, and the 9 bytes of "Your name"
    // bring this file to 313.
    ASSERT_EQ(Bytes.size(), 304u + 9u);
    TStageMap Map;
    std::string Message;
    ASSERT_TRUE(DecodeStageMap(Bytes, "a.NBP", Map, Message)) << Message;
    EXPECT_EQ(Map.Header.CenterFlag, 0);
    EXPECT_EQ(Map.Header.NonPerfectFlag, -1);
    EXPECT_EQ(Map.Header.InnerWidth, 18);
    EXPECT_EQ(Map.Header.InnerHeight, 12);
    EXPECT_EQ(Map.Header.Difficulty, dfNormal);
    EXPECT_EQ(Map.Name, "Your name");
    EXPECT_EQ(GetInt32LE(Bytes.data() + Bytes.size() - 4), -1);
    // The dialog named the map: the form follows it.
    EXPECT_EQ(M->CurrentFolder, AddBackslash(Dir.Path.string()));
    EXPECT_EQ(M->CurrentFileName, "a.NBP");
    EXPECT_EQ(M->FileNameLabel, "a.NBP");
    EXPECT_TRUE(M->LetSaveEnabled);
    EXPECT_TRUE(M->BitBtn1Enabled);
    EXPECT_FALSE(M->TestEnabled);  // no game beside the tests
    // One save through the form flushes the host once.
    EXPECT_EQ(Host.Flushes, 1);
}

TEST_F(MapFileTest, AnEmptyAuthorGivesA304ByteFileThatLoadsBackEmpty)
{
    M->Edit1Text.clear();
    const std::string File = SaveThroughDialog("empty.NBP");
    // An empty author adds no bytes past 304. Loading that file still overwrites the author the
    // form held, leaving it empty.
    EXPECT_EQ(ReadAll(File).size(), 304u);
    M->Edit1Text = "someone";
    M->LoadMap(File);
    EXPECT_EQ(M->Edit1Text, "");
}

TEST_F(MapFileTest, MapsRoundTripThroughTheSharedCodec)
{
    const TStageMap Room = RoomMap();
    const std::string File = Dir.Write("room.NBP", EncodeStageMap(Room));
    // Modified and the selected chip are set first, so the checks show that the load clears both.
    M->Modified = true;
    M->SelectedChip = ccWall;
    M->LoadMap(File);
    EXPECT_EQ(M->EditMap, Room.Cells);
    EXPECT_FALSE(M->CenterChecked);
    EXPECT_TRUE(M->NonPerfectChecked);
    EXPECT_EQ(M->NEHIndex, dfHard);
    EXPECT_EQ(M->Edit1Text, "作者");
    EXPECT_FALSE(M->Modified);
    EXPECT_EQ(M->SelectedChip, 0);
    // Map cell (9,5) shows at view cell (8,4), because the view starts at map cell (1,1).
    EXPECT_TRUE(ShowsChip(*M->Vmap, 8, 4, ccExitWall));

    M->LetSaveClick();  // to CurrentFolder + CurrentFileName, no dialog
    EXPECT_TRUE(Host.Dialogs.empty());
    M->CurrentFolder = AddBackslash(Dir.Path.string());
    M->CurrentFileName = "copy.NBP";
    M->LetSaveClick();
    // The form writes the same bytes the codec writes for the same map, so nothing is lost between
    // load and save.
    EXPECT_EQ(ReadAll(Dir.File("copy.NBP")), EncodeStageMap(Room));
    // The game takes the saved map.
    TStageMap Back;
    TLoadedMap Loaded;
    std::string Message;
    ASSERT_TRUE(DecodeStageMap(ReadAll(Dir.File("copy.NBP")), "copy.NBP", Back, Message));
    ASSERT_TRUE(LoadStageMap(Back, "copy.NBP", Loaded, Message)) << Message;
    // The start placed at (4,4) becomes the player's column, so the game accepts the saved file.
    EXPECT_EQ(Loaded.PlayerX, 4);
}

TEST_F(MapFileTest, AnAuthorNameIsWrittenBackByteForByteUntilItIsEdited)
{
    TStageMap Map = RoomMap();
    Map.Name.clear();
    // Every byte value from 0 to 255 goes into the name, so any byte the form changed on the way
    // through would show in the comparison at the end.
    for (int B = 0; B < 256; ++B)
        Map.Name += char(B);
    Map.Name += "\xFA\x4A";  // a character with two codes
    const std::vector<uint8_t> Bytes = EncodeStageMap(Map);
    M->LoadMap(Dir.Write("odd.NBP", Bytes));
    M->CurrentFolder = AddBackslash(Dir.Path.string());
    M->CurrentFileName = "copy.NBP";
    M->LetSaveClick();
    EXPECT_EQ(ReadAll(Dir.File("copy.NBP")), Bytes);

    // An edited name the game can print is written as it reads.
    M->Edit1Change(" Ab~9 ");
    // Once edited, the name comes from the typed text. Its leading and trailing spaces are
    // printable and stay.
    M->LetSaveClick();
    TStageMap Back;
    std::string Message;
    ASSERT_TRUE(DecodeStageMap(ReadAll(Dir.File("copy.NBP")), "copy.NBP", Back, Message));
    EXPECT_EQ(Back.Name, " Ab~9 ");
}

// The game prints characters 32 to 126 only: the name field keeps those of what is
// typed or pasted and names the others under it, so a save never fails on the name.
TEST_F(MapFileTest, TheNameKeepsOnlyWhatTheGamePrintsAndSavesIt)
{
    struct Case {
        std::string Typed, Kept, Note;
    };
    // Visible characters that are dropped are named in 「」 as runs, and invisible ones by code
    // point, joined by 、. Tabs, line breaks and DEL are never named, and they get the separate
    // note only when nothing else was dropped. No-break spaces become plain spaces.
    const Case Cases[] = {
        {"Your name山", "Your name", "「山」は半角ではありません"},
        {"a\xF0\x9F\x98\x80" "b\xF0\x9F\x98\x80", "ab", "「\xF0\x9F\x98\x80」は半角ではありません"},  // an emoji, named once
        {"Taro　Yamada", "TaroYamada", "「　」は半角ではありません"},  // a full-width space
        {"ｱﾗｲ san", " san", "「ｱﾗｲ」は半角ではありません"},             // half-width kana
        {"tab\there\r\n", "tabhere", "タブや改行などは使えません"},
        {"del\x7F\t山", "del", "「山」は半角ではありません"},
        {" Ab~9 ", " Ab~9 ", ""},
        {"Taro\u00A0Yamada\u202F", "Taro Yamada ", ""},  // no-break spaces are blanks
        {"Taro\u200BYamada", "TaroYamada", "U+200Bは半角ではありません"},
        {"山\u2060x\uFEFF\u0085", "x", "「山」、U+2060、U+FEFF、U+0085は半角ではありません"},
    };
    const std::string File = Dir.File("new.NBP");
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Typed);
        // Each case replaces the whole text, so the note reflects this text alone.
        M->Edit1Change(C.Typed);
        EXPECT_EQ(M->Edit1Text, C.Kept);
        EXPECT_EQ(M->Edit1Note, C.Note);
        Host.Files = {File};
        // Every case saves over the same file, and each save must succeed with the name it kept.
        ASSERT_TRUE(M->SaveMap(true));
        TStageMap Back;
        std::string Message;
        ASSERT_TRUE(DecodeStageMap(ReadAll(File), "new.NBP", Back, Message)) << Message;
        EXPECT_EQ(Back.Name, C.Kept);
    }
    // No message was shown across all the saves.
    EXPECT_TRUE(Host.Messages.empty());
    // Loading a map clears the note.
    M->Edit1Change("山");
    // The typed 山 leaves a note, and the load clears it.
    M->LoadMap(File);
    EXPECT_EQ(M->Edit1Note, "");
}

// A loaded name that the game cannot print is kept as it is until it is edited;
// then it keeps only what the game prints, and the note says what went until the
// next load or save. The loaded name given back is the loaded name, byte for byte.
TEST_F(MapFileTest, EditingALoadedJapaneseNameKeepsItsPrintableCharacters)
{
    TStageMap Map = RoomMap();
    Map.Name = "\x8E\x52\x93\x63\xC0\xDB\xB3";  // 山田ﾀﾛｳ
    const std::vector<uint8_t> Bytes = EncodeStageMap(Map);
    const std::string File = Dir.Write("room.NBP", Bytes);
    M->LoadMap(File);
    // The loaded name is shown decoded, though the game could not print it.
    ASSERT_EQ(M->Edit1Text, "山田ﾀﾛｳ");
    M->Edit1Change("山田ﾀﾛｳ ");
    // Any edit applies the printable-only rule to the whole text, so only the added space is left.
    EXPECT_EQ(M->Edit1Text, " ");
    M->Edit1Change(" x");
    EXPECT_EQ(M->Edit1Text, " x");
    EXPECT_EQ(M->Edit1Note, "「山田ﾀﾛｳ」は半角ではありません");
    EXPECT_TRUE(M->Modified);
    // Typing the loaded name back exactly restores it in full. The save then writes the loaded
    // bytes again, but the note is not cleared by this edit.
    M->Edit1Change("山田ﾀﾛｳ");
    EXPECT_EQ(M->Edit1Text, "山田ﾀﾛｳ");
    EXPECT_EQ(M->Edit1Note, "「山田ﾀﾛｳ」は半角ではありません");
    M->LetSaveClick();
    EXPECT_EQ(ReadAll(File), Bytes);
    // Saving clears the note.
    EXPECT_EQ(M->Edit1Note, "");

    // A batch loads its maps through the form and leaves the note as it was.
    M->Edit1Change("山田ﾀﾛｳ\u200B");
    ASSERT_EQ(M->Edit1Note, "「山田ﾀﾛｳ」、U+200Bは半角ではありません");
    Host.Folder = Dir.Path.string();
    // Host.Folder points the batch at Dir, which holds room.NBP.
    M->SpeedButton1Click();
    EXPECT_EQ(M->Edit1Note, "「山田ﾀﾛｳ」、U+200Bは半角ではありません");
    M->LoadMap(File);
    EXPECT_EQ(M->Edit1Note, "");
}

TEST_F(MapFileTest, DifficultiesOutsideTheSixLoadAsNormal)
{
    // The values sit on and just past both ends of the accepted range, so each edge is tried from
    // both sides.
    for (int32_t Difficulty : {7, 6, -1, 0, 5}) {
        TStageMap Map = RoomMap();
        Map.Header.Difficulty = Difficulty;
        M->LoadMap(Dir.Write("d.NBP", EncodeStageMap(Map)));
        EXPECT_EQ(M->NEHIndex, Difficulty >= dfTiny && Difficulty <= dfHyper ? Difficulty : dfNormal) << Difficulty;
    }
}

TEST_F(MapFileTest, HeaderlessFilesLoadTheirColumnsAndRowsWithTheLegacyMark)
{
    struct Case {
        size_t Size;
        int Columns, Rows, MarkX, MarkY;
    };
    // Each size is columns times rows: 19 × 13 = 247, 19 × 14 = 266, 20 × 14 = 280. The legacy
    // mark lands in the last column and the second-to-last row, for example (18,11) for 19 by 13.
    const Case Cases[] = {{247, 19, 13, 18, 11}, {266, 19, 14, 18, 12}, {280, 20, 14, 19, 12}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Size);
        // Every field is first moved off its start value to show what a headerless load keeps.
        // Cells beyond the file, both boxes and the author stay, and only the difficulty resets to
        // normal.
        M->EditMap.fill(ccHole);
        M->CenterChecked = false;
        M->NonPerfectChecked = true;
        M->Edit1Text = "kept";
        M->NEHIndex = dfHyper;
        std::vector<uint8_t> Bytes(C.Size);
        for (size_t I = 0; I < C.Size; ++I)
            Bytes[I] = uint8_t(I % 7 == 0 ? ccWall : ccFloor);
        M->LoadMap(Dir.Write("old.NBP", Bytes));
        for (int X = 0; X < 20; ++X)
            for (int Y = 0; Y < 14; ++Y) {
                uint8_t Expected = ccHole;  // not in the file: kept
                if (X < C.Columns && Y < C.Rows)
                    Expected = Bytes[size_t(X * C.Rows + Y)];
                if (X == C.MarkX && Y == C.MarkY)
                    Expected = ccLegacyMark;
                ASSERT_EQ(At(X, Y), Expected) << X << "," << Y;
            }
        EXPECT_EQ(M->NEHIndex, dfNormal);
        EXPECT_FALSE(M->CenterChecked);
        EXPECT_TRUE(M->NonPerfectChecked);
        EXPECT_EQ(M->Edit1Text, "kept");
    }
    // Saved again, the old map becomes one the game plays.
    M->Edit1Text = "ab";
    M->CurrentFolder = AddBackslash(Dir.Path.string());
    M->CurrentFileName = "new.NBP";
    M->LetSaveClick();
    // 304 bytes plus the two bytes of "ab" gives 306.
    EXPECT_EQ(ReadAll(Dir.File("new.NBP")).size(), 306u);
}

TEST_F(MapFileTest, FilesThatAreNoMapAreRefusedAndTheMapStays)
{
    TStageMap Long = RoomMap();
    std::vector<uint8_t> BadName = EncodeStageMap(Long);
    BadName[NbpNameLengthOffset] = 200;  // the name runs past the end
    struct Case {
        std::string Name;
        std::vector<uint8_t> Bytes;
        std::string Begins;
    };
    // The first five lengths are neither a headerless size nor long enough for a header, and the
    // message gives the byte count. The last file has a valid length but a broken name.
    const Case Cases[] = {
        {"zero.NBP", {}, "zero.NBPは、マップのファイルではありません（0 バイト）"},
        {"short.NBP", std::vector<uint8_t>(246, 4), "short.NBPは、マップのファイルではありません（246 バイト）"},
        {"odd.NBP", std::vector<uint8_t>(250, 4), "odd.NBPは、マップのファイルではありません（250 バイト）"},
        {"odd2.NBP", std::vector<uint8_t>(279, 4), "odd2.NBPは、マップのファイルではありません（279 バイト）"},
        {"cut.NBP", std::vector<uint8_t>(299, 4), "cut.NBPは、マップのファイルではありません（299 バイト）"},
        {"name.NBP", BadName, "name.NBPは、壊れたマップです"},
    };
    // The bomb and Modified are set once, before all the cases, so each refusal is seen to leave
    // both as they were.
    At(5, 5) = ccBomb;
    M->Modified = true;
    for (const Case& C : Cases) {
        try {
            M->LoadMap(Dir.Write(C.Name, C.Bytes));
            ADD_FAILURE() << C.Name << " loaded";
        } catch (const EEditorError& E) {
            // rfind from position 0 can only match at the start, so this checks that the message
            // begins with Begins.
            EXPECT_EQ(std::string(E.what()).rfind(C.Begins, 0), 0u) << E.what();
        }
        EXPECT_EQ(At(5, 5), ccBomb);
        EXPECT_TRUE(M->Modified);
    }
    // A missing file is refused with the same exception type.
    EXPECT_THROW(M->LoadMap(Dir.File("missing.NBP")), EEditorError);
}

TEST_F(MapFileTest, SavingOverAnExistingFileAsksFirst)
{
    const std::string File = Dir.Write("old.NBP", {1, 2, 3});
    // The two saves target the same file: the first overwrite question is answered No and the
    // second Yes.
    Host.Files = {File, File};
    Host.Answers = {false, true};
    EXPECT_FALSE(M->SaveMap(true));
    EXPECT_EQ(ReadAll(File), (std::vector<uint8_t>{1, 2, 3}));
    // A refused overwrite leaves the form's file name at its default.
    EXPECT_EQ(M->CurrentFileName, "Default.NBP");
    EXPECT_TRUE(M->SaveMap(true));
    // The file now holds the 313-byte start-up map with "Your name".
    EXPECT_EQ(ReadAll(File).size(), 313u);
    ASSERT_EQ(Host.Questions.size(), 2u);
    EXPECT_EQ(Host.Questions[0], File + "があるんですが、それでもする？");
    // Cancelling the dialog writes nothing.
    EXPECT_FALSE(M->SaveMap(true));
}

TEST_F(MapFileTest, AFailedSaveThrowsAndLeavesNoFile)
{
    // The folder does not exist, so the write fails and the message gives the full path with the
    // system's reason.
    M->CurrentFolder = Dir.File("gone") + "/";
    M->Modified = true;
    try {
        M->LetSaveClick();
        ADD_FAILURE() << "saved";
    } catch (const EEditorError& E) {
        EXPECT_EQ(std::string(E.what()), "マップを保存できません。\n" + Dir.File("gone") + "/Default.NBP: No such file or directory");
    }
    EXPECT_TRUE(M->Modified);
    // Dir stays empty, so no temporary file is left behind.
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path));
}

// A save through the dialog that fails names the map the author chose, not the
// temp file it went through, and the form keeps the name it had.
TEST_F(MapFileTest, AFailedSaveNamesTheChosenMapAndTheFormKeepsItsName)
{
    std::vector<std::string> Targets = {Dir.File("gone/new.NBP"), "/proc/new.NBP"};
    // Root ignores a folder's missing write permission, so the locked folder is only tried when
    // not running as root.
    if (geteuid() != 0) {
        std::filesystem::create_directory(Dir.File("locked"));
        std::filesystem::permissions(Dir.File("locked"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
        Targets.push_back(Dir.File("locked/new.NBP"));
    }
    M->Modified = true;
    for (const std::string& Target : Targets) {
        SCOPED_TRACE(Target);
        Host.Files = {Target};
        try {
            M->SaveMap(true);
            ADD_FAILURE() << "saved";
        } catch (const EEditorError& E) {
            const std::string Message = E.what();
            EXPECT_EQ(Message.rfind("マップを保存できません。\n" + Target + ": ", 0), 0u) << Message;
            EXPECT_EQ(Message.find(".TMP"), std::string::npos) << Message;
        }
        // The folder, file name, label and the two buttons stay as they were at start-up.
        EXPECT_EQ(M->CurrentFolder, ExeDir);
        EXPECT_EQ(M->CurrentFileName, "Default.NBP");
        EXPECT_EQ(M->FileNameLabel, "Default.NBP");
        EXPECT_FALSE(M->LetSaveEnabled);
        EXPECT_FALSE(M->BitBtn1Enabled);
        EXPECT_TRUE(M->Modified);
    }
    if (geteuid() != 0)
        std::filesystem::permissions(Dir.File("locked"), std::filesystem::perms::owner_all);
}

// A map name that is a link to a FIFO: the save is refused, naming the map and why, and the
// FIFO stays.
TEST_F(MapFileTest, ASaveThroughALinkToAFifoIsRefusedAndTheFifoStays)
{
    // a.NBP is a relative link to the FIFO beside it, so the save path resolves to the pipe.
    ASSERT_EQ(mkfifo(Dir.File("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe", Dir.Path / "a.NBP");
    M->CurrentFolder = Dir.Path.string() + "/";
    M->CurrentFileName = "a.NBP";
    M->Modified = true;
    try {
        M->LetSaveClick();
        ADD_FAILURE() << "saved onto a FIFO";
    } catch (const EEditorError& E) {
        EXPECT_EQ(std::string(E.what()),
                  "マップを保存できません。\n" + Dir.File("a.NBP") +
                      ": is a FIFO (named pipe); a save replaces only a plain file");
    }
    EXPECT_TRUE(M->Modified);
    EXPECT_TRUE(std::filesystem::is_fifo(Dir.File("pipe")));
    // The link itself also stays and is not replaced by a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.Path / "a.NBP"));
}

TEST_F(MapFileTest, LoadingAsksAboutUnsavedWorkAndNamesTheMap)
{
    const std::string File = Dir.Write("room.NBP", EncodeStageMap(RoomMap()));
    At(2, 2) = ccBomb;
    M->Modified = true;
    // A single No is queued, so the first LoadClick asks, is refused and opens no dialog.
    Host.Answers = {false};
    Host.Files = {File};
    M->LoadClick();
    EXPECT_EQ(At(2, 2), ccBomb);
    EXPECT_TRUE(Host.Dialogs.empty());

    // The second LoadClick goes on to the dialog, which is titled with the warning and opens at
    // the form's current path.
    M->LoadClick();
    ASSERT_EQ(Host.Dialogs.size(), 1u);
    EXPECT_EQ(Host.Dialogs[0].Title, "MAPを読み込みます。今のデータは無くなります。");
    EXPECT_EQ(Host.Dialogs[0].InitialPath, ExeDir + "Default.NBP");
    EXPECT_EQ(At(2, 2), ccVoid);
    // The loaded map's name and folder become the form's own.
    EXPECT_EQ(M->CurrentFileName, "room.NBP");
    EXPECT_EQ(M->CurrentFolder, AddBackslash(Dir.Path.string()));
    EXPECT_TRUE(M->LetSaveEnabled);
    EXPECT_FALSE(M->DrawArmed);
}

}  // namespace
