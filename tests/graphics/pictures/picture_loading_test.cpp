/*
 * Checks how pictures are loaded by kind: from files chosen by extension, from SAF archive entries
 * chosen by their kind field, and from registered resources chosen by type. It also calls the PNG,
 * JPEG and BMP readers directly. Test data comes from helpers that build PNG, JPEG and BMP bytes
 * and from EncodePacked, so every expected pixel follows from the inputs. A missing file or
 * archive entry, or a kind no reader handles, gives an empty picture; bytes a reader cannot parse
 * and missing resources throw EGraphicError.
 */
#include <gtest/gtest.h>
#include "graphics/graphics_fixture.h"
#include <cstdlib>
#include <functional>
#include "base/archive.h"
#include "base/scratch_dir.h"
#include "graphics/core/bitmap.h"
#include "graphics/pictures/picture_error.h"
#include "graphics/picture_files.h"
#include "graphics/pictures/picture_readers.h"
#include "graphics/pixels.h"
#include "platform/core/resources.h"
#include "tools/packedimage/packed_encoder.h"
#include "tools/safpack/saf_writer.h"

using PictureLoading = GraphicsTest;

namespace {

// A 3 x 2 packed picture with an alpha plane; pixel (x, y) is (x, y, 9), alpha 40 * x.
TBytes PackedWithAlpha() {
    // Pixel bytes are blue x, green y, red 9, with alpha 40 * x, so (2, 1) reads back as (2, 1, 9)
    // with alpha 80.
    auto B = TBitmapX::CreateBlank(3, 2, 0, true);
    for (uint8_t y = 0; y < 2; ++y)
        for (uint8_t x = 0; x < 3; ++x) {
            SetPixel(*B, x, y, {x, y, 9});
            B->SetAlpha(x, y, uint8_t(40 * x));
        }
    return EncodePacked(*B, true);
}

// A 2 x 1 24-bit BMP: blue pixel, then red.
TBytes SmallBmp() { return Bmp(2, {{255, 0, 0, 0, 0, 255}}, 24, {}, false); }

// Blue 255, green 0, red 255: the colour key that keyed drawing skips.
const TPix Magenta{255, 0, 255};

}  // namespace

TEST_F(PictureLoading, FilesByExtension) {
    ScratchDir Dir;
    // A missing path and a folder both give an empty picture instead of throwing.
    EXPECT_TRUE(TBitmapX::CreateFromFile(Dir.File("missing.png"))->Empty());
    EXPECT_TRUE(TBitmapX::CreateFromFile(Dir.Path.string())->Empty());  // a folder

    // The .rka extension selects the packed reader, alpha plane included.
    auto Packed = TBitmapX::CreateFromFile(Dir.Write("pic.rka", PackedWithAlpha()));
    ASSERT_EQ(Packed->PixWidth, 3);
    EXPECT_TRUE(Packed->HasAlpha);
    EXPECT_EQ(Packed->GetAlpha(2, 1), 80);
    EXPECT_EQ(PixelOf(*Packed, 2, 1), (TPix{2, 1, 9}));

    // Palette entries are given as red, green, blue, so entry 1 (1, 2, 3) reads back blue-first as
    // (3, 2, 1).
    const TBytes Png = PalettePng({{255, 0, 255}, {1, 2, 3}});
    // The PNG extension matches in any letter case.
    for (const char* Name : {"a.png", "b.PNG", "c.Png"}) {
        auto P = TBitmapX::CreateFromFile(Dir.Write(Name, Png));
        ASSERT_EQ(P->PixWidth, 2) << Name;
        EXPECT_EQ(PixelOf(*P, 1, 0), (TPix{3, 2, 1})) << Name;
    }
    auto Jpeg = TBitmapX::CreateFromFile(Dir.Write("photo.jpg", FlatJpeg(16, 8, 200, 100, 50)));
    EXPECT_EQ(Jpeg->PixWidth, 16);
    EXPECT_EQ(Jpeg->PixHeight, 8);
    // Any other extension, ".jpeg" among them, is read as a BMP.
    auto B = TBitmapX::CreateFromFile(Dir.Write("pic.jpeg", SmallBmp()));
    EXPECT_EQ(PixelOf(*B, 1, 0), (TPix{0, 0, 255}));
    // Real JPEG bytes under .jpeg go to the BMP reader and throw, unlike the empty result for a
    // missing file.
    EXPECT_THROW(TBitmapX::CreateFromFile(Dir.Write("real.jpeg", FlatJpeg(4, 4, 1, 2, 3))), EGraphicError);
}

