#pragma once
#include <cstdint>
#include "platform/core/geometry.h"

// The last mouse event on the main form, in client coordinates, and its shift state
// (ssLeft 8, ssRight 16). Written only by the form's mouse handlers; the button
// menus clear MouseShift at every pass.
extern TPoint MousePos;
extern uint8_t MouseShift;
