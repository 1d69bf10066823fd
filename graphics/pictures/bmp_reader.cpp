/*
 * Decodes a BMP, with or without its 14-byte file header, into the three-byte pixel rows of a
 * TBitmapX. TBmpCursor checks each header read against the end of the data. ReadBmp reads either
 * the 12-byte core header or an info header of 40 to 124 bytes, checks the size, bit depth,
 * compression and channel masks, then finds the palette and the pixel start and converts each row.
 * Every check that can fail throws EGraphicError through Broken before SetSize runs, so a refused
 * file leaves Into untouched.
 */
#include <cstring>
#include "graphics/pictures/picture_error.h"
#include "graphics/pictures/picture_readers.h"

namespace {

[[noreturn]] void Broken(const char* What) { throw EGraphicError(std::string("ビットマップ画像が不正です: ") + What); }

// Little-endian reads, each checked against the end of the data.
struct TBmpCursor {
    std::span<const uint8_t> Data;
    const uint8_t* At(size_t Offset, size_t Length) const {
        // The check subtracts instead of adding Offset and Length, so it cannot overflow; with 10
        // bytes of data, offset 8 and length 4 fail because only 2 bytes remain.
        if (Offset > Data.size() || Data.size() - Offset < Length) Broken("データが短すぎます");
        return Data.data() + Offset;
    }
    uint32_t U16(size_t Offset) const {
        const uint8_t* P = At(Offset, 2);
        return uint32_t(P[0]) | uint32_t(P[1]) << 8;
    }
    uint32_t U32(size_t Offset) const {
        const uint8_t* P = At(Offset, 4);
        return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
    }
};

constexpr uint32_t BiRgb = 0, BiBitfields = 3;

}  // namespace

void ReadBmp(std::span<const uint8_t> Data, TBitmapX& Into, bool FileHeader) {
    const TBmpCursor C{Data};
    size_t Info = 0;
    uint64_t PixelOffset = 0;
    if (FileHeader) {
        if (C.U16(0) != 0x4D42) Broken("\"BM\" で始まっていません");
        PixelOffset = C.U32(10);
        Info = 14;
    }
    const uint32_t InfoSize = C.U32(Info);
    int64_t Width, Height;
    uint32_t Bits, Compression = BiRgb, Colours = 0;
    size_t PaletteEntry = 4;
    if (InfoSize == 12) {
        Width = C.U16(Info + 4);
        // The core header's height is a signed 16-bit value, and a negative height marks rows
        // stored top first.
        Height = static_cast<int16_t>(C.U16(Info + 6));
        Bits = C.U16(Info + 10);
        PaletteEntry = 3;
    } else if (InfoSize >= 40 && InfoSize <= 124) {
        Width = static_cast<int32_t>(C.U32(Info + 4));
        Height = static_cast<int32_t>(C.U32(Info + 8));
        Bits = C.U16(Info + 14);
        Compression = C.U32(Info + 16);
        Colours = C.U32(Info + 32);
    } else {
        Broken("情報ヘッダーの大きさが不明です");
    }
    const bool TopDown = Height < 0;
    if (TopDown) Height = -Height;
    if (Width <= 0 || Height <= 0) Broken("大きさが不正です");
    if (!PictureSizeAllowed(Width, Height)) Broken("大きすぎます");
    if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 24 && Bits != 32) Broken("色数に対応していません");
    // Channel shifts of a 32-bit pixel: blue, green, red in the low three bytes, or as the masks say.
    uint32_t Shift[3] = {0, 8, 16};
    size_t Palette = Info + InfoSize;
    if (Compression == BiBitfields && Bits == 32) {
        // Masks sit inside headers of 52 bytes or more; otherwise three mask words follow a
        // 40-byte header and push the palette 12 bytes further on.
        const size_t Masks = InfoSize >= 52 ? Info + 40 : Palette;
        if (InfoSize < 52) Palette += 12;
        for (int k = 0; k < 3; ++k) {
            // The file gives the red mask first, so blue (k 0) reads the third word and red (k 2)
            // the first.
            const uint32_t M = C.U32(Masks + 4 * (2 - k));
            int s = 0;
            while (s < 32 && !((M >> s) & 1)) ++s;
            // The mask must be eight adjacent set bits: 0x00FF0000 gives s 16, 0x0000FFFF is
            // refused, and a zero mask ends with s 32 and is refused before any shift by 32.
            if (s > 24 || (M >> s) != 0xFF) Broken("色マスクに対応していません");
            Shift[k] = uint32_t(s);
        }
    } else if (Compression != BiRgb) {
        Broken("圧縮形式に対応していません");
    }
    // A zero or too-large colour count means the full table, so an 8-bit file with Colours 0 has
    // 256 entries.
    const uint32_t PaletteSize = Bits <= 8 ? (Colours == 0 || Colours > (1u << Bits) ? 1u << Bits : Colours) : 0;
    const uint8_t* Pal = PaletteSize ? C.At(Palette, PaletteSize * PaletteEntry) : nullptr;
    // Without a file header, the pixels start right after the palette.
    if (!FileHeader) PixelOffset = Palette + uint64_t(PaletteSize) * PaletteEntry;
    // Each row is rounded up to whole 4-byte words; 5 pixels at 24 bits are 120 bits, which gives
    // 4 words, 16 bytes.
    const uint64_t Stride = ((uint64_t(Width) * Bits + 31) / 32) * 4;
    // The last row need not carry its padding.
    const uint64_t Need = Stride * uint64_t(Height - 1) + (uint64_t(Width) * Bits + 7) / 8;
    if (PixelOffset > Data.size() || Data.size() - PixelOffset < Need) Broken("画素データが短すぎます");
    Into.SetSize(int32_t(Width), int32_t(Height));
    for (int64_t Row = 0; Row < Height; ++Row) {
        const uint8_t* S = Data.data() + PixelOffset + Stride * uint64_t(Row);
        // Bottom-up files fill the last picture row first.
        uint8_t* D = Into.Rows[TopDown ? Row : Height - 1 - Row];
        for (int64_t x = 0; x < Width; ++x, D += 3) {
            if (Bits == 24) {
                std::memcpy(D, S + 3 * x, 3);
            } else if (Bits == 32) {
                const uint8_t* P = S + 4 * x;
                const uint32_t V = uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
                for (int k = 0; k < 3; ++k) D[k] = uint8_t(V >> Shift[k]);
            } else {
                const uint64_t Bit = uint64_t(x) * Bits;
                // Pixels are packed from the high bits of each byte; at 4 bits, x 3 starts at bit
                // 12, so it reads byte 1 shifted by 0, its low nibble.
                const uint32_t Index = (S[Bit / 8] >> (8 - Bits - Bit % 8)) & ((1u << Bits) - 1);
                // Indexes past a short palette take its first colour.
                std::memcpy(D, Pal + (Index < PaletteSize ? Index : 0) * PaletteEntry, 3);
            }
        }
    }
}
