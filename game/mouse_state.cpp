/*
 * Storage for the last mouse position and shift state; both start at zero.
 */
#include "game/mouse_state.h"

TPoint MousePos{0, 0};
uint8_t MouseShift = 0;
