/*
 * Stores one down flag per virtual-key code in a process-wide table, together with the Caps Lock
 * state. Reading VK_SHIFT, VK_CONTROL or VK_MENU combines the generic code with both side codes.
 */
#include "platform/core/keys.h"

void TKeyTable::SetKey(uint16_t Key, bool IsDownNow) {
    // Codes of 256 and above are ignored.
    if (Key < Down.size()) Down[Key] = IsDownNow;
}

bool TKeyTable::IsDown(uint16_t Key) const {
    switch (Key) {
    case VK_SHIFT: return Down[VK_SHIFT] || Down[VK_LSHIFT] || Down[VK_RSHIFT];
    case VK_CONTROL: return Down[VK_CONTROL] || Down[VK_LCONTROL] || Down[VK_RCONTROL];
    case VK_MENU: return Down[VK_MENU] || Down[VK_LMENU] || Down[VK_RMENU];
    // Out-of-range codes read as up.
    default: return Key < Down.size() && Down[Key];
    }
}

void TKeyTable::Clear() {
    Down.fill(false);
    CapsLockOn = false;
}

TKeyTable& KeyTable() {
    static TKeyTable Table;
    return Table;
}
