/*
 * Builds packed picture files by hand and checks what TBitmapX::DecodePacked makes of them, along
 * with the DecodeRuns and EncodeRuns helpers and the EncodePacked encoder. File lays out a 32-byte
 * little-endian header, the stored rows from offset 32 and an optional alpha block, and Decoded
 * turns each file into a new picture. The tests cover the row methods (raw, masked delta,
 * per-channel run lists, repeat), the bottom-up row order and the alpha block with the rules that
 * reject it. They also check that a damaged header empties the picture and that damaged rows keep
 * only the rows decoded before them. Two tests run the encoder and then the decoder, so the two
 * must stay in step.
 */
#include <gtest/gtest.h>
#include "graphics/graphics_fixture.h"
#include <cstring>
#include <random>
#include <vector>
#include "graphics/core/bitmap.h"
#include "graphics/pictures/packed.h"
#include "graphics/pixels.h"
#include "tools/packedimage/packed_encoder.h"

using Packed = GraphicsTest;

namespace {

using TBytes = std::vector<uint8_t>;

// Writes V little-endian at byte At, low byte first; B must already hold At + 4 bytes.
void PutU32(TBytes& B, size_t At, uint32_t V) {
    for (int k = 0; k < 4; ++k) B[At + k] = uint8_t(V >> (8 * k));
}

// A packed file: header, the stored rows, then an optional alpha block of Count and Packed bytes.
TBytes File(const char* Magic, int32_t W, int32_t H, int32_t MaskLength, const TBytes& Rows,
            const TBytes* Alpha = nullptr, uint32_t AlphaCount = 0, uint32_t AlphaPackedSize = 0) {
    // The alpha block follows the rows directly; with 8 bytes of rows it starts at 40.
    const size_t AlphaAt = 32 + Rows.size();
    // Zero-filled, so header fields that are never set, such as bytes 16..19 and the alpha fields
    // of a colour-only file, read as 0.
    TBytes B(AlphaAt + (Alpha ? 4 + Alpha->size() : 0), 0);
    std::memcpy(B.data(), Magic, 4);
    // Offset 12 holds where the stored rows begin, always 32 here; tests overwrite it to point the
    // rows outside the file.
    PutU32(B, 12, 32);
    PutU32(B, 20, uint32_t(W));
    PutU32(B, 24, uint32_t(H));
    // Offset 28 holds the mask length in bytes for masked-delta rows; 1 byte covers up to 8 row
    // bytes.
    PutU32(B, 28, uint32_t(MaskLength));
    std::copy(Rows.begin(), Rows.end(), B.begin() + 32);
    if (Alpha) {
        // Offsets 4 and 8 hold the block's position and the size of its packed bytes, which leaves
        // out the 4-byte count; they are only set when a block is given.
        PutU32(B, 4, uint32_t(AlphaAt));
        PutU32(B, 8, AlphaPackedSize);
        // The block begins with the number of alpha values, which the decoder requires to equal
        // width * height.
        PutU32(B, AlphaAt, AlphaCount);
        std::copy(Alpha->begin(), Alpha->end(), B.begin() + std::ptrdiff_t(AlphaAt + 4));
    }
    return B;
}

// Decodes B into a newly made picture, for tests that do not care what a picture held before.
std::unique_ptr<TBitmapX> Decoded(const TBytes& B) {
    auto P = std::make_unique<TBitmapX>();
    P->DecodePacked(B);
    return P;
}

}  // namespace

TEST_F(Packed, StoredRowsAreBottomUp) {
    // Two rows of one pixel: red stored first, blue second; blue is the top row.
    auto P = Decoded(File("RKC1", 1, 2, 1, {1, 0, 0, 255, 1, 255, 0, 0}));
    ASSERT_EQ(P->PixHeight, 2);
    EXPECT_EQ(PixelOf(*P, 0, 0), (TPix{255, 0, 0}));
    EXPECT_EQ(PixelOf(*P, 0, 1), (TPix{0, 0, 255}));
    // RKC1 is a colour-only magic, so no alpha plane is made.
    EXPECT_FALSE(P->HasAlpha);
}

