#pragma once

// An on-screen control that drawing routines repaint when they are done.
class TControl {
public:
    virtual ~TControl() = default;
    virtual void Repaint() = 0;
};
