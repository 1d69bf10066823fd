#pragma once
#include <SDL.h>
#include <cstdint>

struct TMappedKey {
    uint16_t Key = 0;       // what the handlers see; 0 for a key without a code
    uint16_t TableKey = 0;  // side-specific code for the key table, or 0
};

// The Windows virtual-key code of an SDL key. The numeric pad gives VK_NUMPAD0..9
// with Num Lock on and the cursor-block codes with it off, as on Windows.
TMappedKey VirtualKeyFromSdl(const SDL_Keysym& Sym);