TEST_F(PictureLoading, ArchiveEntriesByKind) {
    ScratchDir Dir;
    // A 32 x 16 24-bit BMP: 16 rows of 96 bytes, that is 32 pixels * 3.
    TBytes Bmp32x16 = Bmp(32, std::vector<TBytes>(16, TBytes(96, 7)), 24, {}, false);
    // Entries are name, kind and data; their order fixes the indices used below, with ALPHA at 0
    // and WIDE at 2.
    const std::string Path = Dir.Write("MIRVO.SAF", BuildSafImage({
                                                        {"ALPHA", "RKA", PackedWithAlpha()},
                                                        {"PALETTE", "PNG", PalettePng({{255, 0, 255}})},
                                                        {"WIDE", "RKW", Bmp32x16},
                                                        {"PLAIN", "BMP", SmallBmp()},
                                                        {"PHOTO", "JPG", FlatJpeg(8, 8, 0, 0, 0)},
                                                        {"NOTES", "TXT", {'h', 'i'}},
                                                        {"ODD", "png", PalettePng({{1, 1, 1}})},
                                                    }));
    TSAF Archive(Path);
    ASSERT_TRUE(Archive.Valid());
    // The lowercase name "alpha" finds ALPHA, so names match regardless of case.
    EXPECT_TRUE(TBitmapX::CreateFromArchive(&Archive, "alpha")->HasAlpha);
    EXPECT_EQ(PixelOf(*TBitmapX::CreateFromArchive(&Archive, "PALETTE"), 0, 0), Magenta);
    // The RKW entry holds BMP bytes and loads as 32 x 16, shown by the 96-byte row stride and 16
    // rows.
    auto Wide = TBitmapX::CreateFromArchive(&Archive, "WIDE");
    EXPECT_EQ(Wide->RowStride, 96);
    EXPECT_EQ(Wide->Rows.size(), 16u);
    EXPECT_EQ(PixelOf(*TBitmapX::CreateFromArchive(&Archive, "PLAIN"), 0, 0), (TPix{255, 0, 0}));
    EXPECT_EQ(TBitmapX::CreateFromArchive(&Archive, "PHOTO")->PixWidth, 8);
    // A TXT entry has no reader and gives an empty picture.
    EXPECT_TRUE(TBitmapX::CreateFromArchive(&Archive, "NOTES")->Empty());
    EXPECT_TRUE(TBitmapX::CreateFromArchive(&Archive, "ODD")->Empty());  // kinds compare case-sensitively
    EXPECT_TRUE(TBitmapX::CreateFromArchive(&Archive, "NONE")->Empty());
    EXPECT_TRUE(TBitmapX::CreateFromArchive(nullptr, "ALPHA")->Empty());

    EXPECT_TRUE(TBitmapX::CreateFromArchiveIndex(&Archive, 0)->HasAlpha);
    EXPECT_EQ(TBitmapX::CreateFromArchiveIndex(&Archive, 2)->RowStride, 96);
    // Index Count() is one past the last entry.
    EXPECT_TRUE(TBitmapX::CreateFromArchiveIndex(&Archive, Archive.Count())->Empty());
    EXPECT_TRUE(TBitmapX::CreateFromArchiveIndex(&Archive, -1)->Empty());
    EXPECT_TRUE(TBitmapX::CreateFromArchiveIndex(nullptr, 0)->Empty());

    // Ten zero bytes do not form an archive, so a lookup in it gives an empty picture.
    TSAF Invalid(Dir.Write("BAD.SAF", TBytes(10, 0)));
    EXPECT_TRUE(TBitmapX::CreateFromArchive(&Invalid, "ALPHA")->Empty());
}

