/*
 * Handles the platform-independent side of a window. It registers with the application for its
 * lifetime, gathers invalid areas into one bounding rectangle, and paints and presents on demand.
 * It turns input events into handler calls while keeping the key table and the click state
 * current. The backend supplies presentation, cursor and placement through the pure virtuals.
 */
#include "platform/core/window.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "platform/core/application.h"
#include "platform/core/keys.h"

TWindow::TWindow(int32_t W, int32_t H) : Front(W, H) { Application().AddWindow(this); }

TWindow::~TWindow() { Application().RemoveWindow(this); }

void TWindow::Invalidate() { InvalidateRect({0, 0, ClientWidth(), ClientHeight()}); }

void TWindow::InvalidateRect(const TRect& R) {
    // Clips R to the client area and merges it with any pending rectangle into one bounding box:
    // invalidating (0,0,10,10) and then (50,50,60,60) leaves (0,0,60,60) pending.
    TRect C{std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, ClientWidth()),
            std::min(R.Bottom, ClientHeight())};
    if (C.Left >= C.Right || C.Top >= C.Bottom) return;
    if (Invalid) {
        C = {std::min(C.Left, Invalid->Left), std::min(C.Top, Invalid->Top), std::max(C.Right, Invalid->Right),
             std::max(C.Bottom, Invalid->Bottom)};
    }
    Invalid = C;
}

void TWindow::Update() {
    // Painting runs only when something is invalid, but presenting always runs, so writes made to
    // the front buffer outside a paint also show.
    if (PaintPending()) DispatchPaint();
    Present();
}

void TWindow::Repaint() {
    Invalidate();
    Update();
}

void TWindow::PostMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) {
    Application().PostMessage(this, Msg, WParam, LParam);
}

void TWindow::SetCursor(int32_t Number) {
    CursorNumber = Number;
    ApplyCursor(Number);
}

// The paint handler may draw anywhere; like a clipped device context, only the
// invalid rectangle keeps what it drew.
void TWindow::DispatchPaint() {
    if (!Invalid) return;
    TRect R = *Invalid;
    // Cleared before OnPaint runs, so an invalidation made by the handler itself stays pending for
    // the next pass.
    Invalid.reset();
    if (!OnPaint) return;
    const bool Whole = R == TRect{0, 0, ClientWidth(), ClientHeight()};
    if (Whole) {
        OnPaint();
        return;
    }
    // Snapshot of the whole buffer, padding included. After OnPaint, rows above and below R, and
    // in R's rows the bytes left of R.Left and right of R.Right (3 per pixel), are copied back, so
    // only R keeps the new drawing.
    const size_t Bytes = size_t(Front.Stride()) * size_t(ClientHeight());
    std::vector<uint8_t> Saved(Front.Pixels(), Front.Pixels() + Bytes);
    OnPaint();
    for (int32_t Y = 0; Y < ClientHeight(); ++Y) {
        uint8_t* Row = Front.SurfaceRow(Y);
        const uint8_t* Old = Saved.data() + size_t(Y) * size_t(Front.Stride());
        if (Y < R.Top || Y >= R.Bottom) {
            std::memcpy(Row, Old, size_t(Front.Stride()));
            continue;
        }
        std::memcpy(Row, Old, size_t(R.Left) * 3);
        std::memcpy(Row + size_t(R.Right) * 3, Old + size_t(R.Right) * 3, size_t(ClientWidth() - R.Right) * 3);
    }
}

void TWindow::DispatchInput(const TInputEvent& E) {
    switch (E.Kind) {
    case TInputEvent::ieKeyDown:
    case TInputEvent::ieKeyUp: {
        const bool Down = E.Kind == TInputEvent::ieKeyDown;
        // When TableKey is set, that key is recorded in the key table instead of Key.
        KeyTable().SetKey(E.TableKey ? E.TableKey : E.Key, Down);
        KeyTable().SetCapsLock(E.CapsLock);
        if (!Down) {
            if (OnKeyUp) OnKeyUp(E.Key, E.Shift);
            break;
        }
        const bool SystemKey = (E.Shift & ssAlt) || E.Key == VK_F10;
        if (SystemKey && OnSysKeyDown && !OnSysKeyDown(E.Key, E.Shift)) break;
        if (OnKeyDown) OnKeyDown(E.Key, E.Shift);
        break;
    }
    case TInputEvent::ieMouseDown:
        if (E.Button == TMouseButton::mbLeft) ClickArmed = !(E.Shift & ssDouble);
        if (OnMouseDown) OnMouseDown(E.Button, E.Shift, E.X, E.Y);
        break;
    case TInputEvent::ieMouseUp:
        if (E.Button == TMouseButton::mbLeft && ClickArmed) {
            ClickArmed = false;
            // Coordinates are client-relative, so a left release dragged outside the client area
            // cancels the click, though OnMouseUp still runs.
            const bool Inside = E.X >= 0 && E.Y >= 0 && E.X < ClientWidth() && E.Y < ClientHeight();
            if (Inside && OnClick) OnClick();
        }
        if (OnMouseUp) OnMouseUp(E.Button, E.Shift, E.X, E.Y);
        break;
    case TInputEvent::ieMouseMove:
        if (OnMouseMove) OnMouseMove(E.Shift, E.X, E.Y);
        break;
    case TInputEvent::ieClose:
        if (OnClose) OnClose();
        else Application().Terminate();
        break;
    case TInputEvent::ieActivate:
    case TInputEvent::ieDeactivate:
        // A key let go while another window has the focus is never heard of: none stays down.
        if (E.Kind == TInputEvent::ieDeactivate) KeyTable().ReleaseKeys();
        // Activation is passed on to the application rather than to a handler of this window.
        Application().DispatchActivation(E.Kind == TInputEvent::ieActivate);
        break;
    }
}

void TWindow::DispatchMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) {
    if (OnMessage) OnMessage(Msg, WParam, LParam);
}
