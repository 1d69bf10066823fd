/*
 * Gives menu tests a headless base library, a 640x480 target bitmap, and a window whose input
 * handlers update the shared flags, MousePos and MouseShift. TRecordingControl keeps every
 * repaint, cursor and message that a menu asks of its control, so tests can check them afterwards.
 * The constructor runs BaseStartUp before it touches any global. The destructor drops the window
 * before BaseShutDown.
 */
#pragma once
#include <memory>
#include <vector>
#include "base/flags.h"
#include "base/poll_keys.h"
#include "base/startup.h"
#include "game/btn_menu.h"
#include "stage/game_mode.h"
#include "graphics/core/bitmap.h"
#include "platform/core/application.h"
#include "platform/core/window.h"
#include "platform/headless/headless_session.h"

// A control that records what a menu asks of it.
struct TRecordingControl : TMenuControl {
    int32_t Repaints = 0;
    // Each SetCursor argument in call order, so a test can check the whole sequence.
    std::vector<int32_t> Cursors;
    // Message ids only; the two parameters are dropped.
    std::vector<uint32_t> Sent, Posted;
    void Repaint() override { ++Repaints; }
    void SetCursor(int32_t C) override { Cursors.push_back(C); }
    void SendMessage(uint32_t Msg, intptr_t, intptr_t) override { Sent.push_back(Msg); }
    void PostMessage(uint32_t Msg, intptr_t, intptr_t) override { Posted.push_back(Msg); }
};

// The base library on the headless backend and a window whose handlers keep the
// flags, MousePos and MouseShift the way the main form's input handlers do.
struct MenuFixture {
    THeadlessSession Session;
    THeadlessPlatform& Backend = Session.Backend;
    std::unique_ptr<TWindow> Window;
    std::unique_ptr<TBitmapX> Target;
    TRecordingControl Control;

    MenuFixture() {
        BaseStartUp();
        Target = TBitmapX::CreateBlank(640, 480, 0x404040, false);
        MousePos = {0, 0};
        MouseShift = 0;
        Window = Backend.CreateWindow("menu", 640, 480);
        Window->OnKeyDown = [](uint16_t, TShiftState) { PollKeys(false); };
        Window->OnKeyUp = [](uint16_t, TShiftState) { PollKeys(false); };
        // Down and up share this handler. With the left button held it sets flMouseLeft and
        // flConfirm. Without it, only flMouseLeft is cleared, so flConfirm stays set until
        // something else clears it.
        auto Mouse = [](TMouseButton, TShiftState Shift, int32_t X, int32_t Y) {
            if (Shift & ssLeft) {
                FlagBoard->SetOn(flMouseLeft);
                FlagBoard->SetOn(flConfirm);
            } else {
                FlagBoard->SetOff(flMouseLeft);
            }
            FlagBoard->Put(flMouseRight, (Shift & ssRight) != 0);
            MouseShift = Shift;
            MousePos = {X, Y};
        };
        Window->OnMouseDown = Mouse;
        Window->OnMouseUp = Mouse;
        // A move updates only the position and shift state, never the button flags.
        Window->OnMouseMove = [](TShiftState Shift, int32_t X, int32_t Y) {
            MouseShift = Shift;
            MousePos = {X, Y};
        };
    }
    // The window goes first, while the base library it was made with is still running.
    ~MenuFixture() {
        Window.reset();
        BaseShutDown();
    }
    uint64_t Now() const { return Backend.Milliseconds(); }
};
