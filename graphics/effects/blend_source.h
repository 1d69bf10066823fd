#pragma once
#include <cstdint>
#include "graphics/core/bitmap.h"
#include "graphics/effects/kept_area.h"
#include "graphics/kernels/cross_keep_kernels.h"
#include "graphics/kernels/effect_kernels.h"

// The picture that a blend (a fade in, a cross-fade, a blend to a percentage, a pattern
// dissolve) shows, whose every frame reads every pixel it shows: a part of a picture, read
// as it is at each frame. A dispatcher copies the part first only where the picture shares
// rows with what the blend writes.
class TBlendSource {
public:
    explicit TBlendSource(const TBitmapX& Picture) : TBlendSource(Picture, Picture.BoundsRect) {}
    // Part lies inside Picture and is not empty.
    TBlendSource(const TBitmapX& Picture, const TRect& Part) : Picture(Picture), Part(Part) {}

    int32_t Width() const { return Part.Right - Part.Left; }
    int32_t Height() const { return Part.Bottom - Part.Top; }
    // Row Row of the part from byte Offset on.
    const uint8_t* Row(int32_t Row, int32_t Offset) const {
        return Picture.Row(Part.Top + Row) + 3 * Part.Left + Offset;
    }

    const TBitmapX& Picture;
    const TRect Part;
};

// Count bytes at To of row Row of a frame crossing from the kept area toward Source by
// Fraction, from byte Offset of the area's row on; the first frame keeps the area's bytes
// as it crosses them.
inline void CrossRow(uint8_t* To, TKeptArea& Old, const TBlendSource& Source, int32_t Row, int32_t Offset,
                     int32_t Count, int32_t Fraction) {
    const uint8_t* toward = Source.Row(Row, Offset);
    if (Old.Keeping())
        CrossKeepBytes(To, Old.Place(Row, Offset), toward, Count, Fraction);
    else
        CrossBytes(To, Old.Row(Row, Offset, To, Count), toward, Count, Fraction);
}
