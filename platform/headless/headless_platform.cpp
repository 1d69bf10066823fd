/*
 * Drives tests on a virtual clock. Scripted input sits in a set ordered by tick and then by
 * insertion. PollEvents releases the events whose tick has come, updates its own key, button and
 * Caps Lock state, and hands each event to the newest window through the application queue.
 * WaitEvents moves the clock forward instead of blocking, and windows report being hidden or
 * destroyed so that their ticks are recorded.
 */
#include "platform/headless/headless_platform.h"
#include "platform/core/application.h"
#include "platform/core/keys.h"
#include "platform/core/message_box.h"
#include "platform/headless/headless_window.h"

void THeadlessPlatform::Sleep(uint32_t Ms) {
    // Never blocks: it counts the call and moves the clock, so the next poll releases the events
    // up to the new time.
    ++SleepCalls;
    Now += Ms;
}

TShiftState THeadlessPlatform::ModifierState() const {
    TShiftState S = Buttons;
    if (KeysDown.count(VK_SHIFT)) S |= ssShift;
    if (KeysDown.count(VK_CONTROL)) S |= ssCtrl;
    if (KeysDown.count(VK_MENU)) S |= ssAlt;
    return S;
}

void THeadlessPlatform::PollEvents() {
    // Events with the same tick leave in the order they were scripted, because Order breaks the
    // tie.
    while (!Script.empty() && Script.begin()->At <= Now) {
        TInputEvent E = Script.begin()->Event;
        Script.erase(Script.begin());
        switch (E.Kind) {
        case TInputEvent::ieKeyDown:
            // Caps Lock toggles on the first press only; a repeated key down while it is held does
            // not flip it again.
            if (E.Key == VK_CAPITAL && !KeysDown.count(VK_CAPITAL)) CapsLock = !CapsLock;
            KeysDown.insert(E.Key);
            break;
        case TInputEvent::ieKeyUp: KeysDown.erase(E.Key); break;
        case TInputEvent::ieMouseDown:
        case TInputEvent::ieMouseUp: {
            const TShiftState Bit = E.Button == TMouseButton::mbLeft    ? ssLeft
                                    : E.Button == TMouseButton::mbRight ? ssRight
                                                                        : ssMiddle;
            Buttons = E.Kind == TInputEvent::ieMouseDown ? Buttons | Bit : Buttons & ~Bit;
            break;
        }
        default: break;
        }
        // The state sent is the one after this event, so a Shift key down already carries ssShift;
        // only ssDouble is kept from the scripted Shift.
        E.Shift = TShiftState(ModifierState() | (E.Shift & ssDouble));
        E.CapsLock = CapsLock;
        // With no window open, the event is dropped rather than kept for a later window.
        if (Newest) Application().QueueInput(Newest, E);
    }
}

bool THeadlessPlatform::WaitEvents(int64_t TimeoutMs) {
    if (!Script.empty()) {
        const uint64_t Next = Script.begin()->At;
        // An event within the timeout moves the clock to its tick, not past it; for example, Now
        // 100, an event at 130 and a timeout of 50 make Now 130. With no event and no timeout,
        // false says that waiting would never end.
        if (TimeoutMs < 0 || Next <= Now + uint64_t(TimeoutMs)) {
            if (Next > Now) Now = Next;
            return true;
        }
    }
    if (TimeoutMs < 0) return false;
    Now += uint64_t(TimeoutMs);
    return true;
}

std::unique_ptr<TWindow> THeadlessPlatform::CreateWindow(const std::string& Caption, int32_t ClientWidth,
                                                         int32_t ClientHeight) {
    auto W = std::make_unique<THeadlessWindow>(this, Caption, ClientWidth, ClientHeight);
    Newest = W.get();
    return W;
}

void THeadlessPlatform::WindowHidden(THeadlessWindow*) {
    HiddenTicks.push_back(Now);
    if (OnWindowHidden) OnWindowHidden();
}

void THeadlessPlatform::WindowGone(THeadlessWindow* W) {
    GoneTicks.push_back(Now);
    // Only CreateWindow sets Newest, so after the newest window goes, events are dropped until
    // another is created.
    if (Newest == W) Newest = nullptr;
}

void THeadlessPlatform::ShowMessageBox(const std::string& Title, const std::string& Text) {
    WriteMessageToStderr(Title, Text);
    MessageBoxes.push_back({Title, Text});
}

void THeadlessPlatform::ScriptEvent(uint64_t AtTick, const TInputEvent& Event) {
    Script.insert({AtTick, NextOrder++, Event});
}

void THeadlessPlatform::ScriptKey(uint64_t AtTick, uint16_t Key, bool Down) {
    TInputEvent E;
    E.Kind = Down ? TInputEvent::ieKeyDown : TInputEvent::ieKeyUp;
    E.Key = Key;
    ScriptEvent(AtTick, E);
}

void THeadlessPlatform::ScriptKeyPress(uint64_t AtTick, uint16_t Key, uint64_t HoldMs) {
    ScriptKey(AtTick, Key, true);
    ScriptKey(AtTick + HoldMs, Key, false);
}

void THeadlessPlatform::ScriptMouseDown(uint64_t AtTick, TMouseButton Button, int32_t X, int32_t Y) {
    ScriptEvent(AtTick, {.Kind = TInputEvent::ieMouseDown, .Button = Button, .X = X, .Y = Y});
}

void THeadlessPlatform::ScriptMouseUp(uint64_t AtTick, TMouseButton Button, int32_t X, int32_t Y) {
    ScriptEvent(AtTick, {.Kind = TInputEvent::ieMouseUp, .Button = Button, .X = X, .Y = Y});
}

void THeadlessPlatform::ScriptMouseMove(uint64_t AtTick, int32_t X, int32_t Y) {
    ScriptEvent(AtTick, {.Kind = TInputEvent::ieMouseMove, .X = X, .Y = Y});
}
