#pragma once
#include <cstdint>
#include <string>
#include "base/archive.h"
#include "stage/core/map_loader.h"

constexpr const char* DemoMapEntry = "DEMOMAP";

// A stage map file as the game reads it. Refuses a file shorter than 300 bytes
// with the message of an earlier layout, which begins with the file's name
// without its folder; other refusals begin with it too, and one that cannot be
// read (missing, unreadable, a folder or FIFO, a path too long) gives the path
// and the reason.
bool ReadStageMapFile(const std::string& FileName, TStageMap& Out, std::string& Message);

// A stage map entry of the archive; a missing entry is refused with a message.
bool ReadArchiveMap(const TSAF& Archive, const std::string& EntryName, TStageMap& Out, std::string& Message);

// What the game's loader puts into the stage for one start.
struct TMapLoad {
    TLoadedMap Map;
    bool HasPreview = false;  // the next stage's board for the dimmed preview
    TBoard Preview{};
};

// Loads the map a start plays: in normal play the archive's stage StageNo with
// the next stage's preview (unless it is the last), in the demo the archive's
// demo map, in test play and replay the map file.
bool LoadPlayMap(TPlayMode Mode, int32_t StageNo, int32_t StageCount, const std::string& MapFileName,
                 const TSAF& Archive, TMapLoad& Out, std::string& Message);
