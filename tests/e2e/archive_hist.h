#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "base/archive.h"
#include "stage/core/hist_file.h"

// A save file that the game built from ArchivePath takes as its own: the archive's data
// version and stage count, all else as a new file has it.
inline THistFile HistForArchive(const std::string& ArchivePath) {
    const TSAF Archive(ArchivePath);
    const auto EntryInt = [&Archive](const std::string& Name) {
        uint32_t Size = 0;
        const auto Entry = Archive.LoadEntry(Name, Size);
        int32_t V = 0;
        if (Entry && Entry->size() >= 4) std::memcpy(&V, Entry->data(), 4);
        return V;
    };
    THistFile Hist;
    Hist.DataVersion = EntryInt("A_VERSION");
    Hist.StageCount = EntryInt("STAGENUM");
    return Hist;
}
