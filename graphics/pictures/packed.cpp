/*
 * Decodes the packed format into a TBitmapX's rows and optional alpha plane. DecodePacked reads
 * the header and refuses oversized pictures or pixel data that falls outside the file. It then
 * decodes rows from the bottom row up, choosing by each row's method byte between raw bytes, a
 * masked delta against the row below, three channel run lists, or a copy of the row below.
 * DecodeRuns serves both the channel runs and the alpha block. Faults are printed on stderr
 * instead of thrown: rows from the fault upward are zeroed, and any alpha fault drops the whole
 * plane.
 */
#include "graphics/pictures/packed.h"
#include <cstdio>
#include <cstring>
#include "graphics/core/bitmap.h"
#include "graphics/pictures/picture_error.h"

namespace {

uint32_t ReadU32(const uint8_t* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24; }

TPackedImageHeader ReadHeader(const uint8_t* P) {
    TPackedImageHeader H;
    std::memcpy(H.Magic, P, 4);
    H.AlphaOffset = ReadU32(P + 4);
    H.AlphaPackedSize = ReadU32(P + 8);
    H.PixelOffset = ReadU32(P + 12);
    H.Reserved = ReadU32(P + 16);
    H.Width = static_cast<int32_t>(ReadU32(P + 20));
    H.Height = static_cast<int32_t>(ReadU32(P + 24));
    H.MaskLength = static_cast<int32_t>(ReadU32(P + 28));
    return H;
}

// Damaged data is told on stderr; the picture keeps what could be decoded.
void Damaged(const char* What) { std::fprintf(stderr, "パック画像が壊れています: %s\n", What); }

// One masked-delta row: bit 1 takes the next data byte, bit 0 keeps the byte of the row below.
bool DecodeMasked(const uint8_t*& P, const uint8_t* End, int32_t MaskLength, uint8_t* Row, const uint8_t* Below,
                  int32_t RowBytes) {
    // The whole mask must be present before any data byte is read.
    if (End - P < MaskLength) return false;
    const uint8_t* Mask = P;
    const uint8_t* Data = P + MaskLength;
    int32_t i = 0;
    // Eight row bytes a mask byte; all zeros or all ones move them as a block.
    for (; i + 8 <= RowBytes; i += 8) {
        // Mask byte i/8 covers row bytes i to i+7, with its most significant bit first.
        const uint8_t M = Mask[i >> 3];
        if (M == 0) {
            std::memcpy(Row + i, Below + i, 8);
        } else if (M == 0xFF) {
            if (End - Data < 8) return false;
            std::memcpy(Row + i, Data, 8);
            Data += 8;
        } else {
            for (int b = 0; b < 8; ++b) {
                if (M & (0x80 >> b)) {
                    if (Data == End) return false;
                    Row[i + b] = *Data++;
                } else {
                    Row[i + b] = Below[i + b];
                }
            }
        }
    }
    // A tail of fewer than eight bytes reads its bits one at a time; with 12 row bytes, bytes 8 to
    // 11 use bits 0x80 to 0x10 of mask byte 1.
    for (; i < RowBytes; ++i) {
        if (Mask[i >> 3] & (0x80 >> (i & 7))) {
            if (Data == End) return false;
            Row[i] = *Data++;
        } else {
            Row[i] = Below[i];
        }
    }
    // P moves past only the data bytes that were taken, after the mask of fixed length MaskLength.
    P = Data;
    return true;
}

}  // namespace

bool PackedHasAlphaMagic(const uint8_t Magic[4]) {
    return std::memcmp(Magic, "RKA1", 4) == 0 || std::memcmp(Magic, "WJA1", 4) == 0;
}

// A pair n,v with n above 0 repeats v n times; 0,v copies v literal bytes; 0,0 ends the list. For
// example, 3,7,0,2,a,b,0,0 with Count 5 gives 7,7,7,a,b.
bool DecodeRuns(const uint8_t*& P, const uint8_t* End, uint8_t* Dest, int32_t Count, int32_t Stride) {
    int32_t Done = 0;
    while (true) {
        if (End - P < 2) return false;
        const uint8_t n = P[0], v = P[1];
        P += 2;
        if (n > 0) {
            // Compared against Count - Done, so a run that would overshoot is refused before
            // anything is written.
            if (n > Count - Done) return false;
            if (Stride == 1) {
                std::memset(Dest, v, n);
                Dest += n;
            } else {
                for (int k = 0; k < n; ++k, Dest += Stride) *Dest = v;
            }
            Done += n;
        } else if (v > 0) {
            if (v > Count - Done || End - P < v) return false;
            if (Stride == 1) {
                std::memcpy(Dest, P, v);
                Dest += v;
                P += v;
            } else {
                for (int k = 0; k < v; ++k, Dest += Stride) *Dest = *P++;
            }
            Done += v;
        } else {
            return Done == Count;
        }
    }
}

