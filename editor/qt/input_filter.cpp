/*
 * Turns the application's Qt key events into Windows virtual-key codes and records each press and
 * release in the shared key table. The table is cleared when the application loses activation.
 * FlushInput raises a flag and runs the pending events once. While the flag is up, eventFilter
 * swallows key and mouse events, but a key's state is still recorded before its event is dropped.
 */
#include "editor/qt/input_filter.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include "platform/core/keys.h"

uint16_t VirtualKeyOf(int QtKey, bool Keypad)
{
    // Keypad digits count up from VK_NUMPAD0, so keypad 3 gives VK_NUMPAD0 + 3.
    if (Keypad && QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
        return uint16_t(VK_NUMPAD0 + (QtKey - Qt::Key_0));
    // Qt's codes for letters and top-row digits equal their virtual-key codes (Qt::Key_A is 0x41,
    // like the A key), so the value passes through unchanged.
    if ((QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) || (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9))
        return uint16_t(QtKey);
    switch (QtKey) {
    case Qt::Key_Shift: return VK_LSHIFT;
    case Qt::Key_Control: return VK_LCONTROL;
    case Qt::Key_Alt: return VK_LMENU;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    default: return 0;
    }
}

void TInputFilter::FlushInput()
{
    Flushing = true;
    QCoreApplication::processEvents();
    Flushing = false;
}

bool TInputFilter::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* Key = static_cast<QKeyEvent*>(Event);
        // Auto-repeats are skipped, so a held key gives one press and one release in the table.
        if (!Key->isAutoRepeat())
            if (const uint16_t Vk = VirtualKeyOf(Key->key(), Key->modifiers() & Qt::KeypadModifier))
                KeyTable().SetKey(Vk, Event->type() == QEvent::KeyPress);
        // Key events go on to their widgets except during FlushInput.
        return Flushing;
    }
    case QEvent::ApplicationDeactivate:
        // A key released while another application had focus would otherwise stay pressed in the
        // table.
        KeyTable().Clear();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return Flushing;
    default:
        return false;
    }
}
