#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "platform/core/input_event.h"
#include "platform/core/platform.h"

class THeadlessWindow;

// A backend without a display: a virtual clock that a sleep advances at once, input
// events scripted at given ticks, in-memory windows and a record of message boxes.
class THeadlessPlatform : public TPlatform {
public:
    uint64_t Milliseconds() override { return Now; }
    void Sleep(uint32_t Ms) override;
    void PollEvents() override;
    bool WaitEvents(int64_t TimeoutMs) override;
    std::unique_ptr<TWindow> CreateWindow(const std::string& Caption, int32_t ClientWidth,
                                          int32_t ClientHeight) override;
    TPoint ScreenSize() override { return Screen; }
    void SetCursorPos(int32_t X, int32_t Y) override { CursorPos = {X, Y}; }
    void ShowMessageBox(const std::string& Title, const std::string& Text) override;

    // Script: each event reaches the newest window once the clock has reached its tick.
    // Shift states and the Caps Lock toggle follow from the scripted keys and buttons
    // (ScriptEvent keeps only ssDouble of the Shift it is given).
    void ScriptKey(uint64_t AtTick, uint16_t Key, bool Down);
    // Key down at AtTick, up HoldMs later.
    void ScriptKeyPress(uint64_t AtTick, uint16_t Key, uint64_t HoldMs = 1);
    void ScriptMouseDown(uint64_t AtTick, TMouseButton Button, int32_t X, int32_t Y);
    void ScriptMouseUp(uint64_t AtTick, TMouseButton Button, int32_t X, int32_t Y);
    void ScriptMouseMove(uint64_t AtTick, int32_t X, int32_t Y);
    void ScriptEvent(uint64_t AtTick, const TInputEvent& Event);
    size_t ScriptedLeft() const { return Script.size(); }
    void SetTime(uint64_t Ms) { Now = Ms; }

    struct TMessageBox {
        std::string Title, Text;
    };
    std::vector<TMessageBox> MessageBoxes;
    TPoint Screen{1024, 768};
    TPoint CursorPos{0, 0};
    uint64_t SleepCalls = 0;

    // Ticks at which windows were hidden and destroyed, oldest first.
    std::vector<uint64_t> HiddenTicks, GoneTicks;
    // Called as a window is hidden.
    std::function<void()> OnWindowHidden;

    void WindowHidden(THeadlessWindow* W);
    void WindowGone(THeadlessWindow* W);

private:
    struct TScripted {
        uint64_t At;
        uint64_t Order;
        TInputEvent Event;
        bool operator<(const TScripted& O) const { return At != O.At ? At < O.At : Order < O.Order; }
    };
    TShiftState ModifierState() const;

    uint64_t Now = 0;
    uint64_t NextOrder = 0;
    std::set<TScripted> Script;
    std::set<uint16_t> KeysDown;
    TShiftState Buttons = 0;
    bool CapsLock = false;
    THeadlessWindow* Newest = nullptr;
};
