/*
 * Exercises the save-history file: its size for a given stage count, the weighted checksum, the
 * encode/decode round trip, and loading and saving on disk. Loading a missing file writes a fresh
 * one. Loading a bad file fails with a message and leaves both the THistFile and the bytes on disk
 * as they were. Every save is checked to leave no temporary file behind.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include "base/scratch_dir.h"
#include "stage/core/cell_codes.h"
#include "stage/core/hist_file.h"
#include "stage/core/le_bytes.h"

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty vector.
std::vector<uint8_t> ReadAll(const std::string& FileName)
{
    std::ifstream In(FileName, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), {});
}

// The program's expected layout, data version and stage count, which a file on disk must match to
// load.
THistFile Program(int32_t Version = 3, int32_t StageCount = 20)
{
    THistFile H;
    H.DataVersion = Version;
    H.StageCount = StageCount;
    return H;
}

TEST(HistFile, FirstRunCreatesAFreshFile)
{
    ScratchDir Dir;
    const std::string Name = Dir.File("HIST.DAT");
    THistFile H = Program(3);
    std::string Message;
    ASSERT_TRUE(LoadHistory(Name, H, Message)) << Message;
    // A fresh file stores -1 for the options, and the loaded record takes that value.
    EXPECT_EQ(H.Options, -1);
    const std::vector<uint8_t> Bytes = ReadAll(Name);
    // 86223 is HistFileSize(20), matching the default stage count of 20.
    ASSERT_EQ(Bytes.size(), 86223u);
    EXPECT_EQ(GetInt32LE(&Bytes[0]), 3);
    EXPECT_EQ(GetInt32LE(&Bytes[8]), -1);
    EXPECT_EQ(GetInt32LE(&Bytes[52]), 20);
    // seed + 'V' * version + 'J' for the options
    EXPECT_EQ(GetInt32LE(&Bytes[Bytes.size() - 4]), 9817 + 86 * 3 + 74);
    // Only HIST.DAT remains, so nothing used while writing is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path), {}), 1) << "no temp file is left";
}

TEST(HistFile, SizeFollowsTheStageCount)
{
    // Each stage adds 4103 bytes: 4163 + 20 × 4103 = 86223.
    EXPECT_EQ(HistFileSize(0), 4163);
    EXPECT_EQ(HistFileSize(20), 86223);
    EXPECT_EQ(int64_t(EncodeHistory(Program(1, 4)).size()), HistFileSize(4));
}

struct SumCase {
    const char* Name;
    void (*Change)(THistFile&);
    int32_t Added;  // over the seed
};

TEST(HistFile, ChecksumWeighsEachFieldAndWrapsAround)
{
    // Each case adds to the seed 9817 only what its field contributes. Options add a flat 74,
    // whether 5 or -1. High-score weights repeat every four slots, and the eleventh slot adds
    // nothing, so its 99 counts 0. Best steps and best score of 0xFF add just 81 and 74. Move
    // bytes add nothing, and neither does a record at index 9 with a count of 8. The product 86 ×
    // 0x02000000 overflows 32 bits, so sums are compared in unsigned arithmetic and wrap.
    const SumCase Cases[] = {
        {"nothing", [](THistFile&) {}, 0},
        {"version", [](THistFile& H) { H.DataVersion = 2; }, 2 * 86},
        {"last stage", [](THistFile& H) { H.LastStage = 5; }, 5 * 53},
        {"options 5", [](THistFile& H) { H.Options = 5; }, 74},
        {"options -1", [](THistFile& H) { H.Options = -1; }, 74},
        {"high scores", [](THistFile& H) { H.HighScores = {1, 1, 1, 1, 1, 0, 0, 0, 0, 2, 99}; }, 81 + 74 + 86 + 53 + 81 + 2 * 74},
        {"best results", [](THistFile& H) { H.Records[3].BestSteps = 0xFF; H.Records[3].BestScore = 0xFF; }, 81 + 74},
        {"moves", [](THistFile& H) { H.Records[0].Moves[7] = 3; }, 0},
        {"stage past the count", [](THistFile& H) { H.Records[9].BestSteps = 0xFF; }, 0},
        {"wrap", [](THistFile& H) { H.DataVersion = 0x02000000; }, int32_t(uint32_t(86) * 0x02000000u)},
    };
    for (const SumCase& C : Cases) {
        // A stage count of 8 puts record index 9 past the count.
        THistFile H = Program(0, 8);
        C.Change(H);
        EXPECT_EQ(HistChecksum(H), int32_t(uint32_t(9817) + uint32_t(C.Added))) << C.Name;
    }
}

TEST(HistFile, RoundTripKeepsEverything)
{
    // Record index 5 still round-trips with a stage count of 5.
    THistFile H = Program(7, 5);
    H.LastStage = 4;
    H.Options = 0;
    H.HighScores = {900, 800, 700, 0, 0, 0, 0, 0, 0, 10, 0};
    H.Records[5].BestSteps = 321;
    H.Records[5].BestScore = 4567;
    // The byte 9 after the end mark must survive as well, since the whole move array is compared.
    H.Records[5].Moves = {MovesStartMark, dirDown, dirRight, MovesEndMark, 9};
    THistFile Back = Program(7, 5);
    std::string Message;
    ASSERT_TRUE(DecodeHistory(EncodeHistory(H), 7, 5, Back, Message)) << Message;
    EXPECT_EQ(Back.LastStage, 4);
    EXPECT_EQ(Back.Options, 0);
    EXPECT_EQ(Back.HighScores[9], 10);
    EXPECT_EQ(Back.Records[5].BestSteps, 321);
    EXPECT_EQ(Back.Records[5].BestScore, 4567);
    EXPECT_EQ(Back.Records[5].Moves, H.Records[5].Moves);
}

// The message every damaged or wrongly sized file gets.
const std::string Broken = "セーブデータが壊れています。\rセーブデータ(HIST.DAT)を一旦消去し、\rゲームを再度始めてください。";

struct RefusalCase {
    const char* Name;
    void (*Spoil)(std::vector<uint8_t>&);
    std::string Message;
};

TEST(HistFile, RefusesWithThePartsMessagesAndLeavesTheFileAlone)
{
    // Each case spoils a valid encoding. Byte 0 holds the version and byte 52 the stage count, so
    // those mismatches get their own messages. A flipped bit in byte 4 fails the checksum. Every
    // wrong length, including an empty file, counts as damage rather than as a missing file.
    const RefusalCase Cases[] = {
        {"other version", [](std::vector<uint8_t>& B) { B[0] = 2; },
         "セーブデータのバージョンが違います。\rHDのデータは Version 2 用で、\rプログラムは Version 3 です。\r"
         "HIST.DAT を削除してから、もう一度始めてください。"},
        {"other stage count", [](std::vector<uint8_t>& B) { B[52] = 19; },
         "面数が違います。\rHIST.DAT を削除してから、もう一度始めてください。"},
        {"wrong checksum", [](std::vector<uint8_t>& B) { B[4] ^= 1; }, Broken},
        {"truncated", [](std::vector<uint8_t>& B) { B.resize(B.size() - 100); }, Broken},
        {"one byte too many", [](std::vector<uint8_t>& B) { B.push_back(0); }, Broken},
        {"header only", [](std::vector<uint8_t>& B) { B.resize(40); }, Broken},
        {"empty", [](std::vector<uint8_t>& B) { B.clear(); }, Broken},
    };
    for (const RefusalCase& C : Cases) {
        ScratchDir Dir;
        THistFile Good = Program(3);
        Good.LastStage = 6;
        std::vector<uint8_t> Bytes = EncodeHistory(Good);
        C.Spoil(Bytes);
        const std::string Name = Dir.Write("HIST.DAT", Bytes);
        THistFile H = Program(3);
        std::string Message;
        EXPECT_FALSE(LoadHistory(Name, H, Message)) << C.Name;
        EXPECT_EQ(Message, C.Message) << C.Name;
        // LastStage stays 0, not the saved 6, so a refused load writes nothing into H.
        EXPECT_EQ(H.LastStage, 0) << C.Name;
        // The refused file is neither repaired nor overwritten.
        EXPECT_EQ(ReadAll(Name), Bytes) << C.Name;
    }
}

TEST(HistFile, AChangedMoveByteStillLoads)
{
    ScratchDir Dir;
    std::vector<uint8_t> Bytes = EncodeHistory(Program(3));
    // A move byte of the first record lies 56 + 8 × 21 + 100 = 324 bytes in. Moves are outside the
    // checksum, so the load passes and the changed byte shows up.
    Bytes[56 + 8 * 21 + 100] = 2;
    THistFile H = Program(3);
    std::string Message;
    ASSERT_TRUE(LoadHistory(Dir.Write("HIST.DAT", Bytes), H, Message)) << Message;
    EXPECT_EQ(H.Records[0].Moves[100], 2);
}

TEST(HistFile, SaveReplacesTheOldFileWhole)
{
    ScratchDir Dir;
    // The old file is longer than the new encoding, so the exact comparison below catches any
    // leftover tail.
    const std::string Name = Dir.Write("HIST.DAT", std::vector<uint8_t>(90000, 0xAB));
    THistFile H = Program(3, 2);
    H.LastStage = 2;
    std::string Message;
    ASSERT_TRUE(SaveHistory(Name, H, Message)) << Message;
    EXPECT_EQ(ReadAll(Name), EncodeHistory(H));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path), {}), 1);
}

TEST(HistFile, AFailedWriteIsReportedAndLeavesNoTempFile)
{
    ScratchDir Dir;
    std::string Message;
    // A missing folder fails the write, and the message names the file.
    EXPECT_FALSE(SaveHistory(Dir.File("no/such/folder/HIST.DAT"), Program(3), Message));
    EXPECT_NE(Message.find("HIST.DAT"), std::string::npos);

    // A non-empty folder now sits at the file's path, so the new file cannot take its place.
    std::filesystem::create_directories(Dir.Path / "HIST.DAT" / "inside");
    Message.clear();
    EXPECT_FALSE(SaveHistory(Dir.File("HIST.DAT"), Program(3), Message));
    EXPECT_FALSE(Message.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path), {}), 1) << "the temp file is removed";
}

// A save file that is a FIFO, or a link to one, is refused with its name and what
// it is, never replaced; the game then ends before the title.
TEST(HistFile, ASaveFileThatIsNoPlainFileIsNeverReplaced)
{
    ScratchDir Dir;
    const std::string Pipe = Dir.File("pipe");
    // A named pipe stands where the save file should be; it must be refused and stay a pipe.
    ASSERT_EQ(mkfifo(Pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(Dir.Path / "linked");
    std::filesystem::create_symlink(Pipe, Dir.Path / "linked" / "HIST.DAT");
    // Both the pipe and a link to it get the same refusal, naming the path as given.
    for (const std::string& Name : {Pipe, Dir.File("linked/HIST.DAT")}) {
        THistFile H = Program(3);
        std::string Message;
        EXPECT_FALSE(LoadHistory(Name, H, Message));
        EXPECT_EQ(Message, "セーブデータ(HIST.DAT)を書き込めませんでした。\r" + Name +
                               ": is a FIFO (named pipe); a save replaces only a plain file");
        EXPECT_TRUE(std::filesystem::is_fifo(Pipe));
    }
    // No temporary file or replacement appeared beside them.
    EXPECT_EQ(Dir.Files(), (std::vector<std::string>{"linked", "pipe"}));
}

TEST(HistFile, StoreMovesCapsTheListAndKeepsOlderBytesBehindIt)
{
    TStageRecord R;
    std::array<uint8_t, 4095> History{};
    History.fill(dirLeft);
    // 5000 moves exceed the room. Index 0 is the start mark, indices 1 to 4093 take moves, and
    // 4094 holds the end mark.
    StoreMoves(R, History, 5000);
    EXPECT_EQ(R.Moves[0], MovesStartMark);
    EXPECT_EQ(R.Moves[4093], dirLeft);
    EXPECT_EQ(R.Moves[4094], MovesEndMark);
    History[1] = dirUp;
    // Storing one move rewrites only indices 1 and 2; index 3 keeps the earlier dirLeft.
    StoreMoves(R, History, 1);
    EXPECT_EQ(R.Moves[1], dirUp);
    EXPECT_EQ(R.Moves[2], MovesEndMark);
    EXPECT_EQ(R.Moves[3], dirLeft);
}

}  // namespace
