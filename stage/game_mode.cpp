/*
 * Holds the shared game mode, which starts at the title, and the last mouse position and shift
 * state.
 */
#include "stage/game_mode.h"

TGameMode GameMode = gmTitle;
TPoint MousePos{0, 0};
uint32_t MouseShift = 0;
