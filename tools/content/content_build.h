#pragma once
#include <string>
#include <vector>

#include "tools/content/raster.h"
#include "tools/safpack/saf_writer.h"

struct TContent {
    std::vector<TSafSource> Entries; // in the manifest's order
    TImage Sheet;                    // the contact sheet
};

// Makes every entry of DataDir/manifest.txt from the sources under DataDir and
// checks it against its manifest line. Throws std::runtime_error on any mismatch.
TContent BuildContent(const std::string& DataDir);
