#pragma once
#include <cstdint>
#include <vector>
#include "platform/core/surface.h"

// The window's retained client-area picture. Every write reports its rectangle,
// and the backend presents the rectangles touched since the last presentation.
class TFrontBuffer : public TPixelSurface {
public:
    TFrontBuffer(int32_t Width, int32_t Height);

    int32_t SurfaceWidth() const override { return Width; }
    int32_t SurfaceHeight() const override { return Height; }
    uint8_t* SurfaceRow(int32_t Y) override;
    void SurfaceChanged(const TRect& R) override;

    const uint8_t* Pixels() const { return Data.data(); }
    uint8_t* Pixels() { return Data.data(); }
    int32_t Stride() const { return RowBytes; }
    // Blue, green, red of one pixel; zero outside.
    uint32_t PixelAt(int32_t X, int32_t Y) const;

    void MarkAllDirty();
    bool Dirty() const { return !DirtyRects.empty(); }
    // The rectangles to present, clipped to the buffer; clears the list.
    std::vector<TRect> TakeDirty();

private:
    int32_t Width, Height, RowBytes;
    std::vector<uint8_t> Data;
    std::vector<TRect> DirtyRects;
};
