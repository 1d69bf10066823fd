/*
 * Tests the save file kept by TStage: its creation on first run, the writes at destruction and at
 * CloseHistory, and refusal when the data version differs or the archive has no stage data.
 * ReadSaveFile reads the file back with LoadHistory so each test can see what was stored, and a
 * stage counter reset is checked to leave progress alone. Each test uses its own scratch folder,
 * so HIST.DAT always starts out absent.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "platform/core/platform.h"
#include "stage/core/hist_file.h"
#include "stage_fixture.h"

namespace {

using StageObject = StageTest;

// The data version the built archive gives.
int32_t ArchiveVersion(const TSAF& Archive)
{
    // Reads the first 4 bytes of A_VERSION in host byte order; a missing or shorter entry gives 0.
    uint32_t Size = 0;
    const auto Entry = Archive.LoadEntry("A_VERSION", Size);
    int32_t V = 0;
    if (Entry && Entry->size() >= 4)
        std::memcpy(&V, Entry->data(), 4);
    return V;
}

std::string FileBytes(const std::string& File)
{
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

// The save file of the built archive's 20 stages, as the game reads it.
void ReadSaveFile(const std::string& File, THistFile& Hist)
{
    // LoadHistory is given the archive's version and the stage count of 20 before it reads.
    Hist.DataVersion = ArchiveVersion(*GameArchive);
    Hist.StageCount = 20;
    std::string Message;
    ASSERT_TRUE(LoadHistory(File, Hist, Message)) << Message;
}

TEST_F(StageObject, FirstRunCreatesTheSaveFileWithDefaults)
{
    TStage& S = MakeStage();
    EXPECT_TRUE(S.HistoryOk);
    EXPECT_EQ(S.StageCount, 20);
    EXPECT_EQ(S.DataVersion, ArchiveVersion(*GameArchive));
    EXPECT_EQ(S.StageNo, 1);
    EXPECT_EQ(S.Options, -1);
    // 21 entries for 20 stages.
    EXPECT_EQ(S.VisualMap.size(), 21u);
    EXPECT_EQ(S.Records.size(), 21u);
    EXPECT_FALSE(S.BParts->Empty());
    EXPECT_FALSE(S.Bomb6464->Empty());
    // The new file has exactly the size HistFileSize gives for 20 stages.
    EXPECT_EQ(std::filesystem::file_size(Dir.File("HIST.DAT")), uint64_t(HistFileSize(20)));
}

TEST_F(StageObject, DestructionWritesTheSaveFileAfterAGoodRead)
{
    MakeStage().HighScores[0] = 4321;
    // Destroying the stage is what writes the file here.
    GameStage.reset();
    THistFile Hist;
    ASSERT_NO_FATAL_FAILURE(ReadSaveFile(Dir.File("HIST.DAT"), Hist));
    EXPECT_EQ(Hist.HighScores[0], 4321);
}

// The run's last save; then the file may be another run's, and this object leaves it alone.
TEST_F(StageObject, TheLastSaveIsWrittenAndNothingAfterIt)
{
    TStage& S = MakeStage();
    S.HighScores[0] = 4321;
    S.CloseHistory();
    THistFile Hist;
    ASSERT_NO_FATAL_FAILURE(ReadSaveFile(Dir.File("HIST.DAT"), Hist));
    EXPECT_EQ(Hist.HighScores[0], 4321);

    Hist.HighScores[0] = 99;
    std::string Message;
    // The file is rewritten from outside after the close.
    ASSERT_TRUE(SaveHistory(Dir.File("HIST.DAT"), Hist, Message)) << Message;
    S.HighScores[0] = 1;
    // After CloseHistory, this save leaves the file alone, so the outside value 99 survives.
    S.SaveHistory();
    GameStage.reset();
    ASSERT_NO_FATAL_FAILURE(ReadSaveFile(Dir.File("HIST.DAT"), Hist));
    EXPECT_EQ(Hist.HighScores[0], 99);
}

// A save of the stage set before this one (version 101 named other stages first)
// is refused, names both versions, the file's first, and is left as it is.
TEST_F(StageObject, ASaveOfTheEarlierDataVersionIsRefusedAndLeftAsItIs)
{
    // The archive must give version 102 for the refusal below to apply.
    ASSERT_EQ(ArchiveVersion(*GameArchive), 102);
    THistFile Other;
    Other.DataVersion = 101;
    Other.StageCount = 20;
    Other.HighScores[0] = 777;
    std::string Message;
    ASSERT_TRUE(SaveHistory(Dir.File("HIST.DAT"), Other, Message));
    const std::string Before = FileBytes(Dir.File("HIST.DAT"));
    // Bytes and write time are captured so the test can prove the refused file was never touched,
    // not even rewritten identically.
    const auto BeforeTime = std::filesystem::last_write_time(Dir.File("HIST.DAT"));
    EXPECT_FALSE(MakeStage().HistoryOk);
    ASSERT_EQ(Base.Backend.MessageBoxes.size(), 1u);
    EXPECT_EQ(Base.Backend.MessageBoxes[0].Text,
              "セーブデータのバージョンが違います。\rHDのデータは Version 101 用で、\r"
              "プログラムは Version 102 です。\rHIST.DAT を削除してから、もう一度始めてください。");
    GameStage.reset();
    EXPECT_EQ(FileBytes(Dir.File("HIST.DAT")), Before);
    EXPECT_EQ(std::filesystem::last_write_time(Dir.File("HIST.DAT")), BeforeTime);
}

TEST_F(StageObject, AnArchiveWithoutStageDataIsAClearStartUpError)
{
    // An archive path that was never created.
    GameArchive = std::make_unique<TSAF>(Dir.File("none.saf"));
    EXPECT_FALSE(MakeStage().HistoryOk);
    ASSERT_EQ(Base.Backend.MessageBoxes.size(), 1u);
    EXPECT_NE(Base.Backend.MessageBoxes[0].Text.find("STAGENUM"), std::string::npos);
    GameStage.reset();
    // A failed start-up creates no save file.
    EXPECT_FALSE(std::filesystem::exists(Dir.File("HIST.DAT")));
}

TEST_F(StageObject, ResetCountersKeepsProgressAndRecords)
{
    TStage& S = MakeStage();
    S.TotalScore = 900;
    S.StageScore = 50;
    S.HistoryLen = 7;
    S.UndoHistoryLen = 5;
    S.LastStage = 4;
    S.Records[2].BestScore = 10;
    // Scores drop to 0 and both history lengths to 1, while LastStage and the records stay as they
    // were.
    S.ResetCounters();
    EXPECT_EQ(S.TotalScore, 0);
    EXPECT_EQ(S.StageScore, 0);
    EXPECT_EQ(S.HistoryLen, 1);
    EXPECT_EQ(S.UndoHistoryLen, 1);
    EXPECT_EQ(S.LastStage, 4);
    EXPECT_EQ(S.Records[2].BestScore, 10);
}

}  // namespace
