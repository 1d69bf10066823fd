#pragma once
#include <string>
#include <vector>

#include "stage/core/stage_map.h"
#include "tools/content/raster.h"
#include "tools/safpack/saf_writer.h"

struct TContent {
    std::vector<TSafSource> Entries; // in the manifest's order
    TImage Sheet;                    // the contact sheet
};

// Makes every entry of DataDir/manifest.txt from the sources under DataDir and
// checks it against its manifest line. Throws std::runtime_error on any mismatch.
TContent BuildContent(const std::string& DataDir);

// Throws std::runtime_error, saying what to do, unless DataDir/manifest-versions.txt
// gives A_VERSION of DataDir/manifest.txt to this stage set (Map000, Map001, ...).
void CheckStageSetVersion(const std::string& DataDir, const std::vector<TStageMap>& Stages);
