#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include "platform/core/front_buffer.h"
#include "platform/core/input_event.h"

// Posted to every window when the screen's size changes (a new display mode).
constexpr uint32_t WM_DISPLAYCHANGE = 0x7E;

// Cursor numbers beside the application's own table (1, 2, ...).
enum : int32_t { crDefault = 0, crArrow = -2, crHourGlass = -11, crHandPoint = -21 };

// A top-level window with a retained front buffer as its client area. The handlers
// run when the application dispatches the window's messages and events.
class TWindow {
public:
    TWindow(int32_t ClientWidth, int32_t ClientHeight);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    std::function<void()> OnPaint;
    std::function<void(uint16_t Key, TShiftState Shift)> OnKeyDown, OnKeyUp;
    // System keys (held Alt, or F10) go here first; when it returns True, or is not
    // set, they go on to OnKeyDown as ordinary keys do.
    std::function<bool(uint16_t Key, TShiftState Shift)> OnSysKeyDown;
    std::function<void(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)> OnMouseDown, OnMouseUp;
    std::function<void(TShiftState Shift, int32_t X, int32_t Y)> OnMouseMove;
    // A left button press (not the second of a double click) and its release inside
    // the client area; runs before OnMouseUp.
    std::function<void()> OnClick;
    std::function<void(uint32_t Msg, intptr_t WParam, intptr_t LParam)> OnMessage;
    // The window's close request; without a handler the application terminates.
    std::function<void()> OnClose;

    // The client area: writes show at the next presentation.
    TFrontBuffer& Canvas() { return Front; }
    int32_t ClientWidth() const { return Front.SurfaceWidth(); }
    int32_t ClientHeight() const { return Front.SurfaceHeight(); }

    void Invalidate();
    void InvalidateRect(const TRect& R);
    bool PaintPending() const { return Invalid.has_value(); }
    // Paints now when something is invalid, then presents.
    void Update();
    void Repaint();
    void PostMessage(uint32_t Msg, intptr_t WParam = 0, intptr_t LParam = 0);

    int32_t Cursor() const { return CursorNumber; }
    void SetCursor(int32_t Number);

    // Window position on the screen (outer top-left corner).
    virtual TPoint Position() const = 0;
    virtual void MoveTo(int32_t Left, int32_t Top) = 0;
    virtual void SetCaption(const std::string& Caption) = 0;
    // Takes the window off the screen for good: what is left of the program's end runs unseen.
    virtual void Hide() = 0;
    // Lets the user move the window with the mouse while the left button stays down; the
    // point (X, Y) of the window, where the mouse is now, stays under the mouse.
    virtual void BeginMoveDrag(int32_t X, int32_t Y) = 0;
    // Shows the rectangles of the front buffer written since the last call.
    virtual void Present() = 0;

    // Called by the application.
    void DispatchPaint();
    void DispatchInput(const TInputEvent& Event);
    void DispatchMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam);

protected:
    virtual void ApplyCursor(int32_t Number) = 0;

private:
    TFrontBuffer Front;
    std::optional<TRect> Invalid;
    int32_t CursorNumber = crDefault;
    bool ClickArmed = false;
};
