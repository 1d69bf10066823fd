/*
 * Copies chosen source columns onto a pixel surface at new x positions, row by row, either
 * outright or as a half-and-half average, then reports the changed rectangle. Each Map pair names
 * a source column and an offset from X. Pairs that fall outside the source or the clip are dropped
 * once, before any row is copied.
 */
#include "graphics/effect_copy.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

void CopyColumnMap(TPixelSurface& Dst, const TRect& Clip, int32_t X, int32_t Y, const TBitmapX& Src,
                   const TColumnMap& Map, int32_t Rows, bool Half) {
    const TRect c = Clipped(Clip, {0, 0, Dst.SurfaceWidth(), Dst.SurfaceHeight()});
    std::vector<std::pair<int32_t, int32_t>> offsets;
    offsets.reserve(Map.size());
    int32_t left = INT32_MAX, right = INT32_MIN;
    for (auto [s, d] : Map) {
        // The sum is taken in 64 bits, so a large offset cannot wrap before the clip test.
        const int64_t x = int64_t(X) + d;
        if (s < 0 || s >= Src.PixWidth || x < c.Left || x >= c.Right) continue;
        offsets.emplace_back(3 * s, 3 * int32_t(x));
        left = std::min(left, int32_t(x));
        right = std::max(right, int32_t(x) + 1);
    }
    // Rows start at the clip's top, relative to Y, and stop at the smallest of Rows, the source
    // height and the clip's bottom.
    const int64_t top = std::max<int64_t>(0, int64_t(c.Top) - Y);
    const int64_t bottom = std::min<int64_t>({Rows, Src.PixHeight, int64_t(c.Bottom) - Y});
    if (offsets.empty() || top >= bottom) return;
    for (int64_t y = top; y < bottom; ++y) {
        const uint8_t* from = Src.Row(int32_t(y));
        uint8_t* to = Dst.SurfaceRow(int32_t(Y + y));
        if (Half) {
            // Each byte is halved before adding, so the sum stays within 255; for example, 200 and
            // 101 give 100 + 50 = 150.
            for (auto [s, d] : offsets)
                for (int i = 0; i < 3; ++i) to[d + i] = uint8_t((from[s + i] >> 1) + (to[d + i] >> 1));
        } else {
            for (auto [s, d] : offsets) std::memcpy(to + d, from + s, 3);
        }
    }
    // The reported rectangle spans only the leftmost to rightmost columns written.
    Dst.SurfaceChanged({left, int32_t(Y + top), right, int32_t(Y + bottom)});
}
