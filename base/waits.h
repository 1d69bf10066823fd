#pragma once
#include <cstdint>

// Waits that end on a timer or on the player's input, read from FlagBoard.
bool WaitTimerOrInput(int32_t Slot, bool AnyKey);
bool DelayOrInput(int32_t Ms);
bool WaitForInput(bool CancelByRight);
// Waits until the chosen buttons or keys are released, about 5 s at most; returns the ms spent.
int32_t WaitRelease(bool Left, bool Right, bool AnyKey);
