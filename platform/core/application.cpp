/*
 * The main-thread message pump feeds four sources in a fixed priority. HandleOne polls the
 * backend, marks due timers, then dispatches one item: the first posted message, else queued
 * input, else the first window with a pending paint, else the first pending timer. ProcessMessages
 * drains these and then presents, and WaitMessage and WaitInput block on the backend with the
 * timeout cut to the next timer. Run cycles draining, the idle handler and waiting until
 * Terminate. Windows and timers are held as raw pointers that they register themselves.
 */
#include "platform/core/application.h"
#include <algorithm>
#include <cstdio>
#include "platform/core/platform.h"
#include "platform/core/window.h"
#include "platform/core/window_timer.h"

TApplication& Application() {
    // A function-local static, created on first use.
    static TApplication App;
    return App;
}

void TApplication::ProcessMessages() {
    // Each pass polls again, so events that arrive while a handler runs are picked up before
    // returning.
    while (HandleOne()) {
    }
    PresentAll();
}

bool TApplication::HandleOne() {
    Platform().PollEvents();
    CheckTimers();
    if (!Posted.empty()) {
        // The item is copied and popped before dispatch, so a handler may post or queue more.
        TPosted M = Posted.front();
        Posted.pop_front();
        M.Target->DispatchMessage(M.Msg, M.WParam, M.LParam);
        return true;
    }
    if (!Input.empty()) {
        TQueuedInput E = Input.front();
        Input.pop_front();
        E.Target->DispatchInput(E.Event);
        return true;
    }
    for (TWindow* W : Windows) {
        if (W->PaintPending()) {
            W->DispatchPaint();
            return true;
        }
    }
    for (TWindowTimer* T : Timers) {
        if (T->Pending) {
            T->Pending = false;
            // A copy, so that the handler may free its own timer.
            const std::function<void()> Handler = T->OnTimer;
            if (Handler) Handler();
            return true;
        }
    }
    return false;
}

void TApplication::CheckTimers() {
    if (Timers.empty()) return;
    const uint64_t Now = Platform().Milliseconds();
    for (TWindowTimer* T : Timers) {
        // Due is advanced from Now, not from the old Due, so missed ticks fold into one: with an
        // interval of 100, due at 1000 and checked at 1350, there is one tick and the next is due
        // at 1450.
        if (T->Running() && Now >= T->Due) {
            T->Pending = true;
            T->Due = Now + T->IntervalMs;
        }
    }
}

bool TApplication::HasPending(bool CountPosted) const {
    if ((CountPosted && !Posted.empty()) || !Input.empty()) return true;
    for (const TWindow* W : Windows)
        if (W->PaintPending()) return true;
    for (const TWindowTimer* T : Timers)
        if (T->Pending) return true;
    return false;
}

bool TApplication::WaitMessage(int64_t TimeoutMs) {
    PresentAll();
    Platform().PollEvents();
    CheckTimers();
    if (HasPending(true)) return true;
    int64_t Timeout = TimeoutMs;
    const int64_t Tick = NextTimerMs();
    // The wait is cut to the next timer: a timeout of -1 or 100 with a tick due in 40 becomes 40.
    if (Tick >= 0 && (Timeout < 0 || Tick < Timeout)) Timeout = Tick;
    return Platform().WaitEvents(Timeout);
}

int64_t TApplication::NextTimerMs() const {
    int64_t Next = -1;
    const uint64_t Now = Platform().Milliseconds();
    for (const TWindowTimer* T : Timers) {
        if (!T->Running()) continue;
        // An overdue timer counts as 0 ms left, so the wait does not block.
        const int64_t Left = T->Due > Now ? int64_t(T->Due - Now) : 0;
        if (Next < 0 || Left < Next) Next = Left;
    }
    return Next;
}

void TApplication::Run() {
    while (!IsTerminated) {
        ProcessMessages();
        // A handler run by ProcessMessages may have terminated the loop.
        if (IsTerminated) break;
        bool Done = true;
        if (OnIdle) OnIdle(Done);
        // OnIdle setting Done false skips the wait; a false WaitMessage means nothing can ever
        // arrive, so the loop ends.
        if (Done && !IsTerminated && !WaitMessage(-1)) {
            std::fputs("idle loop: no event can arrive any more, ending\n", stderr);
            Terminate();
        }
    }
}

void TApplication::Sleep(uint32_t Ms) {
    PresentAll();
    Platform().Sleep(Ms);
}

void TApplication::WaitInput(uint32_t Ms, int64_t LimitMs) {
    Sleep(Ms);
    // The limit has already passed within the sleep.
    if (LimitMs >= 0 && LimitMs <= int64_t(Ms)) return;
    Platform().PollEvents();
    CheckTimers();
    if (HasPending(false)) return;
    // The rest of the limit after the sleep: a LimitMs of 500 with Ms 100 leaves 400.
    int64_t Timeout = LimitMs < 0 ? -1 : LimitMs - int64_t(Ms);
    const int64_t Tick = NextTimerMs();
    if (Tick >= 0 && (Timeout < 0 || Tick < Timeout)) Timeout = Tick;
    Platform().WaitEvents(Timeout);
}

void TApplication::PresentAll() {
    for (TWindow* W : Windows) W->Present();
}

void TApplication::PostMessage(TWindow* Target, uint32_t Msg, intptr_t WParam, intptr_t LParam) {
    if (Target) Posted.push_back({Target, Msg, WParam, LParam});
}

void TApplication::QueueInput(TWindow* Target, const TInputEvent& Event) {
    if (Target) Input.push_back({Target, Event});
}

void TApplication::RegisterCursor(int32_t Number, const std::string& ResourceName) {
    Cursors[Number] = ResourceName;
}

std::string TApplication::CursorResource(int32_t Number) const {
    auto It = Cursors.find(Number);
    return It == Cursors.end() ? std::string() : It->second;
}

void TApplication::Reset() {
    Posted.clear();
    Input.clear();
    Cursors.clear();
    OnIdle = nullptr;
    OnActivate = OnDeactivate = nullptr;
    Title.clear();
    ExitCode = 0;
    IsTerminated = false;
}

void TApplication::AddWindow(TWindow* W) { Windows.push_back(W); }

void TApplication::RemoveWindow(TWindow* W) {
    // Queued messages and input for the window go too, so nothing is dispatched to a window that
    // has left.
    std::erase(Windows, W);
    std::erase_if(Posted, [W](const TPosted& M) { return M.Target == W; });
    std::erase_if(Input, [W](const TQueuedInput& E) { return E.Target == W; });
}

void TApplication::AddTimer(TWindowTimer* T) { Timers.push_back(T); }

void TApplication::RemoveTimer(TWindowTimer* T) { std::erase(Timers, T); }

void TApplication::DispatchActivation(bool Active) {
    if (Active && OnActivate) OnActivate();
    if (!Active && OnDeactivate) OnDeactivate();
}