TEST_F(Packed, FourRowMethods) {
    // Width 2, four rows stored bottom first: raw, masked delta, channel runs, repeat.
    const TBytes Rows = {
        1, 10, 20, 30, 40, 50, 60,   // raw
        2, 0b10000100, 99, 77,       // mask: byte 0 and byte 5 new, the rest from below
        3, 2, 7, 0, 0,               // blue: run of 2 sevens
        0, 2, 8, 9, 0, 0,            // green: literals 8, 9 (next word at an odd offset)
        1, 5, 1, 6, 0, 0,            // red: runs 5, 6
        9,                           // any other method repeats
    };
    auto P = Decoded(File("WJC1", 2, 4, 1, Rows));
    ASSERT_EQ(P->PixWidth, 2);
    EXPECT_EQ(PixelOf(*P, 0, 3), (TPix{10, 20, 30}));
    EXPECT_EQ(PixelOf(*P, 1, 3), (TPix{40, 50, 60}));
    // The mask 0b10000100, read from the top bit down, selects row bytes 0 and 5: blue of pixel 0
    // becomes 99 and red of pixel 1 becomes 77, and the other four bytes come from row 3 below.
    EXPECT_EQ(PixelOf(*P, 0, 2), (TPix{99, 20, 30}));
    EXPECT_EQ(PixelOf(*P, 1, 2), (TPix{40, 50, 77}));
    // Row 1 reads one list per channel, blue, green, then red: (2, 7) is a run of two 7s, (0, 2)
    // is two literals 8 and 9, and (1, 5), (1, 6) are runs of one; each list ends with (0, 0).
    EXPECT_EQ(PixelOf(*P, 0, 1), (TPix{7, 8, 5}));
    EXPECT_EQ(PixelOf(*P, 1, 1), (TPix{7, 9, 6}));
    // Method 9 is none of 1, 2 or 3, so the top row copies row 1 below it.
    EXPECT_EQ(PixelOf(*P, 0, 0), (TPix{7, 8, 5}));
    EXPECT_EQ(PixelOf(*P, 1, 0), (TPix{7, 9, 6}));
}

// Width 1 gives 3 row bytes, so only bits 7, 6 and 5 of the mask count: 101 replaces blue and red
// with 7 and 9 and keeps green 2 from the raw row below.
TEST_F(Packed, WidthOneMaskUsesTheTopThreeBits) {
    auto P = Decoded(File("RKC1", 1, 2, 1, {1, 1, 2, 3, 2, 0b10100000, 7, 9}));
    EXPECT_EQ(PixelOf(*P, 0, 0), (TPix{7, 2, 9}));
}

// Each run word is two bytes, a count then a value: a non-zero count repeats the value, a zero
// count makes the value the number of literal bytes that follow, and (0, 0) ends the list.
TEST_F(Packed, RunWords) {
    // $0003: three zero bytes; $0300: three literals; $0000 ends the list.
    const uint8_t List[] = {0x03, 0x00, 0x00, 0x03, 4, 5, 6, 0x00, 0x00, 0xEE};
    uint8_t Out[6] = {};
    const uint8_t* P = List;
    ASSERT_TRUE(DecodeRuns(P, List + sizeof List, Out, 6, 1));
    // The pointer stops just past the (0, 0) terminator, on the 0xEE byte, so a caller can read
    // the next list from there.
    EXPECT_EQ(P, List + 9);
    EXPECT_EQ((TBytes(Out, Out + 6)), (TBytes{0, 0, 0, 4, 5, 6}));
}

TEST_F(Packed, AlphaBlock) {
    const TBytes Rows = {1, 0, 0, 0, 0, 0, 0, 9};  // 2 x 2, one raw row then a repeat
    const TBytes Alpha = {2, 255, 0, 0, 0, 2, 0, 7, 0, 0};  // top row 255 255, bottom row 0 7
    // Count 4 is 2 * 2, and the packed size is the 10 block bytes after the count.
    auto P = Decoded(File("RKA1", 2, 2, 1, Rows, &Alpha, 4, uint32_t(Alpha.size())));
    ASSERT_TRUE(P->HasAlpha);
    // Alpha lists are stored top row first, unlike the colour rows: the run (2, 255) fills row 0
    // and the literals 0 and 7 fill row 1.
    EXPECT_EQ(P->GetAlpha(1, 0), 255);
    EXPECT_EQ(P->GetAlpha(0, 1), 0);
    EXPECT_EQ(P->GetAlpha(1, 1), 7);

    struct TCase {
        const char* Name;
        const char* Magic;
        uint32_t Count, PackedSize;
        TBytes Block;
    };
    // Each case breaks one rule for taking the block: an alpha magic (RKA1 or WJA1), a count of
    // width * height, a packed size that fits in the file, lists giving exactly count values, and
    // every list ending within the packed size.
    const TCase NoAlpha[] = {
        {"colour magic", "RKC1", 4, 10, Alpha},
        {"count not width * height", "RKA1", 5, 10, Alpha},
        {"block shorter than its size", "WJA1", 4, 11, Alpha},
        {"list gives too few values", "WJA1", 4, 8, {2, 255, 0, 0, 1, 7, 0, 0}},
        {"list runs past the block", "RKA1", 4, 6, {2, 255, 0, 0, 2, 7}},
    };
    // A rejected block still leaves the colour rows decoded, and GetAlpha reads 255 as it does for
    // a picture with no plane.
    for (const TCase& C : NoAlpha) {
        auto Q = Decoded(File(C.Magic, 2, 2, 1, Rows, &C.Block, C.Count, C.PackedSize));
        EXPECT_EQ(Q->PixWidth, 2) << C.Name;
        EXPECT_FALSE(Q->HasAlpha) << C.Name;
        EXPECT_EQ(Q->GetAlpha(0, 1), 255) << C.Name;
    }
    // An alpha offset past the end of the file.
    TBytes Far = File("RKA1", 2, 2, 1, Rows);
    // File wrote no alpha fields, so the offset is set here; 1000 lies past the 40-byte file.
    PutU32(Far, 4, 1000);
    EXPECT_FALSE(Decoded(Far)->HasAlpha);
}

