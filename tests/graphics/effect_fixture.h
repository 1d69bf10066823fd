#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/effect_skip.h"
#include "base/flags.h"
#include "base/poll_keys.h"
#include "base/startup.h"
#include "base/timers.h"
#include "graphics/core/bitmap.h"
#include "graphics/core/control.h"
#include "platform/core/application.h"
#include "platform/core/keys.h"
#include "platform/core/window.h"
#include "platform/headless/headless_session.h"

// The base library on the headless backend with its virtual clock, and a window whose
// key handlers poll the keys the way the game's main form does.
class EffectTest : public ::testing::Test {
protected:
    EffectTest() {
        BaseStartUp();
        Window = Backend.CreateWindow("effects", 640, 480);
        Window->OnKeyDown = [](uint16_t, TShiftState) { PollKeys(false); };
        Window->OnKeyUp = [](uint16_t, TShiftState) { PollKeys(false); };
    }
    ~EffectTest() override {
        Window.reset();
        BaseShutDown();
    }

    uint64_t Now() { return Backend.Milliseconds(); }
    // Return held from tick At on.
    void HoldReturn(uint64_t At = 0) { Backend.ScriptKey(At, VK_RETURN, true); }
    bool Flag(int32_t F) const { return FlagBoard->Get(F); }

    THeadlessSession Session;
    THeadlessPlatform& Backend = Session.Backend;
    std::unique_ptr<TWindow> Window;
};

// A picture whose pixels differ from their neighbours and are never the colour key.
inline std::unique_ptr<TBitmapX> Pattern(int32_t W, int32_t H, int32_t Seed = 0) {
    auto B = TBitmapX::CreateBlank(W, H, 0, false);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            uint8_t* p = B->PixelAddress(x, y);
            p[0] = uint8_t(x * 7 + y * 3 + Seed);
            p[1] = uint8_t(1 + (x * 5 + y * 11 + Seed) % 254);
            p[2] = uint8_t(x + y * 13 + 2 * Seed);
        }
    return B;
}

// A Pattern with the colour key scattered through it (one pixel in seven): a sprite, which
// the opaque effects copy key and all and the keyed ones draw over the background.
inline std::unique_ptr<TBitmapX> Sprite(int32_t W, int32_t H, int32_t Seed = 0) {
    auto B = Pattern(W, H, Seed);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            if ((x + 2 * y) % 7 == 3) {
                uint8_t* p = B->PixelAddress(x, y);
                p[0] = 255;
                p[1] = 0;
                p[2] = 255;
            }
    return B;
}

inline std::unique_ptr<TBitmapX> Filled(int32_t W, int32_t H, uint8_t Value) {
    auto B = TBitmapX::CreateBlank(W, H, 0, false);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t i = 0; i < 3 * W; ++i) B->Row(y)[i] = Value;
    return B;
}

// Pixels of the W x H area of Surface at (X, Y) that differ from Picture.
inline int32_t Mismatches(TPixelSurface& Surface, int32_t X, int32_t Y, TBitmapX& Picture) {
    int32_t bad = 0;
    for (int32_t y = 0; y < Picture.PixHeight; ++y)
        for (int32_t x = 0; x < Picture.PixWidth; ++x) {
            const uint8_t* a = Surface.SurfaceRow(Y + y) + 3 * (X + x);
            const uint8_t* b = Picture.PixelAddress(x, y);
            bad += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
    return bad;
}

// Pixels of the area at (X, Y) that differ from Picture drawn colour-keyed over a
// background whose bytes are all Back.
inline int32_t KeyedMismatches(TPixelSurface& Surface, int32_t X, int32_t Y, TBitmapX& Picture, uint8_t Back) {
    int32_t bad = 0;
    for (int32_t y = 0; y < Picture.PixHeight; ++y)
        for (int32_t x = 0; x < Picture.PixWidth; ++x) {
            const uint8_t* a = Surface.SurfaceRow(Y + y) + 3 * (X + x);
            const uint8_t* b = Picture.PixelAddress(x, y);
            const bool key = b[0] == 255 && b[1] == 0 && b[2] == 255;
            for (int i = 0; i < 3; ++i) bad += a[i] != (key ? Back : b[i]);
        }
    return bad;
}

// Pixels of the surface that are not the colour (blue, green, red all Value).
inline int32_t NotValue(TPixelSurface& Surface, const TRect& R, uint8_t Value) {
    int32_t bad = 0;
    for (int32_t y = R.Top; y < R.Bottom; ++y)
        for (int32_t i = 3 * R.Left; i < 3 * R.Right; ++i) bad += Surface.SurfaceRow(y)[i] != Value;
    return bad;
}

// A control that records the tick of each repaint and, when watching, one byte of the
// watched picture at that moment.
struct TRecordingControl : TControl {
    explicit TRecordingControl(THeadlessPlatform& Clock, TPixelSurface* Watch = nullptr) : Clock(Clock), Watch(Watch) {}
    void Repaint() override {
        Times.push_back(Clock.Milliseconds());
        if (Watch) Bytes.push_back(Watch->SurfaceRow(0)[0]);
    }
    size_t Count() const { return Times.size(); }

    THeadlessPlatform& Clock;
    TPixelSurface* Watch;
    std::vector<uint64_t> Times;
    std::vector<int> Bytes;
};

// The picture's pixel bytes, row by row.
inline std::vector<uint8_t> Bytes(TBitmapX& B) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < B.PixHeight; ++y) out.insert(out.end(), B.Row(y), B.Row(y) + 3 * B.PixWidth);
    return out;
}

// A control that keeps the target's pixels at each repaint.
struct TFrameControl : TControl {
    explicit TFrameControl(TBitmapX& Target) : Target(Target) {}
    void Repaint() override { Frames.push_back(Bytes(Target)); }
    TBitmapX& Target;
    std::vector<std::vector<uint8_t>> Frames;
};