TEST_F(PictureLoading, DrawArchiveImage) {
    ScratchDir Dir;
    // A 2 x 1 green picture whose left pixel is the colour key, encoded without alpha.
    auto Keyed = TBitmapX::CreateBlank(2, 1, 0x00FF00, false);
    SetPixel(*Keyed, 0, 0, Magenta);
    const std::string Path = Dir.Write("A.SAF", BuildSafImage({{"ALPHA", "RKA", PackedWithAlpha()},
                                                             {"KEYED", "RKC", EncodePacked(*Keyed, false)}}));
    TSAF Archive(Path);
    auto D = Solid(4, 2, {100, 100, 100});
    // Drawn at (1, 0), picture column 0 (alpha 0) lands at x 1 and column 1 (alpha 40) at x 2.
    // Source pixel (1, 0) is (1, 0, 9), and a quarter of 9 gives the 2 in the blue-first check
    // below.
    D->DrawArchiveImage(1, 0, &Archive, "ALPHA", 100);
    EXPECT_EQ(PixelOf(*D, 1, 0), (TPix{100, 100, 100}));  // alpha 0
    // Alpha 40: 3/4 of the destination and 1/4 of the source.
    EXPECT_EQ(PixelOf(*D, 2, 0), (TPix{75 + 0, 75 + 0, 75 + 2}));
    D->DrawArchiveImage(0, 1, &Archive, "KEYED", 100);
    // The key pixel leaves the destination as it was, while the green pixel is copied.
    EXPECT_EQ(PixelOf(*D, 0, 1), (TPix{100, 100, 100}));
    EXPECT_EQ(PixelOf(*D, 1, 1), (TPix{0, 255, 0}));
    // An unknown name and a null archive draw nothing and do not throw.
    D->DrawArchiveImage(0, 0, &Archive, "UNKNOWN", 100);
    D->DrawArchiveImage(0, 0, nullptr, "KEYED", 100);
    EXPECT_EQ(PixelOf(*D, 0, 0), (TPix{100, 100, 100}));
}

TEST_F(PictureLoading, ResourcesByType) {
    // Static storage keeps the registered bytes alive after the test function returns.
    static const TBytes Packed = PackedWithAlpha();
    static const TBytes WithHeader = SmallBmp();
    // The extra false builds the bytes without a file header, the form read for the BITMAP type.
    static const TBytes NoHeader = Bmp(2, {{255, 0, 0, 0, 0, 255}}, 24, {}, false, false);
    RegisterResource("RKC", "TESTPACK", Packed);
    RegisterResource("RKBMP", "TESTBMP", WithHeader);
    RegisterResource("BITMAP", "TESTDIB", NoHeader);
    // Packed data is registered only under RKC, yet all four packed types find it and read its
    // alpha plane, matching the lookup described for RKA below.
    for (const char* Type : {"RKC", "RKA", "WJC", "WJA"}) {
        auto P = TBitmapX::CreateFromResource("TESTPACK", Type);
        EXPECT_EQ(P->PixWidth, 3) << Type;
        EXPECT_TRUE(P->HasAlpha) << Type;
    }
    EXPECT_EQ(PixelOf(*TBitmapX::CreateFromResource("TESTBMP", "RKBMP"), 1, 0), (TPix{0, 0, 255}));
    EXPECT_EQ(PixelOf(*TBitmapX::CreateFromResource("TESTDIB", "BITMAP"), 0, 0), (TPix{255, 0, 0}));
    // A missing resource throws rather than giving an empty picture, unlike files and archive
    // entries.
    EXPECT_THROW(TBitmapX::CreateFromResource("NOSUCH", "RKBMP"), EGraphicError);
    EXPECT_THROW(TBitmapX::CreateFromResource("TESTBMP", "RKA"), EGraphicError);  // no RKC resource of that name
}

