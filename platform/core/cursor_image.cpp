/*
 * Decodes the first image of a cursor file into top-down ARGB pixels, checking every offset
 * against the bytes given before reading from them. The directory entry supplies the hot spot and
 * the size and offset of a bitmap. That bitmap holds an info header, an optional palette, the
 * colour (XOR) rows and then the 1-bit AND mask rows, both stored bottom-up and padded to 4 bytes.
 * Any inconsistency returns nullopt, with the reason written to Error when it is given.
 */
#include "platform/core/cursor_image.h"

namespace {

// Little-endian reads with no range check of their own; every caller has first checked that At
// plus the field width fits.
uint32_t U16(std::span<const uint8_t> B, size_t At) { return uint32_t(B[At]) | uint32_t(B[At + 1]) << 8; }
uint32_t U32(std::span<const uint8_t> B, size_t At) { return U16(B, At) | U16(B, At + 2) << 16; }

std::optional<TCursorImage> Refuse(std::string* Error, const char* Why) {
    if (Error) *Error = Why;
    return std::nullopt;
}

// Byte sizes of the directory header, one directory entry and the bitmap info header; MaxSide caps
// both width and height.
constexpr size_t DirHeader = 6, DirEntry = 16, InfoHeader = 40;
constexpr int32_t MaxSide = 256;

}

std::optional<TCursorImage> DecodeCursor(std::span<const uint8_t> B, std::string* Error) {
    if (B.size() < DirHeader + DirEntry) return Refuse(Error, "cursor file too short");
    // The reserved word must be 0, the type 2, and the image count nonzero.
    if (U16(B, 0) != 0 || U16(B, 2) != 2 || U16(B, 4) == 0) return Refuse(Error, "not a cursor file");
    const uint32_t HotX = U16(B, DirHeader + 4), HotY = U16(B, DirHeader + 6);
    const uint64_t Size = U32(B, DirHeader + 8), Offset = U32(B, DirHeader + 12);
    // Comparing Size with B.size() - Offset, rather than adding the two, cannot overflow.
    if (Offset > B.size() || Size > B.size() - Offset) return Refuse(Error, "cursor image outside the file");
    const std::span<const uint8_t> Img = B.subspan(size_t(Offset), size_t(Size));
    if (Img.size() < InfoHeader || U32(Img, 0) < InfoHeader) return Refuse(Error, "cursor image header too short");
    // The stored height covers both the colour rows and the mask rows, so it must be even and is
    // halved: 64 means a 32-pixel-high image.
    const int32_t W = int32_t(U32(Img, 4)), DoubleH = int32_t(U32(Img, 8));
    const uint32_t Bits = U16(Img, 14), Compression = U32(Img, 16), Used = U32(Img, 32);
    if (Compression != 0) return Refuse(Error, "compressed cursor images are not read");
    if (W <= 0 || W > MaxSide || DoubleH <= 0 || DoubleH % 2 != 0 || DoubleH / 2 > MaxSide)
        return Refuse(Error, "cursor size out of range");
    if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 24 && Bits != 32) return Refuse(Error, "cursor depth not read");
    const int32_t H = DoubleH / 2;
    if (HotX >= uint32_t(W) || HotY >= uint32_t(H)) return Refuse(Error, "cursor hot spot outside the image");

    // A Used count of zero means the full palette of 1 << Bits entries.
    if (Bits <= 8 && Used > (1u << Bits)) return Refuse(Error, "cursor palette too large");
    const size_t Colours = Bits <= 8 ? (Used ? size_t(Used) : size_t(1) << Bits) : 0;
    // The palette starts right after the info header, whose first field holds its own length.
    const size_t PaletteAt = U32(Img, 0);
    const size_t XorAt = PaletteAt + Colours * 4;
    // Rows are rounded up to whole 32-bit words: W 32 at 4 bits gives (128 + 31) / 32 * 4 = 16
    // bytes, and the mask row gives 4 bytes.
    const size_t XorRow = (size_t(W) * Bits + 31) / 32 * 4, AndRow = (size_t(W) + 31) / 32 * 4;
    const size_t AndAt = XorAt + XorRow * size_t(H);
    if (PaletteAt > Img.size() || AndAt + AndRow * size_t(H) > Img.size()) return Refuse(Error, "cursor bitmap truncated");

    // 32-bit images carry their own alpha; when every alpha byte is 0 the AND mask counts.
    bool OwnAlpha = false;
    // Any nonzero alpha byte switches to the image's own alpha; otherwise the AND mask decides
    // transparency.
    if (Bits == 32)
        for (size_t I = 0; I < XorRow * size_t(H); I += 4) OwnAlpha = OwnAlpha || Img[XorAt + I + 3] != 0;

    TCursorImage C;
    C.Width = W;
    C.Height = H;
    C.HotX = int32_t(HotX);
    C.HotY = int32_t(HotY);
    C.Pixels.resize(size_t(W) * size_t(H));
    for (int32_t Y = 0; Y < H; ++Y) {
        const size_t Row = size_t(H - 1 - Y);  // stored bottom-up
        const uint8_t* X0 = Img.data() + XorAt + Row * XorRow;
        const uint8_t* A0 = Img.data() + AndAt + Row * AndRow;
        for (int32_t X = 0; X < W; ++X) {
            const uint8_t* P;
            if (Bits >= 24) {
                P = X0 + size_t(X) * (Bits / 8);
            } else {
                const size_t Bit = size_t(X) * Bits;
                // Pixels pack from the high bits down: at 4 bits, X 3 gives Bit 12, so byte 1
                // shifted by 8 - 4 - 4 = 0, which is the low nibble.
                const uint32_t Index = (X0[Bit / 8] >> (8 - Bits - Bit % 8)) & ((1u << Bits) - 1);
                // An index beyond a short palette aborts the whole decode, even partway through.
                if (Index >= Colours) return Refuse(Error, "cursor colour index outside the palette");
                P = Img.data() + PaletteAt + size_t(Index) * 4;
            }
            // Palette entries and 24/32-bit pixels are both stored blue, green, red.
            const uint32_t Rgb = uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0];
            // A set AND bit, read from the high bit down, marks the pixel as transparent.
            const bool Transparent = (A0[size_t(X) / 8] >> (7 - X % 8)) & 1;
            const uint32_t Alpha = OwnAlpha ? P[3] : (Transparent ? 0u : 0xFFu);
            C.Pixels[size_t(Y) * size_t(W) + size_t(X)] = Alpha << 24 | Rgb;
        }
    }
    return C;
}
