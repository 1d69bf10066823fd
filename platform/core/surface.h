#pragma once
#include <cstdint>
#include "platform/core/geometry.h"

// A surface of 24-bit pixels in blue, green, red order, rows padded to 4 bytes.
// Off-screen bitmaps and the window's retained front buffer share this shape,
// so one canvas draws on either.
class TPixelSurface {
public:
    virtual ~TPixelSurface() = default;
    virtual int32_t SurfaceWidth() const = 0;
    virtual int32_t SurfaceHeight() const = 0;
    // Row Y counted from the top; null when Y is outside the surface.
    virtual uint8_t* SurfaceRow(int32_t Y) = 0;
    // Called after pixels inside R were written; the front buffer presents them.
    virtual void SurfaceChanged(const TRect& R) {}
};
