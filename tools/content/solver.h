#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "stage/core/stage_map.h"

// Looks for the shortest move list that clears Map through the rules, with the
// perfect clear when Perfect, by a breadth-first search over the positions of the
// board. Answers none when there is none, or when more than Limit positions would
// have to be searched (Exhausted then tells which).
std::optional<std::vector<uint8_t>> SolveStage(const TStageMap& Map, bool Perfect, size_t Limit, bool& Exhausted);
