#pragma once
#include <cstdint>
#include "platform/core/geometry.h"
#include "platform/core/input_event.h"
#include "stage/core/cell_codes.h"

// What the game is doing; the main form's handlers, its idle loop and the stage
// engine read it to decide what they may do.
enum TGameMode : uint8_t { gmTitle = 0, gmMenu = 1, gmPlaying = 3, gmBusy = 4, gmDemo = 5 };

extern TGameMode GameMode;

// Messages the game posts to its main form.
constexpr uint32_t WM_TITLEMENU = 0xBD0;
constexpr uint32_t WM_STARTSTAGE = 0xBD1;  // wParam: the stage to start

// Stage numbers of the maps outside the archive's numbering.
constexpr int32_t StageFromFile = 9999;
constexpr int32_t StageDemo = 10000;

// The last mouse event on the main form, in client pixels, and its shift state
// (the platform's ssLeft 8 and ssRight 16); written only by the form's mouse handlers.
extern TPoint MousePos;
extern uint32_t MouseShift;