TEST_F(PictureLoading, PngKeepsExactBytes) {
    // Palette entry 0 is fully transparent: its colour stays, never blended with anything.
    TBitmapX P;
    // Entry 1 (254, 1, 253) checks that the reader swaps red and blue into blue-first order and
    // leaves the values exact.
    ReadPng(PalettePng({{255, 0, 255}, {254, 1, 253}, {0, 0, 0}, {17, 34, 51}}), P, false);
    ASSERT_EQ(P.PixWidth, 4);
    EXPECT_FALSE(P.HasAlpha);
    EXPECT_EQ(PixelOf(P, 0, 0), Magenta);
    EXPECT_EQ(PixelOf(P, 1, 0), (TPix{253, 1, 254}));
    EXPECT_EQ(PixelOf(P, 3, 0), (TPix{51, 34, 17}));
    TBitmapX Grey;
    // Read with true, the 16-bit grey picture gets an alpha plane, and each grey value fills all
    // three channels.
    ReadPng(Grey16Png(), Grey, true);
    EXPECT_EQ(PixelOf(Grey, 0, 0), (TPix{0x12, 0x12, 0x12}));
    EXPECT_EQ(PixelOf(Grey, 1, 0), (TPix{0xAB, 0xAB, 0xAB}));
    ASSERT_TRUE(Grey.HasAlpha);
    EXPECT_EQ(Grey.GetAlpha(0, 0), 0);
    EXPECT_EQ(Grey.GetAlpha(1, 0), 0x80);
}

TEST_F(PictureLoading, PngWithoutResizeDrawsAtTheCurrentSize) {
    ScratchDir Dir;
    auto B = Solid(3, 3, {9, 9, 9});
    // With false the picture keeps its 3 x 3 size; the 2 x 1 PNG lands at the top-left and every
    // other pixel stays 9.
    B->LoadPngFile(Dir.Write("p.png", PalettePng({{1, 2, 3}, {4, 5, 6}})), false);
    EXPECT_EQ(B->PixWidth, 3);
    EXPECT_EQ(PixelOf(*B, 1, 0), (TPix{6, 5, 4}));
    EXPECT_EQ(PixelOf(*B, 2, 0), (TPix{9, 9, 9}));
    EXPECT_EQ(PixelOf(*B, 0, 1), (TPix{9, 9, 9}));
}

TEST_F(PictureLoading, JpegColour) {
    TBitmapX P;
    // FlatJpeg takes red, green, blue, so 200, 100, 50 reads back blue-first; the tolerance of 2
    // allows for lossy coding.
    ReadJpeg(FlatJpeg(9, 5, 200, 100, 50), P);
    ASSERT_EQ(P.PixWidth, 9);
    ASSERT_EQ(P.PixHeight, 5);
    const TPix C = PixelOf(P, 4, 2);
    EXPECT_NEAR(C[0], 50, 2);
    EXPECT_NEAR(C[1], 100, 2);
    EXPECT_NEAR(C[2], 200, 2);
}

