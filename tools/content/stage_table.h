#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/stage_text.h"

// What the searches say of one stage.
struct TStageFigures {
    std::string Name;
    TStageSource Source;
    int32_t Clear = 0;          // moves of the shortest clear
    int32_t Perfect = -1;       // moves of the shortest perfect clear, -1 for none
    size_t ClearPositions = 0, PerfectPositions = 0;  // positions searched for each (for none, all)
    int32_t Pushes = 0;         // of the perfect clear, or of the clear when there is none
    bool ImperfectClear = false;  // a clear that leaves a piece or bomb behind exists
    size_t Reachable = 0, Dead = 0;
    int32_t Traps = 0;          // steps of the shipped solution where a move on offer leaves no clear
    int32_t FatalMoves = 0;     // the moves on offer at those steps that leave no clear
    int32_t PerfectTraps = 0;   // steps where a move leaves no perfect clear

    double DeadShare() const { return Reachable ? 100.0 * double(Dead) / double(Reachable) : 0.0; }
    // The perfect bonus costs moves: a shorter clear leaves a piece behind.
    bool BonusIsAChoice() const { return Perfect >= 0 && Clear < Perfect; }
};

// Searches the stage text at Path. Throws std::runtime_error when a search
// stops at Limit, when the stage has no clear, or when its perfect mark says
// other than the search.
TStageFigures SearchStageFigures(const std::string& Path, size_t Limit);

// The stages Map000, Map001, ... in StageDir.
std::vector<TStageFigures> SearchStageSet(const std::string& StageDir, size_t Limit);

// One difficulty's stages summed up.
struct TBandFigures {
    int32_t Difficulty = 0;
    int32_t Stages = 0;
    double MedianClear = 0, MeanClear = 0;  // the perfect clear where there is one
    double MedianDead = 0, MeanDead = 0;    // dead-end shares in per cent
    double MedianTraps = 0, MeanTraps = 0;
    double MedianFatal = 0, MeanFatal = 0;
};

// The bands of the stages, by rising difficulty; a difficulty with no stage has no band.
std::vector<TBandFigures> Bands(const std::vector<TStageFigures>& Stages);

// The search table as Markdown: a row per stage, then a row per band.
std::string StageTable(const std::vector<TStageFigures>& Stages);
std::string StageTable(const std::string& StageDir, size_t Limit);
