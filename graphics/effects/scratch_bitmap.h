#pragma once
#include <cstdint>
#include <memory>
#include "graphics/core/bitmap.h"

// A work picture of the effects, lent from a few kept between uses, so that a frame does
// not allocate and clear a screen's worth of memory. Its pixels are what the last user
// left; it goes back when the lease ends. Nested leases get pictures of their own.
class TScratchBitmap {
public:
    TScratchBitmap(int32_t Width, int32_t Height);
    ~TScratchBitmap();
    TScratchBitmap(TScratchBitmap&&) = default;
    TScratchBitmap& operator=(TScratchBitmap&&) = delete;

    TBitmapX& operator*() const { return *Bitmap; }
    TBitmapX* operator->() const { return Bitmap.get(); }

private:
    std::unique_ptr<TBitmapX> Bitmap;
};
