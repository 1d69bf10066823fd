/*
 * Gives tests shared, read-only access to the archive at the build-configured path and to the
 * manifest parsed from the source tree, each built on first call and kept for the rest of the
 * process. EntryBytes returns an entry's bytes, or an empty vector when the entry cannot be
 * loaded.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/archive.h"
#include "tools/content/manifest.h"

// The archive the build made, and the manifest it was made from.
inline const TSAF& BuiltArchive()
{
    static const TSAF Archive(MIRVO_SAF_PATH);
    return Archive;
}

inline const std::vector<TManifestEntry>& SourceManifest()
{
    static const std::vector<TManifestEntry> Manifest = LoadManifest(MIRVO_SOURCE_DIR "/data/manifest.txt");
    return Manifest;
}

inline std::vector<uint8_t> EntryBytes(const std::string& Name)
{
    uint32_t Size = 0;
    std::optional<TEntryStream> S = BuiltArchive().LoadEntry(Name, Size);
    return S ? *S : std::vector<uint8_t>{};
}
