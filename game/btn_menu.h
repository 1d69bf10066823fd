#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "graphics/core/bitmap.h"
#include "graphics/core/color.h"
#include "graphics/core/control.h"
#include "platform/core/geometry.h"

class TSAF;

// Messages a timed menu without a time bar gives its control.
enum : uint32_t { WM_MENUTICK = 0xC98, WM_MENUSTART = 0xC99, WM_MENUEND = 0xC9A };

constexpr int32_t MaxMenuItems = 48;

// The control a menu runs on: repainted after changes, its cursor set, and the
// receiver of the menu's messages.
class TMenuControl : public TControl {
public:
    virtual void SetCursor(int32_t Cursor) = 0;
    virtual void SendMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) = 0;
    virtual void PostMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) = 0;
};

// A menu of rectangles on a picture already on screen.
struct TBtnMenu {
    // 0 a picture file BackName, 2 the archive entry BackName, 3 BackBitmap; else none.
    int32_t BackKind = 2;
    const TSAF* Archive = nullptr;
    std::string BackName;
    const TBitmapX* BackBitmap = nullptr;
    uint8_t LastItem = 0;
    std::array<bool, MaxMenuItems> ItemEnabled{};
    std::array<bool, MaxMenuItems> ItemDimmed{};
    // Relative to the menu's origin; Right and Bottom exclusive.
    std::array<TRect, MaxMenuItems> ItemRects{};
    std::array<int32_t, MaxMenuItems> ItemResults{};
    std::array<bool, MaxMenuItems> ItemBlink{};
    bool CancelAllowed = false;
    bool OutsideClick = false;
    bool HoverFrame = false;
    bool HoverLighten = false;
    TColor FrameColor = 0;
    int32_t BlinkCount = 0;
    int32_t ChosenDelay = 0;
    bool RedrawChosen = false;
    bool Shadow = false;
    // Milliseconds until the menu ends by itself; 0 or less: never.
    int32_t Timeout = 0;
    bool Silent = false;
    int16_t IdleCursor = 0;
    bool ShowTimeBar = false;
    int32_t TickInterval = 0;
    TRect TimeBarRect{};
    TColor TimeBarBackColor = 0;
    TColor TimeBarColor = 0;
};

// Results besides the items' own.
enum : int32_t { mrCancel = -1, mrTimeout = -2, mrOutside = -3 };

// Runs Menu with its origin at (X, Y) of Target (shown by Control at the same place)
// until an item is chosen, the menu is cancelled, times out or is clicked outside.
// The menu is taken by value: changes to the caller's record count from the next call.
int32_t ExecBtnMenu(TBitmapX& Target, int32_t X, int32_t Y, TBtnMenu Menu, TMenuControl& Control,
                    int32_t StartIndex, bool KeysAllowed);
