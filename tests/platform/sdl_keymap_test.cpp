/*
 * Checks that VirtualKeyFromSdl turns an SDL key event into the game's virtual key codes. Each
 * table row builds an SDL_Keysym from a keycode, a scancode and a modifier state, and compares
 * both fields of the returned TMappedKey with the row.
 */
#include <gtest/gtest.h>
#include "platform/core/keys.h"
#include "platform/sdl/sdl_keymap.h"

namespace {

TEST(SdlKeyMap, KeysTheGameNamesGetTheirVirtualKeyCodes) {
    // Key is the code expected for the key as a whole; TableKey is the side-specific code for left
    // and right modifier keys and 0 in every other row. Keypad digits depend on KMOD_NUM: with it
    // they give VK_NUMPAD codes, without it navigation keys such as VK_UP, or VK_CLEAR for 5. The
    // application key row expects 0 in both fields.
    struct Case {
        SDL_Keycode Sym;
        SDL_Scancode Code;
        uint16_t Mod;
        uint16_t Key, TableKey;
    } Cases[] = {
        {SDLK_z, SDL_SCANCODE_Z, 0, 'Z', 0},
        {SDLK_t, SDL_SCANCODE_T, KMOD_SHIFT, 'T', 0},
        {SDLK_5, SDL_SCANCODE_5, 0, '5', 0},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, VK_LEFT, 0},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 0, VK_DOWN, 0},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, VK_RETURN, 0},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, VK_RETURN, 0},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, VK_ESCAPE, 0},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 0, VK_SPACE, 0},
        {SDLK_F4, SDL_SCANCODE_F4, KMOD_ALT, VK_F4, 0},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, VK_SHIFT, VK_LSHIFT},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, VK_SHIFT, VK_RSHIFT},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0, VK_CONTROL, VK_RCONTROL},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0, VK_CAPITAL, 0},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, VK_NUMPAD0 + 8, 0},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, VK_NUMPAD0, 0},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NUM, VK_NUMPAD0 + 1, 0},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, 0, VK_UP, 0},
        {SDLK_KP_4, SDL_SCANCODE_KP_4, 0, VK_LEFT, 0},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 0, VK_CLEAR, 0},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, VK_DECIMAL, 0},
        {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0, 0, 0},
    };
    for (const Case& C : Cases) {
        // Value-initialising the keysym zeroes its other fields, so only sym, scancode and mod
        // differ between rows.
        SDL_Keysym S{};
        S.sym = C.Sym;
        S.scancode = C.Code;
        S.mod = C.Mod;
        const TMappedKey K = VirtualKeyFromSdl(S);
        // The scancode name goes into the failure message, so a failing row can be told apart from
        // the others.
        EXPECT_EQ(K.Key, C.Key) << SDL_GetScancodeName(C.Code);
        EXPECT_EQ(K.TableKey, C.TableKey) << SDL_GetScancodeName(C.Code);
    }
}

}  // namespace
