/*
 * Reads and writes the save history. The file holds version, last stage, options, ten high scores
 * and the stage count, then the best steps and best score of each stage 0..count, then each
 * stage's recorded moves, then a checksum; every integer is 32-bit little-endian. EncodeHistory
 * and DecodeHistory convert between THistFile and these bytes with HistChecksum computed the same
 * way on both sides, and LoadHistory writes a missing file first so that it always decodes a file.
 */
#include "stage/core/hist_file.h"
#include <algorithm>
#include "base/file_routines.h"
#include "stage/core/le_bytes.h"
#include "platform/core/safe_file.h"

namespace {

const std::string DeleteAndRetry = "HIST.DAT を削除してから、もう一度始めてください。";

// Only the low byte of the table entry counts, so each weight is 0..255.
uint32_t Weight(int K) { return uint8_t(HistChecksumWeights[K]); }

bool ValidStageCount(int32_t StageCount) { return StageCount >= 0 && StageCount <= MaxStageCount; }

std::string BrokenMessage()
{
    return "セーブデータが壊れています。\rセーブデータ(HIST.DAT)を一旦消去し、\rゲームを再度始めてください。";
}

}  // namespace

int32_t HistChecksum(const THistFile& Hist)
{
    uint32_t Sum = HistChecksumSeed;
    Sum += Weight(2) * uint32_t(Hist.DataVersion);
    Sum += Weight(3) * uint32_t(Hist.LastStage);
    // Options count only as zero or not, so all nonzero options add the same.
    Sum += Hist.Options != 0 ? Weight(1) : 0;
    for (int i = 0; i < 10; ++i)
        Sum += Weight(i % 4) * uint32_t(Hist.HighScores[size_t(i)]);
    // Clamped so the loop stays in Records; stages 0 through Last, Last+1 records.
    const int32_t Last = std::clamp(Hist.StageCount, 0, MaxStageCount);
    for (int s = 0; s <= Last; ++s) {
        const TStageRecord& R = Hist.Records[size_t(s)];
        // Steps and score are masked by the weight, not multiplied: only the bits set in the
        // weight count.
        Sum += (uint32_t(R.BestSteps) & Weight(0)) + (uint32_t(R.BestScore) & Weight(1));
    }
    // The sum wraps modulo 2^32 before the cast.
    return int32_t(Sum);
}

std::vector<uint8_t> EncodeHistory(const THistFile& Hist)
{
    const int32_t Last = std::clamp(Hist.StageCount, 0, MaxStageCount);
    std::vector<uint8_t> Out;
    Out.reserve(size_t(HistFileSize(Last)));
    PutInt32LE(Out, Hist.DataVersion);
    PutInt32LE(Out, Hist.LastStage);
    PutInt32LE(Out, Hist.Options);
    for (int i = 0; i < 10; ++i)
        PutInt32LE(Out, Hist.HighScores[size_t(i)]);
    // The clamped count is written, so the count always matches the records that follow.
    PutInt32LE(Out, Last);
    for (int s = 0; s <= Last; ++s) {
        PutInt32LE(Out, Hist.Records[size_t(s)].BestSteps);
        PutInt32LE(Out, Hist.Records[size_t(s)].BestScore);
    }
    for (int s = 0; s <= Last; ++s)
        Out.insert(Out.end(), Hist.Records[size_t(s)].Moves.begin(), Hist.Records[size_t(s)].Moves.end());
    PutInt32LE(Out, HistChecksum(Hist));
    return Out;
}

