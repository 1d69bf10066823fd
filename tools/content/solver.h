#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stage/core/stage_map.h"

class TStageRules;

// Moves a search may not make: what a stage teaches, taken away.
struct TBan {
    bool Key = false;            // taking the key
    bool Drop = false;           // pushing a piece or bomb into a hole
    bool Match = false;          // setting off any explosion
    bool Middle = false;         // an explosion through a cell between two pieces
    int32_t Chain = 0;           // an explosion whose bombs carry it on this many passes or more (0: any)
    std::vector<uint8_t> Blast;  // an explosion that destroys a cell of one of these codes
};

// Reads a ban from words: key, drop, match, middle, bomb (a bomb carries the
// blast), chain (a bomb sets off another), blast:<map characters>. Throws
// std::runtime_error on a word it does not know.
TBan ParseBan(const std::string& Words);

// Loads Map into S and starts play as a replay would; throws when the map is refused.
void StartRules(TStageRules& S, const TStageMap& Map);

struct TSolution {
    std::vector<uint8_t> Moves;  // TDirection codes
    size_t Positions = 0;        // positions searched when it was found
};

struct TSearch {
    std::optional<TSolution> Clear;    // the shortest clear
    std::optional<TSolution> Perfect;  // the shortest clear with no piece or bomb left
    size_t Positions = 0;              // positions searched in all
    bool Exhausted = false;            // stopped at the limit before both were settled
};

// Searches the positions of Map breadth-first through the rules, one move at a
// time, for the shortest clear and the shortest perfect clear. A position is the
// board, the player's cell and whether the key is taken. Stops once the perfect
// clear is found, when no position is left, or past Limit positions. Throws
// std::runtime_error for a map the game would refuse.
TSearch SearchStage(const TStageMap& Map, size_t Limit, const TBan& Ban = {});

struct TSurvey {
    bool ImperfectClear = false;  // a clear that leaves a piece or bomb behind
    size_t Positions = 0;         // reachable positions in all
    size_t Dead = 0;              // of them, those from which no clear is left
    std::vector<int32_t> Traps;         // steps of the solution (from 1) where another move would leave no clear
    int32_t FatalMoves = 0;             // moves on offer at those steps that would leave no clear
    std::vector<int32_t> PerfectTraps;  // ... would leave no perfect clear (empty when there is none)
    bool Exhausted = false;       // more than the limit of positions: nothing else is settled
};

// Searches every position of Map reachable through the rules, and walks Solution
// (TDirection codes, pauses skipped) through them. Throws std::runtime_error for a
// map the game would refuse.
TSurvey SurveyStage(const TStageMap& Map, const std::vector<uint8_t>& Solution, size_t Limit);
