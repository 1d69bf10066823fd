/*
 * The pause of a recorded step: 300 ms, with messages pumped.
 */
#include "game/recorded_steps.h"

#include "base/timers.h"

void PauseRecordedStep() { Delay(300, true); }
