#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The save file HIST.DAT: progress, options, high scores, and per stage the best
// result with the move list of the last clear. Little-endian int32 throughout,
// ending in a checksum.
constexpr int32_t MaxStageCount = 20;          // stages 0..20
constexpr int32_t StageMovesSize = 4095;
constexpr int32_t MaxRecordedMoves = 4093;
constexpr uint8_t MovesStartMark = 255;
constexpr uint8_t MovesEndMark = 170;
constexpr int32_t HighScoreSlots = 11;         // ten entries and the slot of a finished game
constexpr int32_t HistChecksumSeed = 9817;
constexpr char HistChecksumWeights[] = "QJV5QJV5";

struct TStageRecord {
    std::array<uint8_t, StageMovesSize> Moves{};
    int32_t BestSteps = 0;
    int32_t BestScore = 0;
};

struct THistFile {
    int32_t DataVersion = 0;
    int32_t LastStage = 0;
    int32_t Options = 0;
    std::array<int32_t, HighScoreSlots> HighScores{};
    int32_t StageCount = 0;
    std::vector<TStageRecord> Records = std::vector<TStageRecord>(MaxStageCount + 1);
};

constexpr int64_t HistFileSize(int32_t StageCount) { return 60 + int64_t(4103) * (StageCount + 1); }

// Wrap-around sum over the versions, progress, options, scores and best results;
// the stage count and the move lists are not part of it.
int32_t HistChecksum(const THistFile& Hist);

// The file's bytes for stages 0..StageCount (which must lie in 0..20).
std::vector<uint8_t> EncodeHistory(const THistFile& Hist);

// Reads a file written for DataVersion and StageCount into Out. Refuses another
// version, another stage count, a wrong size or a wrong checksum, each with its
// message; Out is untouched then.
bool DecodeHistory(std::span<const uint8_t> Data, int32_t DataVersion, int32_t StageCount, THistFile& Out,
                   std::string& Message);

// Writes the file through a temp file in its folder; false with a message when
// it could not be written (the old file is then left as it was).
bool SaveHistory(const std::string& FileName, const THistFile& Hist, std::string& Message);

// Reads the file into Hist, whose DataVersion and StageCount are the program's.
// A missing file is first created from Hist with Options -1. False with a
// message when the file is refused or cannot be made; the file is not touched then.
bool LoadHistory(const std::string& FileName, THistFile& Hist, std::string& Message);

// Copies a cleared stage's history (index 1 on) into its record: the start mark,
// at most 4093 moves and the end mark; the bytes after the end mark stay.
void StoreMoves(TStageRecord& Record, std::span<const uint8_t> History, int32_t StepCount);
