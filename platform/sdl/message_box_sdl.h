#pragma once
#include <SDL.h>
#include <string>
#include <vector>
#include "platform/core/geometry.h"

class TMessageFont;

// Where the parts of a message box go, in the box's own coordinates.
struct TMessageLayout {
    int32_t Width = 0, Height = 0;
    // Line i has its baseline at TextTop + Ascent + i * Pitch.
    int32_t TextLeft = 0, TextTop = 0, Ascent = 0, Pitch = 0;
    std::vector<std::string> Lines;
    TRect Button;
};

// Lays out Text in lines broken at its line ends and, where wider than the box
// may be, at the last code point that fits; Limit is the room on the screen.
TMessageLayout LayOutMessage(TMessageFont& Font, const std::string& Text, TPoint Limit);

// The box's top left: centred on Over, then moved inside Usable.
TPoint PlaceMessageBox(TPoint Size, const SDL_Rect& Over, const SDL_Rect& Usable);

// A modal box of our own with the text and an OK button, over Parent when there is
// one; Return, Escape, Space, OK or closing ends it. False when it cannot be shown.
bool ShowSdlMessageBox(const std::string& Title, const std::string& Text, SDL_Window* Parent);
