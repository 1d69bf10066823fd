#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "stage/core/rules.h"

// A replay file: one direction byte per step, then the trailer -1, steps, score
// (int32 little-endian each). Bytes after the trailer are left from a longer try.
constexpr int32_t DidTrailerSize = 12;

struct TDidTrailer {
    int32_t EndMark = -1;
    int32_t Steps = 0;
    int32_t Score = 0;
};

// The map's name with its extension changed to ".DID".
std::string ReplayFileName(const std::string& MapFileName);

// Records a test play into a temp file in the map's folder; each step is written
// at its index, so a step after undo or back-one lands where the play stands.
class TReplayRecorder : public TStepRecorder {
public:
    TReplayRecorder() = default;
    TReplayRecorder(const TReplayRecorder&) = delete;
    TReplayRecorder& operator=(const TReplayRecorder&) = delete;
    // A recording still open when the recorder goes is dropped.
    ~TReplayRecorder() override;

    // Creates the temp file ("PQ" and a unique part) beside the map. False with a
    // message when it cannot: the test play then goes on unrecorded.
    bool Create(const std::string& MapFileName, std::string& Message);
    void RecordStep(int32_t Index, uint8_t Dir) override;
    void Drop() override;
    // Writes the trailer behind the first Length steps and renames the temp file
    // over the map's .DID in one step (the file it replaces keeps its permissions).
    // False with a message that names the .DID when that fails; the recording then
    // stays under the temp file's name with the .DID extension where it can.
    bool Finish(int32_t Length, int32_t Steps, int32_t Score, const std::string& MapFileName, std::string& Message);

    bool ReplayOpen() const { return FFile >= 0; }
    const std::string& ReplayTempName() const { return FTempName; }

private:
    void Close();
    bool KeepRecording();

    int FFile = -1;
    std::string FWriteError;  // why the recording could not be written or saved, empty while all went well
    std::string FTempName;
};

// The step byte at Offset of a replay file (or of the archive for the demo's
// list), or -1 when there is none.
int32_t ReadStepByte(const std::string& FileName, int64_t Offset);

struct TReplay {
    std::vector<uint8_t> Moves;  // direction and pause bytes up to the first other byte
    bool HasTrailer = false;     // a trailer stands right behind them
    TDidTrailer Trailer;
};

TReplay DecodeReplay(std::span<const uint8_t> Data);