TEST_F(Packed, DamagedHeaderGivesAnEmptyPicture) {
    TBytes FarPixels = File("RKC1", 1, 1, 1, {1, 1, 2, 3});
    // An offset of 0xFFFFFFF0 is so close to the 32-bit limit that any row length added to it
    // passes 2^32.
    PutU32(FarPixels, 12, 0xFFFFFFF0u);
    // In the too-large case the mask length 37500 equals 100000 * 3 / 8, so only the size itself
    // is wrong.
    const std::pair<const char*, TBytes> Cases[] = {
        {"short header", TBytes(31, 0)},
        {"too large", File("RKC1", 100000, 100000, 37500, {1})},
        {"pixel offset outside", FarPixels},
        {"fewer bytes than rows", File("RKC1", 1, 6, 1, {1, 1, 2, 3})},
        {"no width", File("RKC1", 0, 5, 1, {})},
        {"negative width", File("RKC1", -1, 5, 1, {})},
        {"negative height", File("RKC1", 5, -3, 1, {})},
    };
    for (const auto& [Name, Data] : Cases) {
        // Each case starts from a filled 4 x 4 picture, so an empty result shows that a rejected
        // header clears the old pixels, without throwing.
        auto P = Solid(4, 4, {9, 9, 9});
        EXPECT_NO_THROW(P->DecodePacked(Data)) << Name;
        EXPECT_TRUE(P->Empty()) << Name;
    }
}

