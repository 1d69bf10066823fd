#pragma once
#include <cstdint>

// Shift state bits of key and mouse events: keys and buttons held after the event.
using TShiftState = uint8_t;
enum : TShiftState {
    ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64,
};

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// One input event as a backend queues it for the window it belongs to.
struct TInputEvent {
    enum TKind : uint8_t {
        ieKeyDown, ieKeyUp, ieMouseDown, ieMouseUp, ieMouseMove, ieActivate, ieDeactivate, ieClose,
    };
    TKind Kind = ieKeyDown;
    uint16_t Key = 0;          // virtual-key code the handlers see (VK_SHIFT for either Shift)
    uint16_t TableKey = 0;     // code written to the key table (VK_LSHIFT ...); 0 = same as Key
    bool CapsLock = false;     // Caps Lock toggle as of this key event
    TMouseButton Button = TMouseButton::mbLeft;
    TShiftState Shift = 0;
    int32_t X = 0, Y = 0;      // client coordinates of mouse events
};
