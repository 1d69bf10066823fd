/*
 * Stores the window picture as 3-byte blue, green, red pixels with rows padded to 4 bytes, and
 * keeps the list of changed rectangles. Each change is clipped to the buffer, dropped if an
 * existing rectangle covers it, and replaces any rectangles it covers. At 32 entries the list
 * collapses into one bounding box. TakeDirty hands the list to the backend and empties it.
 */
#include "platform/core/front_buffer.h"
#include <algorithm>

namespace {
// Beyond this many separate rectangles one bounding box is cheaper to present.
constexpr size_t MaxDirtyRects = 32;

TRect Union(const TRect& A, const TRect& B) {
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

bool Contains(const TRect& Outer, const TRect& Inner) {
    return Outer.Left <= Inner.Left && Outer.Top <= Inner.Top && Outer.Right >= Inner.Right &&
           Outer.Bottom >= Inner.Bottom;
}
}

TFrontBuffer::TFrontBuffer(int32_t W, int32_t H)
    : Width(W), Height(H), RowBytes((W * 3 + 3) & ~3), Data(size_t(RowBytes) * size_t(H)) {}

uint8_t* TFrontBuffer::SurfaceRow(int32_t Y) {
    if (Y < 0 || Y >= Height) return nullptr;
    return Data.data() + size_t(Y) * size_t(RowBytes);
}

uint32_t TFrontBuffer::PixelAt(int32_t X, int32_t Y) const {
    if (X < 0 || Y < 0 || X >= Width || Y >= Height) return 0;
    const uint8_t* P = Data.data() + size_t(Y) * size_t(RowBytes) + size_t(X) * 3;
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16;
}

void TFrontBuffer::SurfaceChanged(const TRect& R) {
    // Clipped to the buffer first, so a rectangle hanging off the edge keeps only its visible part
    // and a fully outside one is ignored.
    TRect C{std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, Width), std::min(R.Bottom, Height)};
    if (C.Left >= C.Right || C.Top >= C.Bottom) return;
    for (const TRect& D : DirtyRects)
        if (Contains(D, C)) return;
    std::erase_if(DirtyRects, [&](const TRect& D) { return Contains(C, D); });
    // The new rectangle and every stored one merge into a single bounding box, which may also
    // cover unchanged pixels.
    if (DirtyRects.size() >= MaxDirtyRects) {
        TRect All = C;
        for (const TRect& D : DirtyRects) All = Union(All, D);
        DirtyRects.assign(1, All);
        return;
    }
    DirtyRects.push_back(C);
}

void TFrontBuffer::MarkAllDirty() {
    DirtyRects.assign(1, TRect{0, 0, Width, Height});
}

std::vector<TRect> TFrontBuffer::TakeDirty() {
    std::vector<TRect> Result;
    Result.swap(DirtyRects);
    return Result;
}
