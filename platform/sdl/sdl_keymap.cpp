/*
 * Maps an SDL key to a Windows virtual-key code plus, for modifier keys, a left- or right-side
 * code. The numeric pad is matched by scancode and Num Lock, letters, digits and F1 to F12 by
 * keycode ranges, and the remaining keys by a switch. A key with no mapping yields {0, 0}.
 */
#include "platform/sdl/sdl_keymap.h"
#include "platform/core/keys.h"

namespace {

// Expects a keypad digit scancode; SDL orders them KP_1 to KP_9 and then KP_0. For KP_8, Digit is
// 8: VK_NUMPAD0 + 8 with Num Lock on, VK_UP with it off. The table follows the keypad's cursor
// layout.
uint16_t NumPad(SDL_Scancode Code, bool NumLock) {
    static constexpr uint16_t WithoutNumLock[10] = {VK_INSERT, VK_END,  VK_DOWN, VK_NEXT, VK_LEFT,
                                                    VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
    const int Digit = Code == SDL_SCANCODE_KP_0 ? 0 : int(Code - SDL_SCANCODE_KP_1) + 1;
    return NumLock ? uint16_t(VK_NUMPAD0 + Digit) : WithoutNumLock[Digit];
}

}

TMappedKey VirtualKeyFromSdl(const SDL_Keysym& Sym) {
    const SDL_Keycode K = Sym.sym;
    const SDL_Scancode S = Sym.scancode;
    // Scancodes come first, so the physical key and the Num Lock bit alone decide; the keypad's
    // period works the same way.
    if (S >= SDL_SCANCODE_KP_1 && S <= SDL_SCANCODE_KP_0) return {NumPad(S, (Sym.mod & KMOD_NUM) != 0), 0};
    if (S == SDL_SCANCODE_KP_PERIOD) return {(Sym.mod & KMOD_NUM) ? uint16_t(VK_DECIMAL) : uint16_t(VK_DELETE), 0};
    // Keycodes follow the keyboard layout; lower-case keycodes give upper-case codes, so SDLK_q
    // gives 'Q'.
    if (K >= SDLK_a && K <= SDLK_z) return {uint16_t('A' + (K - SDLK_a)), 0};
    if (K >= SDLK_0 && K <= SDLK_9) return {uint16_t('0' + (K - SDLK_0)), 0};
    // The function-key keycodes are consecutive, so F5 gives VK_F1 + 4.
    if (K >= SDLK_F1 && K <= SDLK_F12) return {uint16_t(VK_F1 + (K - SDLK_F1)), 0};
    switch (K) {
    // Modifiers give the side-neutral code to handlers and the side-specific one for the key
    // table.
    case SDLK_LSHIFT: return {VK_SHIFT, VK_LSHIFT};
    case SDLK_RSHIFT: return {VK_SHIFT, VK_RSHIFT};
    case SDLK_LCTRL: return {VK_CONTROL, VK_LCONTROL};
    case SDLK_RCTRL: return {VK_CONTROL, VK_RCONTROL};
    case SDLK_LALT: return {VK_MENU, VK_LMENU};
    case SDLK_RALT: return {VK_MENU, VK_RMENU};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {VK_RETURN, 0};
    case SDLK_ESCAPE: return {VK_ESCAPE, 0};
    case SDLK_SPACE: return {VK_SPACE, 0};
    case SDLK_BACKSPACE: return {VK_BACK, 0};
    case SDLK_TAB: return {VK_TAB, 0};
    case SDLK_CAPSLOCK: return {VK_CAPITAL, 0};
    case SDLK_PAUSE: return {VK_PAUSE, 0};
    case SDLK_LEFT: return {VK_LEFT, 0};
    case SDLK_UP: return {VK_UP, 0};
    case SDLK_RIGHT: return {VK_RIGHT, 0};
    case SDLK_DOWN: return {VK_DOWN, 0};
    case SDLK_INSERT: return {VK_INSERT, 0};
    case SDLK_DELETE: return {VK_DELETE, 0};
    case SDLK_HOME: return {VK_HOME, 0};
    case SDLK_END: return {VK_END, 0};
    case SDLK_PAGEUP: return {VK_PRIOR, 0};
    case SDLK_PAGEDOWN: return {VK_NEXT, 0};
    case SDLK_NUMLOCKCLEAR: return {VK_NUMLOCK, 0};
    case SDLK_KP_MULTIPLY: return {VK_MULTIPLY, 0};
    case SDLK_KP_PLUS: return {VK_ADD, 0};
    case SDLK_KP_MINUS: return {VK_SUBTRACT, 0};
    case SDLK_KP_DIVIDE: return {VK_DIVIDE, 0};
    case SDLK_SEMICOLON: return {0xBA, 0};
    case SDLK_EQUALS: return {0xBB, 0};
    case SDLK_COMMA: return {0xBC, 0};
    case SDLK_MINUS: return {0xBD, 0};
    case SDLK_PERIOD: return {0xBE, 0};
    case SDLK_SLASH: return {0xBF, 0};
    case SDLK_BACKQUOTE: return {0xC0, 0};
    case SDLK_LEFTBRACKET: return {0xDB, 0};
    case SDLK_BACKSLASH: return {0xDC, 0};
    case SDLK_RIGHTBRACKET: return {0xDD, 0};
    case SDLK_QUOTE: return {0xDE, 0};
    default: return {};
    }
}
