/*
 * Packs an RGB bitmap into a fixed header followed by one coded row per picture row, bottom row
 * first. Each row is stored in whichever form is shortest: a repeat byte, three channel run lists,
 * a masked delta against the previously stored row, or the raw bytes. An optional alpha block of
 * run lists follows. EncodeRuns codes both the colour channels and the alpha, and PutU32 fills the
 * header fields after the zeroed header has been sized.
 */
#include "tools/packedimage/packed_encoder.h"
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include "graphics/pictures/packed.h"

namespace {

// Writes V little-endian over four bytes that must already exist at At.
void PutU32(std::vector<uint8_t>& Out, size_t At, uint32_t V) {
    for (int k = 0; k < 4; ++k) Out[At + k] = uint8_t(V >> (8 * k));
}

// Runs of three or more equal values become run words; the rest go out as literals.
constexpr int32_t ShortestRun = 3;

}  // namespace

// Each output pair is either a run (length 3 to 255, then the value) or a literal span (0, then n,
// then n bytes, with n from 1 to 255), and (0, 0) ends the list. For example, A A A B C gives 3 A,
// then 0 2 B C, then 0 0.
void EncodeRuns(const uint8_t* Source, int32_t Count, int32_t Stride, std::vector<uint8_t>& Out) {
    auto At = [&](int32_t i) { return Source[size_t(i) * Stride]; };
    int32_t LiteralStart = 0, i = 0;
    auto FlushLiterals = [&](int32_t Until) {
        while (LiteralStart < Until) {
            const int32_t n = std::min(Until - LiteralStart, 255);
            Out.push_back(0);
            Out.push_back(uint8_t(n));
            for (int32_t k = 0; k < n; ++k) Out.push_back(At(LiteralStart + k));
            LiteralStart += n;
        }
    };
    while (i < Count) {
        int32_t Run = 1;
        while (i + Run < Count && Run < 255 && At(i + Run) == At(i)) ++Run;
        if (Run >= ShortestRun) {
            FlushLiterals(i);
            Out.push_back(uint8_t(Run));
            Out.push_back(At(i));
            i += Run;
            LiteralStart = i;
        } else {
            i += Run;
        }
    }
    FlushLiterals(Count);
    Out.push_back(0);
    Out.push_back(0);
}

std::vector<uint8_t> EncodePacked(const TBitmapX& Picture, bool WithAlpha) {
    const int32_t W = Picture.PixWidth, H = Picture.PixHeight;
    if (W <= 0 || H <= 0) throw std::invalid_argument("an empty picture cannot be packed");
    // The mask has one bit per byte of the row, rounded up to whole bytes: width 10 gives 30 row
    // bytes and a 4-byte mask.
    const int32_t RowBytes = W * 3, MaskLength = (RowBytes + 7) / 8;
    std::vector<uint8_t> Out(PackedHeaderSize, 0);
    std::memcpy(Out.data(), WithAlpha ? "RKA1" : "RKC1", 4);
    PutU32(Out, 12, PackedHeaderSize);
    PutU32(Out, 20, uint32_t(W));
    PutU32(Out, 24, uint32_t(H));
    PutU32(Out, 28, uint32_t(MaskLength));
    std::vector<uint8_t> Runs, Masked;
    // Stored bottom row first; each row may refer to the one stored before it.
    for (int32_t y = H - 1; y >= 0; --y) {
        const uint8_t* Row = Picture.Row(y);
        const uint8_t* Below = y + 1 < H ? Picture.Row(y + 1) : nullptr;
        if (Below && std::memcmp(Row, Below, size_t(RowBytes)) == 0) {
            Out.push_back(pkRepeat);
            continue;
        }
        Runs.assign(1, pkChannelRuns);
        for (int c = 0; c < 3; ++c) EncodeRuns(Row + c, W, 3, Runs);
        size_t Best = Runs.size();
        const std::vector<uint8_t>* Choice = &Runs;
        if (Below) {
            Masked.assign(1 + size_t(MaskLength), 0);
            Masked[0] = pkMaskedDelta;
            for (int32_t i = 0; i < RowBytes; ++i)
                if (Row[i] != Below[i]) {
                    Masked[1 + i / 8] |= uint8_t(0x80 >> (i % 8));
                    Masked.push_back(Row[i]);
                }
            if (Masked.size() < Best) {
                Best = Masked.size();
                Choice = &Masked;
            }
        }
        // Raw wins ties, and the masked delta replaces the run form only when it is strictly
        // shorter.
        if (size_t(1 + RowBytes) <= Best) {
            Out.push_back(pkRaw);
            Out.insert(Out.end(), Row, Row + RowBytes);
        } else {
            Out.insert(Out.end(), Choice->begin(), Choice->end());
        }
    }
    if (WithAlpha) {
        const size_t Block = Out.size();
        PutU32(Out, 4, uint32_t(Block));
        Out.resize(Block + 4);
        // The alpha block starts with the pixel count, and the length stored at offset 8 leaves
        // out those four bytes. Alpha rows are stored top row first, unlike the colour rows.
        PutU32(Out, Block, uint32_t(W) * uint32_t(H));
        std::vector<uint8_t> Opaque(Picture.HasAlpha ? 0 : size_t(W), 255);
        for (int32_t y = 0; y < H; ++y)
            EncodeRuns(Picture.HasAlpha ? Picture.AlphaPlane.data() + size_t(y) * W : Opaque.data(), W, 1, Out);
        PutU32(Out, 8, uint32_t(Out.size() - Block - 4));
    }
    return Out;
}
