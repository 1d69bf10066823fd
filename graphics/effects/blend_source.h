#pragma once
#include <cstdint>
#include <optional>
#include "graphics/core/bitmap.h"
#include "graphics/effects/kept_area.h"

// The picture that a blend (a fade in, a cross-fade, a blend to a percentage) shows, whose
// every frame reads every pixel it shows: a picture read as it is at each frame, or a part
// of one as it was when the effect began, as a dispatcher's copy of the part would hold it.
// The part is kept row by row as the first frame reads it, so that the copy costs no pass
// of its own; a frame that does not reach the whole area keeps the rest with Row before
// FrameDone, as for TKeptArea.
class TBlendSource {
public:
    explicit TBlendSource(const TBitmapX& Picture)
        : Picture(Picture), Part{0, 0, Picture.PixWidth, Picture.PixHeight} {}
    // Part lies inside Picture and is not empty.
    TBlendSource(const TBitmapX& Picture, const TRect& Part)
        : Picture(Picture), Part(Part), Copy(std::in_place, Width(), Height(), [&](TBitmapX& Kept) {
              Kept.BlitCopy(0, 0, Part, Picture, false);
          }) {}

    int32_t Width() const { return Part.Right - Part.Left; }
    int32_t Height() const { return Part.Bottom - Part.Top; }

    // Count bytes of row Row from byte Offset on.
    const uint8_t* Row(int32_t Row, int32_t Offset, int32_t Count) {
        const uint8_t* At = Picture.Row(Part.Top + Row) + 3 * Part.Left + Offset;
        return Copy ? Copy->Row(Row, Offset, At, Count) : At;
    }
    void FrameDone() {
        if (Copy) Copy->FrameDone();
    }
    // Whether the part is still kept as frames read it.
    bool Keeping() const { return Copy && Copy->Keeping(); }

    // The kept part, for puts of the picture whole (kept at once where the first frame is
    // not done); null for a picture read as it is.
    TBitmapX* Kept() {
        if (!Copy) return nullptr;
        if (Copy->Keeping()) {
            for (int32_t y = 0; y < Height(); ++y) Row(y, 0, 3 * Width());
            Copy->FrameDone();
        }
        return &Copy->Whole();
    }

private:
    const TBitmapX& Picture;
    TRect Part;
    std::optional<TKeptArea> Copy;
};
