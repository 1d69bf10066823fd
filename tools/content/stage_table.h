#pragma once
#include <cstddef>
#include <string>

// The search table of the stages Map000, Map001, ... in StageDir, as Markdown:
// per stage its lessons, the shortest clear and the shortest perfect clear with
// the positions searched for each. Throws std::runtime_error when a search stops
// at Limit or when a stage's perfect mark says other than the search.
std::string StageTable(const std::string& StageDir, size_t Limit);
