#pragma once
#include <cstdint>
#include <string>
#include "stage/core/cell_codes.h"
#include "stage/core/replay_file.h"

// The pause a recorded step code 4 stands for: 300 ms, pumping messages.
void PauseRecordedStep();

// Plays one recorded step code: a move, or a pause that counts as a step. False for
// any other value. Player is the stage (TStage, or the bare rules in tests).
template <class TPlayer>
bool PlayRecordedStep(TPlayer& Player, uint8_t Step) {
    if (Step <= dirDown) {
        Player.Move(TDirection(Step));
        return true;
    }
    if (Step != dirPause) return false;
    PauseRecordedStep();
    ++Player.HistoryLen;
    return true;
}

// One main-loop turn of a replay: the step byte at HistoryLen - 1 of the replay file
// (read anew each turn), played. False when there is no such byte or it is no step:
// the replay then stands still there.
template <class TPlayer>
bool PlayReplayTurn(TPlayer& Player, const std::string& ReplayFile) {
    const int32_t Step = ReadStepByte(ReplayFile, int64_t(Player.HistoryLen) - 1);
    return Step >= 0 && PlayRecordedStep(Player, uint8_t(Step));
}