TEST_F(PictureLoading, BmpDepthsAndOrder) {
    // Entry 1 is red, 2 green and 3 blue: 0xFF0000 stored little-endian gives the bytes 0, 0, 255,
    // 0.
    const std::vector<uint32_t> Palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};  // as B, G, R, 0 bytes
    struct TCase {
        const char* Name;
        int Bits;
        std::vector<TBytes> Rows;  // two rows of 3 pixels, top first
    };
    // Every case encodes the same picture: top row palette 1 2 3, bottom row 3 0 1.
    const TCase Cases[] = {
        {"1-bit", 1, {{0b11100000}, {0b10100000}}},
        {"4-bit", 4, {{0x12, 0x30}, {0x30, 0x10}}},
        {"8-bit", 8, {{1, 2, 3}, {3, 0, 1}}},
        {"24-bit", 24, {{0, 0, 255, 0, 255, 0, 255, 0, 0}, {255, 0, 0, 0, 0, 0, 0, 0, 255}}},
        {"32-bit", 32,
         {{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}, {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0}}},
    };
    // Each case is read twice, with rows stored bottom-up and top-down, and both must give the
    // same picture.
    for (const TCase& C : Cases)
        for (bool TopDown : {false, true}) {
            // The 1-bit case only tells 0 and 1 apart: black and the second palette colour.
            const std::vector<uint32_t> Pal = C.Bits == 1 ? std::vector<uint32_t>{0x000000, 0xFF0000} : Palette;
            TBitmapX P;
            // Only the 1-, 4- and 8-bit cases get a palette; 24- and 32-bit rows give colours
            // directly, blue first, and the 32-bit rows carry a fourth byte per pixel, 0 here.
            ReadBmp(Bmp(3, C.Rows, C.Bits, C.Bits <= 8 ? Pal : std::vector<uint32_t>{}, TopDown), P, true);
            ASSERT_EQ(P.PixWidth, 3) << C.Name;
            ASSERT_EQ(P.PixHeight, 2) << C.Name;
            if (C.Bits == 1) {
                // The 1-bit rows are 111 and 101: pixel (2, 0) is index 1, red, and (1, 1) is
                // index 0, black.
                EXPECT_EQ(PixelOf(P, 2, 0), (TPix{0, 0, 255})) << C.Name << TopDown;
                EXPECT_EQ(PixelOf(P, 1, 1), (TPix{0, 0, 0})) << C.Name << TopDown;
                continue;
            }
            // Top row 1 2 3 gives red at x 0 and blue at x 2; bottom row 3 0 1 gives black at x 1
            // and red at x 2.
            EXPECT_EQ(PixelOf(P, 0, 0), (TPix{0, 0, 255})) << C.Name << TopDown;
            EXPECT_EQ(PixelOf(P, 2, 0), (TPix{255, 0, 0})) << C.Name << TopDown;
            EXPECT_EQ(PixelOf(P, 1, 1), (TPix{0, 0, 0})) << C.Name << TopDown;
            EXPECT_EQ(PixelOf(P, 2, 1), (TPix{0, 0, 255})) << C.Name << TopDown;
        }
}

TEST_F(PictureLoading, DamagedPicturesThrow) {
    const TBytes Png = PalettePng({{1, 2, 3}});
    const TBytes Jpeg = FlatJpeg(8, 8, 1, 2, 3);
    TBytes BadBmpBits = SmallBmp();
    // Offset 28 of a BMP is the bits-per-pixel field, and 16 is not among the depths read.
    PutLE(BadBmpBits, 28, 16, 2);
    TBytes HugeBmp = SmallBmp();
    // Offset 18 is the width: 100000 pixels need far more bytes than the one stored row.
    PutLE(HugeBmp, 18, 100000, 4);
    // SmallBmp is 62 bytes, a 54-byte header and one 6-byte row padded to 8, so its first 58 bytes
    // stop inside the row.
    const TBytes Small = SmallBmp();
    TBytes Rle = SmallBmp();
    // Offset 30 is the compression field, and 1 marks run-length coding.
    PutLE(Rle, 30, 1, 4);
    struct TCase {
        const char* Name;
        std::function<void(TBitmapX&)> Read;
    };
    const TCase Cases[] = {
        {"png cut short", [&](TBitmapX& B) { ReadPng(std::span(Png).first(Png.size() / 2), B, false); }},
        {"png empty", [&](TBitmapX& B) { ReadPng({}, B, false); }},
        {"not a png", [&](TBitmapX& B) { ReadPng(Jpeg, B, false); }},
        {"jpeg cut in the header", [&](TBitmapX& B) { ReadJpeg(std::span(Jpeg).first(20), B); }},
        {"not a jpeg", [&](TBitmapX& B) { ReadJpeg(Png, B); }},
        {"jpeg empty", [&](TBitmapX& B) { ReadJpeg({}, B); }},
        {"bmp without BM", [&](TBitmapX& B) { ReadBmp(Png, B, true); }},
        {"bmp cut short", [&](TBitmapX& B) { ReadBmp(std::span(Small).first(58), B, true); }},
        {"bmp 16-bit", [&](TBitmapX& B) { ReadBmp(BadBmpBits, B, true); }},
        {"bmp too wide for its data", [&](TBitmapX& B) { ReadBmp(HugeBmp, B, true); }},
        {"bmp compressed", [&](TBitmapX& B) { ReadBmp(Rle, B, true); }},
    };
    for (const TCase& C : Cases) {
        TBitmapX B;
        // Each reader gets a fresh picture and must throw EGraphicError on its bad input.
        EXPECT_THROW(C.Read(B), EGraphicError) << C.Name;
    }
}
