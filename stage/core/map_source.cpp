/*
 * Finds the bytes of a stage map, either on disk or in the archive, decodes them with
 * DecodeStageMap and converts them with LoadStageMap. LoadPlayMap chooses the source by play mode.
 * A refusal stops at the first step that fails and carries that step's message.
 */
#include "stage/core/map_source.h"
#include "platform/core/safe_file.h"

namespace {

// A map is 300 bytes and the author's name; no name runs this long.
constexpr int64_t MaxMapFileSize = 1 << 20;

// "maps/ST1.MAP" gives "ST1.MAP"; a name without a slash is returned whole.
std::string WithoutFolder(const std::string& FileName)
{
    const size_t Slash = FileName.find_last_of('/');
    return Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
}

// The entry name serves as the source name at the start of a LoadStageMap refusal.
bool LoadFromArchive(const TSAF& Archive, const std::string& EntryName, TLoadedMap& Out, std::string& Message)
{
    TStageMap Map;
    return ReadArchiveMap(Archive, EntryName, Map, Message) && LoadStageMap(Map, EntryName, Out, Message);
}

}  // namespace

bool ReadStageMapFile(const std::string& FileName, TStageMap& Out, std::string& Message)
{
    const std::string Shown = ShownPath(WithoutFolder(FileName));
    std::vector<uint8_t> Bytes;
    std::string Error;
    // The read is capped at MaxMapFileSize; the reader's reason follows the name after a carriage
    // return.
    if (!ReadWholeFile(FileName, MaxMapFileSize, Bytes, Error)) {
        Message = Shown + "は、読めませんでした。\r" + Error;
        return false;
    }
    return DecodeStageMap(Bytes, Shown, Out, Message);
}

bool ReadArchiveMap(const TSAF& Archive, const std::string& EntryName, TStageMap& Out, std::string& Message)
{
    uint32_t Size = 0;
    const std::optional<TEntryStream> Entry = Archive.LoadEntry(EntryName, Size);
    if (!Entry) {
        Message = "ステージデータ " + EntryName + " がアーカイブにありません。";
        return false;
    }
    return DecodeStageMap(*Entry, EntryName, Out, Message);
}

bool LoadPlayMap(TPlayMode Mode, int32_t StageNo, int32_t StageCount, const std::string& MapFileName,
                 const TSAF& Archive, TMapLoad& Out, std::string& Message)
{
    TMapLoad L;
    if (Mode == pmTestPlay || Mode == pmReplay) {
        TStageMap Map;
        if (!ReadStageMapFile(MapFileName, Map, Message) ||
            !LoadStageMap(Map, WithoutFolder(MapFileName), L.Map, Message))
            return false;
    } else if (Mode == pmDemo) {
        if (!LoadFromArchive(Archive, DemoMapEntry, L.Map, Message))
            return false;
    } else {
        if (!LoadFromArchive(Archive, StageMapEntryName(StageNo), L.Map, Message))
            return false;
        // The last stage gets no preview. The next map is only decoded, not checked by
        // LoadStageMap, yet a next entry that cannot be read refuses the whole start.
        if (StageNo < StageCount) {
            TStageMap Next;
            if (!ReadArchiveMap(Archive, StageMapEntryName(StageNo + 1), Next, Message))
                return false;
            L.HasPreview = true;
            L.Preview = PreviewBoard(Next);
        }
    }
    Out = std::move(L);
    return true;
}