void TBitmapX::DecodePacked(std::span<const uint8_t> Data) {
    if (Data.size() < size_t(PackedHeaderSize)) {
        Damaged("ヘッダーが短すぎます");
        SetSize(0, 0);
        return;
    }
    const TPackedImageHeader H = ReadHeader(Data.data());
    // A zero or negative size gives an empty picture without any report.
    if (H.Width <= 0 || H.Height <= 0) {
        SetSize(0, 0);
        return;
    }
    // Every stored row takes at least its method byte.
    const char* Refused = !PictureSizeAllowed(H.Width, H.Height) ? "大きすぎます"
                          : H.PixelOffset >= Data.size()          ? "画素データの位置がファイルの外です"
                          : Data.size() - H.PixelOffset < size_t(H.Height) ? "画素データが短すぎます"
                                                                           : nullptr;
    if (Refused) {
        Damaged(Refused);
        SetSize(0, 0);
        return;
    }
    const int32_t RowBytes = H.Width * 3;
    SetSize(H.Width, H.Height);
    const uint8_t* P = Data.data() + H.PixelOffset;
    const uint8_t* End = Data.data() + Data.size();
    const char* Fault = nullptr;
    // y lives outside the loop so that after a fault it still names the row that failed.
    int32_t y = H.Height - 1;
    for (; y >= 0; --y) {
        uint8_t* Row = Rows[y];
        // The bottom row is decoded first and has no row below it, so any method that refers back
        // is refused there.
        const uint8_t* Below = y + 1 < H.Height ? Rows[y + 1] : nullptr;
        if (P == End) {
            Fault = "画素データが途中で終わっています";
            break;
        }
        const uint8_t Method = *P++;
        switch (Method) {
            case pkRaw:
                if (End - P < RowBytes) Fault = "画素データが途中で終わっています";
                else {
                    std::memcpy(Row, P, size_t(RowBytes));
                    P += RowBytes;
                }
                break;
            case pkMaskedDelta:
                // The mask needs one bit for each row byte; a width of 10 is 30 bytes and needs 4
                // mask bytes.
                if (!Below) Fault = "最初の行が前の行を参照しています";
                else if (H.MaskLength < (RowBytes + 7) / 8) Fault = "マスクが短すぎます";
                else if (!DecodeMasked(P, End, H.MaskLength, Row, Below, RowBytes)) Fault = "差分行が途中で終わっています";
                break;
            case pkChannelRuns:
                // Channel c fills bytes c, c+3 and so on across Width pixels, so each channel is a
                // separate list; the loop stops at the first bad list.
                for (int c = 0; c < 3 && !Fault; ++c)
                    if (!DecodeRuns(P, End, Row + c, H.Width, 3)) Fault = "ランの並びが不正です";
                break;
            // This case covers pkRepeat and any unknown method byte.
            default:
                if (!Below) Fault = "最初の行が前の行を参照しています";
                else std::memcpy(Row, Below, size_t(RowBytes));
                break;
        }
        if (Fault) break;
    }
    if (Fault) {
        // The rows from the damaged one up stay black.
        Damaged(Fault);
        // The fill starts at y, so the failed row, which may be partly written, is cleared as
        // well.
        for (int32_t k = y; k >= 0; --k) std::memset(Rows[k], 0, size_t(RowBytes));
    }
    // Any earlier alpha plane is freed first, so it never outlives a new decode.
    FreeAlpha();
    if (!PackedHasAlphaMagic(H.Magic)) return;
    // A missing, short or damaged alpha block leaves the picture without alpha.
    if (H.AlphaOffset > Data.size() || Data.size() - H.AlphaOffset < 4) return;
    // The block's count must equal the picture's pixel count.
    if (ReadU32(Data.data() + H.AlphaOffset) != uint64_t(H.Width) * uint64_t(H.Height)) return;
    const size_t Start = size_t(H.AlphaOffset) + 4;
    if (Data.size() - Start < H.AlphaPackedSize) return;
    AllocAlpha();
    const uint8_t* A = Data.data() + Start;
    const uint8_t* AEnd = A + H.AlphaPackedSize;
    // Each alpha row is its own run list ending in 0,0, and A carries on from one row to the next.
    for (int32_t y = 0; y < H.Height; ++y)
        if (!DecodeRuns(A, AEnd, AlphaPlane.data() + size_t(y) * H.Width, H.Width, 1)) {
            // One bad row drops the whole plane instead of keeping part of it.
            FreeAlpha();
            return;
        }
}
