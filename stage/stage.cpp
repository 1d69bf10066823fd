/*
 * Builds and tears down the stage engine. The constructor loads the parts pictures, then the stage
 * count, data version and visual map from the game archive, then reads the save file. The
 * destructor writes the save only when it was read, and drops an open replay. LoadHistory and
 * SaveHistory copy fields between TStage and THistFile. CloseHistory makes the final save and
 * blocks any later one. LoadMap fetches the current stage's map and places it on the board.
 */
#include "stage/stage.h"
#include <cstring>
#include <optional>
#include "base/archive.h"
#include "platform/core/application.h"
#include "platform/core/message_box.h"
#include "stage/core/le_bytes.h"
#include "stage/core/map_source.h"

std::unique_ptr<TStage> GameStage;

namespace {

constexpr int32_t VisualMapSize = MaxStageCount + 1;

// Gives nullopt when there is no archive, when the entry is missing, or when the entry is shorter
// than Least.
std::optional<std::vector<uint8_t>> EntryBytes(const std::string& Name, size_t Least)
{
    if (!GameArchive)
        return std::nullopt;
    uint32_t Size = 0;
    std::optional<TEntryStream> S = GameArchive->LoadEntry(Name, Size);
    if (!S || S->size() < Least)
        return std::nullopt;
    return S;
}

std::optional<int32_t> EntryInt32(const std::string& Name)
{
    // Entries under four bytes give nullopt. Otherwise the first four bytes are read
    // little-endian.
    std::optional<std::vector<uint8_t>> B = EntryBytes(Name, 4);
    if (!B)
        return std::nullopt;
    return GetInt32LE(B->data());
}

std::string DamagedArchive(const std::string& Entry)
{
    return "データファイル(MIRVO.SAF)が壊れています。\r" + Entry + " を読めません。";
}

}  // namespace

TStage::TStage(TStageHost& AHost, std::string AHistFileName)
    : HistFileName(std::move(AHistFileName)), Host(AHost)
{
    StageNo = 1;
    TotalScore = 0;
    const TSAF* A = GameArchive.get();
    BParts = TBitmapX::CreateFromArchive(A, "BPARTS");
    AParts = TBitmapX::CreateFromArchive(A, "AParts");
    PlayStage = TBitmapX::CreateFromArchive(A, "PlayStage");
    Numeric = TBitmapX::CreateFromArchive(A, "Numeric");
    Numeric2 = TBitmapX::CreateFromArchive(A, "Numeric2");
    Numeric3 = TBitmapX::CreateFromArchive(A, "Numeric3");
    Numeric4 = TBitmapX::CreateFromArchive(A, "Numeric4");
    Key = TBitmapX::CreateFromArchive(A, "Key");
    Bomb6464 = TBitmapX::CreateFromArchive(A, "Bomb6464");

    // Records and VisualMap get their full length before any check, so they keep it even when the
    // constructor returns early below.
    Records.resize(MaxStageCount + 1);
    VisualMap.assign(VisualMapSize, 0);
    const std::optional<int32_t> Count = EntryInt32("STAGENUM");
    const std::optional<int32_t> Version = EntryInt32("A_VERSION");
    const std::optional<std::vector<uint8_t>> Visual = EntryBytes("VISUALMAP", VisualMapSize);
    // The count is limited to 0..MaxStageCount to match the one slot per stage number in Records
    // and VisualMap. On any failure HistoryOk stays 0, so the destructor writes no save.
    if (!Count || *Count < 0 || *Count > MaxStageCount) {
        ShowMessage(DamagedArchive("STAGENUM"));
        return;
    }
    if (!Version) {
        ShowMessage(DamagedArchive("A_VERSION"));
        return;
    }
    if (!Visual) {
        ShowMessage(DamagedArchive("VISUALMAP"));
        return;
    }
    StageCount = *Count;
    DataVersion = *Version;
    std::memcpy(VisualMap.data(), Visual->data(), VisualMapSize);
    // The save is read last because Hist is seeded with the DataVersion and StageCount read just
    // above.
    HistoryOk = LoadHistory();
}

TStage::~TStage()
{
    if (HistoryOk)
        SaveHistory();
    if (ReplayOpen())
        ReplayStream->Drop();
}

void TStage::ResetCounters()
{
    TotalScore = 0;
    StageScore = 0;
    HistoryLen = 1;
    UndoHistoryLen = 1;
}

bool TStage::LoadHistory()
{
    THistFile Hist;
    Hist.DataVersion = DataVersion;
    Hist.StageCount = StageCount;
    // Hist is seeded with the engine's current values before ::LoadHistory fills it.
    Hist.LastStage = LastStage;
    Hist.HighScores = HighScores;
    std::string Message;
    if (!::LoadHistory(HistFileName, Hist, Message)) {
        ShowMessage(Message);
        return false;
    }
    LastStage = Hist.LastStage;
    Options = Hist.Options;
    HighScores = Hist.HighScores;
    Records = Hist.Records;
    return true;
}

bool TStage::SaveHistory()
{
    // Once CloseHistory has run, saves are skipped but still report success. This keeps the
    // destructor and EndStage from writing the file again.
    if (HistoryClosed)
        return true;
    THistFile Hist;
    Hist.DataVersion = DataVersion;
    Hist.LastStage = LastStage;
    Hist.Options = Options;
    Hist.HighScores = HighScores;
    Hist.StageCount = StageCount;
    Hist.Records = Records;
    std::string Message;
    if (::SaveHistory(HistFileName, Hist, Message))
        return true;
    ShowMessage(Message);
    return false;
}

bool TStage::CloseHistory()
{
    // A file that was never read is not written, and the result is true. HistoryClosed is set in
    // both cases.
    const bool Saved = !HistoryOk || SaveHistory();
    HistoryClosed = true;
    return Saved;
}

bool TStage::LoadMap()
{
    TMapLoad Load;
    std::string Message;
    // LoadPlayMap takes an archive reference, so an empty archive named "" is passed when
    // GameArchive is null.
    static const TSAF NoArchive("");
    const TSAF& Archive = GameArchive ? *GameArchive : NoArchive;
    if (!LoadPlayMap(PlayMode, StageNo, StageCount, MapFileName, Archive, Load, Message)) {
        ShowMessage(Message);
        // A map that fails to load sets the application's exit code to 1.
        Application().ExitCode = 1;
        return false;
    }
    PlaceMap(Load.Map);
    BoardOffsetX = Load.Map.BoardOffsetX;
    NonPerfect = Load.Map.NonPerfect;
    Author = Load.Map.Author;
    // The preview goes into the undo layer, and DrawNextPreview reads it from there.
    if (Load.HasPreview)
        Board[blUndo] = Load.Preview;
    return true;
}