bool DecodeHistory(std::span<const uint8_t> Data, int32_t DataVersion, int32_t StageCount, THistFile& Out,
                   std::string& Message)
{
    // HistFileSize(0) is the smallest file, one with stage 0 only.
    if (Data.size() < size_t(HistFileSize(0)) || !ValidStageCount(StageCount)) {
        Message = BrokenMessage();
        return false;
    }
    const uint8_t* P = Data.data();
    const int32_t FileVersion = GetInt32LE(P);
    if (FileVersion != DataVersion) {
        Message = "セーブデータのバージョンが違います。\rHDのデータは Version " + std::to_string(FileVersion) +
                  " 用で、\rプログラムは Version " + std::to_string(DataVersion) + " です。\r" + DeleteAndRetry;
        return false;
    }
    // Offset 52 is the stage count, after thirteen integers; it is checked before the size so a
    // file for another count gets its own message.
    if (GetInt32LE(P + 52) != StageCount) {
        Message = "面数が違います。\r" + DeleteAndRetry;
        return false;
    }
    if (int64_t(Data.size()) != HistFileSize(StageCount)) {
        Message = BrokenMessage();
        return false;
    }
    THistFile H;
    H.DataVersion = FileVersion;
    H.LastStage = GetInt32LE(P + 4);
    H.Options = GetInt32LE(P + 8);
    for (int i = 0; i < 10; ++i)
        H.HighScores[size_t(i)] = GetInt32LE(P + 12 + 4 * i);
    H.StageCount = StageCount;
    const uint8_t* Best = P + 56;
    // Moves start after StageCount+1 pairs of 8 bytes: StageCount 2 puts them at 56 + 24 = 80.
    const uint8_t* Moves = Best + 8 * (StageCount + 1);
    for (int s = 0; s <= StageCount; ++s) {
        TStageRecord& R = H.Records[size_t(s)];
        R.BestSteps = GetInt32LE(Best + 8 * s);
        R.BestScore = GetInt32LE(Best + 8 * s + 4);
        std::copy_n(Moves + size_t(StageMovesSize) * size_t(s), StageMovesSize, R.Moves.begin());
    }
    // The last 4 bytes hold the checksum, compared with one computed over the decoded fields.
    if (HistChecksum(H) != GetInt32LE(P + Data.size() - 4)) {
        Message = BrokenMessage();
        return false;
    }
    // Out changes only when every check passed.
    Out = std::move(H);
    return true;
}

bool SaveHistory(const std::string& FileName, const THistFile& Hist, std::string& Message)
{
    const TSaveResult Saved = ReplaceFileContents(FileName, EncodeHistory(Hist));
    if (!Saved)
        Message = "セーブデータ(HIST.DAT)を書き込めませんでした。\r" + Saved.Told();
    return bool(Saved);
}

bool LoadHistory(const std::string& FileName, THistFile& Hist, std::string& Message)
{
    if (!PlainFileExists(FileName)) {
        // A missing file is written from Hist as the caller filled it, with Options -1, then read
        // back like any other.
        Hist.Options = -1;
        if (!SaveHistory(FileName, Hist, Message))
            return false;
    }
    // A file larger than any valid one is refused before being read.
    if (FileSizeOf(FileName) > HistFileSize(MaxStageCount)) {
        Message = BrokenMessage();
        return false;
    }
    std::vector<uint8_t> Bytes;
    std::string Error;
    if (!ReadWholeFile(FileName, HistFileSize(MaxStageCount), Bytes, Error)) {
        Message = "セーブデータ(HIST.DAT)を読めませんでした。\r" + Error;
        return false;
    }
    // Version and count are passed by value, so the expected ones are taken from Hist before it is
    // overwritten.
    return DecodeHistory(Bytes, Hist.DataVersion, Hist.StageCount, Hist, Message);
}

void StoreMoves(TStageRecord& Record, std::span<const uint8_t> History, int32_t StepCount)
{
    // History[0] is skipped, so at most size-1 moves are copied: History of 5 bytes with StepCount
    // 10 gives N = 4.
    const int32_t N = std::clamp<int32_t>(StepCount, 0, std::min<int32_t>(MaxRecordedMoves, int32_t(History.size()) - 1));
    Record.Moves[0] = MovesStartMark;
    std::copy_n(History.begin() + 1, N, Record.Moves.begin() + 1);
    // The moves sit between the start mark at 0 and the end mark at N+1.
    Record.Moves[size_t(N) + 1] = MovesEndMark;
}