TEST_F(Packed, DamagedRowsKeepWhatWasDecoded) {
    // Width 2, height 3: the rows below the damaged one are kept, the damaged row and
    // those above it are black, whatever the picture held before.
    struct TCase {
        const char* Name;
        TBytes Data;
        int32_t Kept;  // bottom rows decoded
    };
    const TBytes Good = {1, 10, 20, 30, 40, 50, 60};
    // Appends bytes after one good raw bottom row holding 10..60.
    auto Then = [&](TBytes More) {
        TBytes R = Good;
        R.insert(R.end(), More.begin(), More.end());
        return R;
    };
    // Kept counts bottom rows: in "rows missing" the second row repeats the first and the third is
    // absent, so 2 are kept. Delta and repeat need a row below, so neither may be the first stored
    // row. Run count 3 gives three values for a 2-pixel channel and count 1 gives one, both wrong.
    // Mask 0xFC asks for six new bytes but only one follows.
    const TCase Cases[] = {
        {"raw row cut short", Then({1, 1, 2, 3, 4, 5}), 1},
        {"rows missing", Then({0}), 2},
        {"first row refers below (delta)", {2, 0xFC, 1, 2, 3, 4, 5, 6, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
        {"first row refers below (repeat)", {0, 0, 0}, 0},
        {"mask data cut short", Then({2, 0xFC, 7}), 1},
        {"too many run values", Then({3, 3, 7, 0, 0, 2, 8, 0, 0, 2, 9, 0, 0}), 1},
        {"too few run values", Then({3, 1, 7, 0, 0, 2, 8, 0, 0, 2, 9, 0, 0}), 1},
        {"literals past the end", Then({3, 0, 2, 7}), 1},
        {"run list without end", Then({3, 2, 7}), 1},
    };
    for (const TCase& C : Cases) {
        // A white start with black expected in the lost rows shows the decoder clears every row it
        // does not decode.
        auto P = Solid(2, 3, {255, 255, 255});
        EXPECT_NO_THROW(P->DecodePacked(File("RKC1", 2, 3, 1, C.Data))) << C.Name;
        ASSERT_EQ(P->PixWidth, 2) << C.Name;
        ASSERT_EQ(P->PixHeight, 3) << C.Name;
        for (int32_t y = 0; y < 3; ++y) {
            // With Kept 1 only y = 2, the bottom row, keeps the raw pixels; rows 0 and 1 must be
            // black.
            const bool Kept = y >= 3 - C.Kept;
            const TPix Left = Kept ? TPix{10, 20, 30} : TPix{0, 0, 0}, Right = Kept ? TPix{40, 50, 60} : TPix{0, 0, 0};
            EXPECT_EQ(PixelOf(*P, 0, y), Left) << C.Name << " row " << y;
            EXPECT_EQ(PixelOf(*P, 1, y), Right) << C.Name << " row " << y;
        }
    }
    // A mask shorter than the row needs: nothing past the first row.
    auto Q = Decoded(File("RKC1", 3, 2, 1, {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 0, 0}));
    EXPECT_EQ(PixelOf(*Q, 2, 1), (TPix{7, 8, 9}));
    EXPECT_EQ(PixelOf(*Q, 2, 0), (TPix{0, 0, 0}));
}

TEST_F(Packed, DamagedRowsStillTakeTheAlphaBlock) {
    // Method 3 with no lists after it makes the second row fail, yet the alpha block is still
    // read.
    const TBytes Rows = {1, 0, 0, 0, 0, 0, 0, 3};  // 2 x 2: a raw row, then a run list cut short
    const TBytes Alpha = {2, 255, 0, 0, 0, 2, 0, 7, 0, 0};
    auto P = Decoded(File("RKA1", 2, 2, 1, Rows, &Alpha, 4, uint32_t(Alpha.size())));
    EXPECT_TRUE(P->HasAlpha);
    EXPECT_EQ(P->GetAlpha(1, 1), 7);
}

TEST_F(Packed, EncoderRoundTrip) {
    // Flat areas, repeated rows, a few changed bytes and noise, so every method is chosen.
    const int32_t W = 37, H = 23;
    // Base colour 0x204080 with an alpha plane; rows 15..22 are noise, rows 8..14 hold one magenta
    // pixel on the diagonal, and alpha runs 0, then 255, then noise along each row.
    auto B = TBitmapX::CreateBlank(W, H, 0x204080, true);
    // The fixed seed makes the data, and so the compressed size, the same on every run.
    std::mt19937 Rng(7);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            if (y >= 15) SetPixel(*B, x, y, {uint8_t(Rng()), uint8_t(Rng()), uint8_t(Rng())});
            else if (y >= 8 && x == y) SetPixel(*B, x, y, {255, 0, 255});
            B->SetAlpha(x, y, uint8_t(x < 10 ? 0 : x < 30 ? 255 : Rng()));
        }
    const TBytes Data = EncodePacked(*B, true);
    TBitmapX P;
    P.DecodePacked(Data);
    ASSERT_EQ(P.PixWidth, W);
    ASSERT_EQ(P.PixHeight, H);
    ASSERT_TRUE(P.HasAlpha);
    EXPECT_EQ(P.AlphaPlane, B->AlphaPlane);
    for (int32_t y = 0; y < H; ++y)
        ASSERT_EQ(std::memcmp(P.Rows[y], B->Rows[y], size_t(W) * 3), 0) << "row " << y;
    // 32 + 23 * (1 + 111) = 2608 bytes is the size with every row stored raw, a method byte plus 3
    // * W bytes each, so the encoder must save space somewhere.
    EXPECT_LT(Data.size(), size_t(32 + H * (1 + W * 3)));
    TBitmapX Colour;
    // Encoding with false writes no alpha block, and the colour rows still decode.
    Colour.DecodePacked(EncodePacked(*B, false));
    EXPECT_FALSE(Colour.HasAlpha);
    EXPECT_EQ(std::memcmp(Colour.Rows[3], B->Rows[3], size_t(W) * 3), 0);
}

TEST_F(Packed, EncoderRunsSplitLongRunsAndLiterals) {
    TBytes Values(600, 5);
    // The first 300 values are one run of 5 and the last 300 are literals; both exceed the 255 a
    // one-byte count holds, so the encoder must split them into several words.
    for (int i = 300; i < 600; ++i) Values[i] = uint8_t(i);
    TBytes Out;
    EncodeRuns(Values.data(), 600, 1, Out);
    uint8_t Back[600] = {};
    const uint8_t* P = Out.data();
    ASSERT_TRUE(DecodeRuns(P, Out.data() + Out.size(), Back, 600, 1));
    // The decoder must consume exactly the bytes the encoder wrote, terminator included.
    EXPECT_EQ(P, Out.data() + Out.size());
    EXPECT_EQ(TBytes(Back, Back + 600), Values);
}
