#include "graphics/effect_copy.h"

#include <algorithm>
#include <cstring>
#include <vector>

void CopyColumnMap(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, const TColumnMap& Map) {
    std::vector<std::pair<int32_t, int32_t>> offsets;
    offsets.reserve(Map.size());
    for (auto [s, d] : Map)
        if (s >= 0 && s < Source.PixWidth && X + d >= 0 && X + d < Target.PixWidth)
            offsets.emplace_back(3 * s, 3 * (X + d));
    const int32_t top = std::max(0, -Y), bottom = std::min(Source.PixHeight, Target.PixHeight - Y);
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* from = Source.Row(y);
        uint8_t* to = Target.Row(Y + y);
        for (auto [s, d] : offsets) std::memcpy(to + d, from + s, 3);
    }
}
