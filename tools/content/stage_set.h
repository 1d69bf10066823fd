#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stage/core/stage_map.h"

// A digest of the stages a save file describes: their count and order, and the
// map of each as the archive holds it (header and cells).
std::string StageSetDigest(const std::vector<TStageMap>& Stages);

// Checks that the stage set with Digest has data version Version, as the list
// of versions (lines "VERSION DIGEST", '#' comments) gives it. The empty string
// when it does; otherwise what is wrong and what to do.
std::string StageSetVersionProblem(int32_t Version, const std::string& Digest, const std::string& Versions,
                                   const std::string& VersionsPath);
