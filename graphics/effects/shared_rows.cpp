#include "graphics/effects/shared_rows.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

struct TSpan {
    const uint8_t* Low = nullptr;
    const uint8_t* High = nullptr;  // one past the last byte
};

// The bytes from the lowest row's first to the highest row's last.
TSpan SpanOf(TPixelSurface& S) {
    TSpan span;
    const auto bytes = size_t(3) * size_t(std::max(S.SurfaceWidth(), 0));
    for (int32_t y = 0; y < S.SurfaceHeight() && bytes > 0; ++y) {
        const uint8_t* row = S.SurfaceRow(y);
        if (!row) continue;
        if (!span.Low || std::less<>()(row, span.Low)) span.Low = row;
        if (!span.High || std::less<>()(span.High, row + bytes)) span.High = row + bytes;
    }
    return span;
}

}  // namespace

bool RowsOverlap(TPixelSurface& A, TPixelSurface& B) {
    if (&A == &B) return true;
    const TSpan a = SpanOf(A), b = SpanOf(B);
    return a.Low && b.Low && std::less<>()(a.Low, b.High) && std::less<>()(b.Low, a.High);
}
