#pragma once
#include <cstdint>
#include <cstring>
#include "base/effect_skip.h"
#include "graphics/effects/scratch_bitmap.h"

// The pixels of an effect's W x H area as they were before its first frame, for frames
// worked out from them. Each row is kept as the first frame reaches it, so that keeping
// costs no pass of its own; a frame that does not reach the whole area (through a clip
// region that may grow later) keeps the rest with Row before FrameDone.
class TKeptArea {
public:
    TKeptArea(int32_t W, int32_t H) : Picture(W, H) {}
    // Where the message loop may run before the first frame (the skip test runs it while
    // the skip window is open), the area is kept at once by KeepNow(picture).
    template <class KeepFn>
    TKeptArea(int32_t W, int32_t H, KeepFn KeepNow) : Picture(W, H) {
        if (!EffectSkipEnabled()) return;
        KeepNow(*Picture);
        Kept = true;
    }

    // Count bytes of kept row Row from byte Offset on; Current holds them until the first
    // frame is done.
    uint8_t* Row(int32_t Row, int32_t Offset, const uint8_t* Current, int32_t Count) {
        uint8_t* kept = Picture->Row(Row) + Offset;
        if (!Kept) std::memcpy(kept, Current, size_t(Count));
        return kept;
    }
    // Where kept row Row lies from byte Offset on, for a loop that keeps the bytes itself
    // while Keeping.
    uint8_t* Place(int32_t Row, int32_t Offset) { return Picture->Row(Row) + Offset; }
    // Whether Row still keeps what it is given: until the first frame is done.
    bool Keeping() const { return !Kept; }
    void FrameDone() { Kept = true; }
    // The kept pixels: the whole area once the first frame is done.
    TBitmapX& Whole() const { return *Picture; }

private:
    TScratchBitmap Picture;
    bool Kept = false;
};
