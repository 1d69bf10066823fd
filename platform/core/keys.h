#pragma once
#include <array>
#include <cstdint>

// Windows virtual-key codes of the keys the programs name.
enum : uint16_t {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D,
    VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F4 = 0x73, VK_F10 = 0x79, VK_NUMLOCK = 0x90,
    VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3,
    VK_LMENU = 0xA4, VK_RMENU = 0xA5,
};

// Key state as of the key events already dispatched, indexed by virtual-key code.
// The application writes it as it dispatches each key event; a front end without
// our application object (the editor) feeds it from its own key events.
class TKeyTable {
public:
    // Key is the side-specific code where there is one (VK_LSHIFT ...); the generic
    // VK_SHIFT, VK_CONTROL and VK_MENU read as down while either side is.
    void SetKey(uint16_t Key, bool Down);
    void SetCapsLock(bool On) { CapsLockOn = On; }
    bool IsDown(uint16_t Key) const;
    bool CapsLock() const { return CapsLockOn; }
    void Clear();
    // Every key up; the lock state stays.
    void ReleaseKeys() { Down.fill(false); }

private:
    std::array<bool, 256> Down{};
    bool CapsLockOn = false;
};

TKeyTable& KeyTable();
