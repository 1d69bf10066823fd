/*
 * Refreshes FlagBoard's key flags from the platform key table. The four arrow flags each combine a
 * cursor key, a numpad key and a letter. flAnyKey becomes the OR of every flag numbered from
 * flKeyLeft up to a last flag that depends on Full. The two confirm flags are only ever set here,
 * never cleared.
 */
#include "base/poll_keys.h"
#include "base/flags.h"
#include "platform/core/keys.h"

namespace {
bool Down(uint16_t Key) { return KeyTable().IsDown(Key); }
}

void PollKeys(bool Full) {
    TFlag& F = *FlagBoard;
    F.Put(flCapsLock, KeyTable().CapsLock());
    F.Put(flKeyShift, Down(VK_SHIFT));
    F.Put(flKeyCtrl, Down(VK_CONTROL));
    if (Full) {
        static constexpr int32_t PadFlags[10] = {flPad0, flPad1, flPad2, flPad3, flPad4,
                                                 flPad5, flPad6, flPad7, flPad8, flPad9};
        for (uint16_t N = 0; N < 10; ++N) F.Put(PadFlags[N], Down(uint16_t(VK_NUMPAD0 + N)));
        F.Put(flKeyZ, Down('Z'));
        F.Put(flKeyX, Down('X'));
        F.Put(flKeyC, Down('C'));
    } else {
        // The short poll updates only numpad 2, 4, 6 and 8, because the arrow flags read them; the
        // other pad flags keep their last values.
        F.Put(flPad2, Down(VK_NUMPAD0 + 2));
        F.Put(flPad4, Down(VK_NUMPAD0 + 4));
        F.Put(flPad6, Down(VK_NUMPAD0 + 6));
        F.Put(flPad8, Down(VK_NUMPAD0 + 8));
        F.Put(flKeyZ, Down('Z'));
    }
    // These lines read the pad flags just written, so they must follow the pad polling. For
    // example, numpad 4 alone sets flKeyLeft.
    F.Put(flKeyLeft, Down(VK_LEFT) || F.Get(flPad4) || Down('F'));
    F.Put(flKeyDown, Down(VK_DOWN) || F.Get(flPad2) || Down('V'));
    F.Put(flKeyRight, Down(VK_RIGHT) || F.Get(flPad6) || Down('G'));
    F.Put(flKeyUp, Down(VK_UP) || F.Get(flPad8) || Down('T'));
    F.Put(flKeySpace, Down(VK_SPACE));
    F.Put(flKeyReturn, Down(VK_RETURN));
    F.Put(flKeyEscape, Down(VK_ESCAPE));
    F.Put(flAnyKey, false);
    // Full widens the OR to flPad9, so the pad flags count towards flAnyKey only in a full poll.
    const int32_t Last = Full ? flPad9 : flKeyEscape;
    for (int32_t I = flKeyLeft; I <= Last; ++I) F.Put(flAnyKey, F.Get(flAnyKey) || F.Get(I));
    F.Put(flAnyArrow, F.Get(flKeyUp) || F.Get(flKeyDown) || F.Get(flKeyLeft) || F.Get(flKeyRight));
    // Holding Return or Z latches both confirm flags. A later poll without either key leaves them
    // set.
    if (F.Get(flKeyReturn) || F.Get(flKeyZ)) {
        F.Put(flConfirm, true);
        F.Put(flConfirm2, true);
    }
}
