#pragma once
#include <memory>
#include "base/flags.h"
#include "base/poll_keys.h"
#include "base/startup.h"
#include "platform/core/application.h"
#include "platform/core/window.h"
#include "platform/headless/headless_session.h"

// The base library started on the headless backend, with a window whose handlers
// write FlagBoard the way the game's main form does: keys poll, buttons set and
// clear the mouse flags and the confirm latch.
struct HeadlessBase {
    THeadlessSession Session;
    THeadlessPlatform& Backend = Session.Backend;
    std::unique_ptr<TWindow> Window;

    HeadlessBase() {
        BaseStartUp();
        Window = Backend.CreateWindow("test", 640, 480);
        Window->OnKeyDown = [](uint16_t, TShiftState) { PollKeys(false); };
        Window->OnKeyUp = [](uint16_t, TShiftState) { PollKeys(false); };
        auto Mouse = [](TMouseButton, TShiftState Shift, int32_t, int32_t) {
            if (Shift & ssLeft) {
                FlagBoard->SetOn(flMouseLeft);
                FlagBoard->SetOn(flConfirm);
                FlagBoard->SetOn(flConfirm2);
            } else {
                FlagBoard->SetOff(flMouseLeft);
            }
            FlagBoard->Put(flMouseRight, (Shift & ssRight) != 0);
        };
        Window->OnMouseDown = Mouse;
        Window->OnMouseUp = Mouse;
    }
    ~HeadlessBase() {
        Window.reset();
        BaseShutDown();
    }
    uint64_t Now() const { return Backend.Milliseconds(); }
};
