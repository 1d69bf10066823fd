#pragma once
#include <QObject>

// Feeds the key table from the application's key events, and drops the pending
// keyboard and mouse input while the form flushes it.
class TInputFilter : public QObject {
public:
    using QObject::QObject;
    // Handles the pending events with their keyboard and mouse input left out.
    void FlushInput();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool Flushing = false;
};

// The Windows virtual-key code of a Qt key; 0 for a key the programs do not read.
uint16_t VirtualKeyOf(int QtKey, bool Keypad);
