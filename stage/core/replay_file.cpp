/*
 * Records a test play into a replay file and reads such files back. The recorder writes one
 * direction byte per step, at the step's index, into a temp file made by Create. Finish then
 * writes the trailer and commits the temp file as the map's .DID, while Drop deletes it.
 */
#include "stage/core/replay_file.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include "base/file_routines.h"
#include "platform/core/safe_file.h"
#include "stage/core/le_bytes.h"

// A dot counts only after the last slash: "maps/ST1.MAP" gives "maps/ST1.DID", and "a.b/ST1" gives
// "a.b/ST1.DID".
std::string ReplayFileName(const std::string& MapFileName)
{
    const size_t Slash = MapFileName.find_last_of('/');
    const size_t Dot = MapFileName.find_last_of('.');
    const bool HasExtension = Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash);
    return (HasExtension ? MapFileName.substr(0, Dot) : MapFileName) + ".DID";
}

TReplayRecorder::~TReplayRecorder() { Drop(); }

bool TReplayRecorder::Create(const std::string& MapFileName, std::string& Message)
{
    // Drop comes first, so the temp file of a recording still open is removed before a new one
    // starts.
    Drop();
    std::string Cause;
    FFile = CreateUniqueFile(FolderOf(MapFileName), "PQ", FTempName, Cause);
    FWriteError.clear();
    if (FFile >= 0)
        return true;
    FTempName.clear();
    Message = "リプレイファイルを作れません。このテストプレイは記録されません。\r" +
              ShownPath(ReplayFileName(MapFileName)) + ": " + Cause;
    return false;
}

void TReplayRecorder::RecordStep(int32_t Index, uint8_t Dir)
{
    if (FFile < 0 || Index < 0)
        return;
    // After the first failed write no further step is written, and the message keeps that first
    // error.
    if (FWriteError.empty() && !WriteAt(FFile, {&Dir, 1}, Index))
        FWriteError = std::strerror(errno);
}

void TReplayRecorder::Close()
{
    if (FFile >= 0)
        close(FFile);
    FFile = -1;
}

void TReplayRecorder::Drop()
{
    // Once the file is closed, the temp name is not removed, so a recording kept by a failed
    // Finish survives the destructor.
    if (FFile < 0)
        return;
    Close();
    unlink(FTempName.c_str());
    FTempName.clear();
}

bool TReplayRecorder::Finish(int32_t Length, int32_t Steps, int32_t Score, const std::string& MapFileName,
                             std::string& Message)
{
    if (FFile < 0) {
        Message = "このテストプレイは記録されていません。";
        return false;
    }
    std::vector<uint8_t> Trailer;
    // Length is both the step count and the byte offset, one byte per step; steps written past it
    // by a longer try stay behind the 12-byte trailer.
    PutInt32LE(Trailer, -1);
    PutInt32LE(Trailer, Steps);
    PutInt32LE(Trailer, Score);
    if (FWriteError.empty() && !WriteAt(FFile, Trailer, Length))
        FWriteError = std::strerror(errno);
    const std::string Target = ReplayFileName(MapFileName);
    if (FWriteError.empty()) {
        const int File = FFile;
        // The descriptor is cleared before the commit, so the Close below never touches it,
        // whatever the commit did with it.
        FFile = -1;
        const TSaveResult Saved = CommitTempFile(File, FTempName, Target);
        if (Saved) {
            FTempName.clear();
            return true;
        }
        FWriteError = Saved.Cause;
    }
    Close();
    Message = "リプレイファイル " + ShownPath(Target) + " を保存できませんでした。\r";
    if (KeepRecording())
        Message += "記録は " + ShownPath(FTempName) + " に残っています。\r";
    else
        Message += "記録は残せませんでした。\r";
    Message += FWriteError;
    return false;
}

bool TReplayRecorder::KeepRecording()
{
    // A temp file is a leftover to the next run; the recording the player is told of takes the .DID extension.
    const std::string Kept = ReplayFileName(FTempName);
    // The link fails if that name exists; the temp file is unlinked either way, so the recording
    // is then lost.
    const bool Linked = link(FTempName.c_str(), Kept.c_str()) == 0;
    unlink(FTempName.c_str());
    FTempName = Linked ? Kept : std::string();
    return Linked;
}

int32_t ReadStepByte(const std::string& FileName, int64_t Offset)
{
    uint8_t Byte = 0;
    return ReadFileAt(FileName, &Byte, 1, Offset) == 1 ? Byte : -1;
}

TReplay DecodeReplay(std::span<const uint8_t> Data)
{
    TReplay R;
    size_t i = 0;
    // Moves end at the first byte above dirPause. The trailer is looked for only there and needs
    // 12 remaining bytes starting with -1; empty data gives neither.
    while (i < Data.size() && Data[i] <= dirPause)
        ++i;
    R.Moves.assign(Data.begin(), Data.begin() + std::ptrdiff_t(i));
    if (Data.size() - i >= size_t(DidTrailerSize) && GetInt32LE(Data.data() + i) == -1) {
        R.HasTrailer = true;
        R.Trailer.Steps = GetInt32LE(Data.data() + i + 4);
        R.Trailer.Score = GetInt32LE(Data.data() + i + 8);
    }
    return R;
}
