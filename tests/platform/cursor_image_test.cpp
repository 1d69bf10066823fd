/*
 * Tests DecodeCursor on cursor files built byte by byte: a 6-byte header, one 16-byte directory
 * entry, a 40-byte bitmap header, a palette, colour rows and an AND mask. Pixels come out top row
 * first as 0xAARRGGBB values. Alpha comes from the image's own alpha bytes, or from the mask when
 * those are all zero or absent. Each malformed file yields null and a non-empty error.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/core/cursor_image.h"

namespace {

// Little-endian: low byte first.
void Put16(std::vector<uint8_t>& B, uint32_t V) {
    B.push_back(uint8_t(V));
    B.push_back(uint8_t(V >> 8));
}
// Low half first, so V comes out as four little-endian bytes.
void Put32(std::vector<uint8_t>& B, uint32_t V) {
    Put16(B, V & 0xFFFF);
    Put16(B, V >> 16);
}

// A .CUR file of one image; Xor and And are the stored (bottom-up, padded) rows.
std::vector<uint8_t> MakeCursor(int32_t W, int32_t H, uint16_t Bits, uint16_t HotX, uint16_t HotY,
                                const std::vector<uint32_t>& Palette, const std::vector<uint8_t>& Xor,
                                const std::vector<uint8_t>& And, uint32_t Used = 0) {
    std::vector<uint8_t> Img;
    // 40 is the bitmap header size. The height is doubled because the colour rows and the AND mask
    // are stacked in one bitmap.
    Put32(Img, 40);
    Put32(Img, uint32_t(W));
    Put32(Img, uint32_t(H * 2));
    Put16(Img, 1);
    Put16(Img, Bits);
    // Compression, image size and both resolutions, all zero.
    for (int I = 0; I < 4; ++I) Put32(Img, 0);
    // Palette entry count; 0 leaves the count to the bit depth.
    Put32(Img, Used);
    Put32(Img, 0);
    for (uint32_t C : Palette) Put32(Img, C);
    Img.insert(Img.end(), Xor.begin(), Xor.end());
    Img.insert(Img.end(), And.begin(), And.end());
    std::vector<uint8_t> B;
    Put16(B, 0);
    // Type 2 marks a cursor; the refusal test sets this byte to 1.
    Put16(B, 2);
    Put16(B, 1);
    B.push_back(uint8_t(W));
    B.push_back(uint8_t(H));
    B.push_back(0);
    B.push_back(0);
    Put16(B, HotX);
    Put16(B, HotY);
    Put32(B, uint32_t(Img.size()));
    // 22 is the 6-byte header plus the 16-byte entry, so the bitmap follows directly. The low byte
    // of this value sits at file offset 18.
    Put32(B, 22);
    B.insert(B.end(), Img.begin(), Img.end());
    return B;
}

// 2 x 2 images: the AND mask rows (bottom row first) are padded to 4 bytes.
const std::vector<uint8_t> MaskTopLeftClear = {0x00, 0, 0, 0, 0x40, 0, 0, 0};  // top row: right pixel see-through

TEST(CursorImage, ThirtyTwoBitsWithAlphaAreReadTopDown) {
    const std::vector<uint8_t> Xor = {
        1, 2, 3, 0x80, 4, 5, 6, 0xFF,    // bottom row
        7, 8, 9, 0x10, 10, 11, 12, 0x00,  // top row
    };
    std::string Error;
    auto C = DecodeCursor(MakeCursor(2, 2, 32, 1, 0, {}, Xor, MaskTopLeftClear), &Error);
    ASSERT_TRUE(C) << Error;
    EXPECT_EQ(C->Width, 2);
    EXPECT_EQ(C->Height, 2);
    EXPECT_EQ(C->HotX, 1);
    // Each BGRA quad reads as one little-endian word, so 7, 8, 9, 0x10 gives 0x10090807. The top
    // row, stored last, comes first.
    EXPECT_EQ(C->Pixels, (std::vector<uint32_t>{0x10090807, 0x000C0B0A, 0x80030201, 0xFF060504}));
}

TEST(CursorImage, ThirtyTwoBitsWithoutAlphaTakeTheMask) {
    const std::vector<uint8_t> Xor = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
    auto C = DecodeCursor(MakeCursor(2, 2, 32, 0, 0, {}, Xor, MaskTopLeftClear));
    ASSERT_TRUE(C);
    // All alpha bytes are zero, so pixels get 0xFF, and the mask's set bit gives the top-right
    // pixel alpha 0.
    EXPECT_EQ(C->Pixels, (std::vector<uint32_t>{0xFF090807, 0x000C0B0A, 0xFF030201, 0xFF060504}));
}

TEST(CursorImage, PalettedAndTrueColourImages) {
    // 1 bit: bottom row "10", top row "01"; palette black, white.
    auto Mono = DecodeCursor(MakeCursor(2, 2, 1, 0, 1, {0x000000, 0xFFFFFF}, {0x80, 0, 0, 0, 0x40, 0, 0, 0},
                                        MaskTopLeftClear));
    ASSERT_TRUE(Mono);
    // Bits are read from the high bit down: the bottom row gives white then black, the top row
    // black then white, and the mask clears the top-right pixel. Palette colours get alpha 0xFF.
    EXPECT_EQ(Mono->Pixels, (std::vector<uint32_t>{0xFF000000, 0x00FFFFFF, 0xFFFFFFFF, 0xFF000000}));
    auto Four = DecodeCursor(MakeCursor(2, 2, 4, 0, 0, {0x112233, 0x445566}, {0x01, 0, 0, 0, 0x10, 0, 0, 0},
                                        MaskTopLeftClear, 2));
    ASSERT_TRUE(Four);
    // High nibble first: the top row 0x10 gives indices 1 then 0, the bottom row 0x01 gives 0 then
    // 1.
    EXPECT_EQ(Four->Pixels, (std::vector<uint32_t>{0xFF445566, 0x00112233, 0xFF112233, 0xFF445566}));
    auto True = DecodeCursor(MakeCursor(2, 2, 24, 0, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0},
                                        MaskTopLeftClear));
    ASSERT_TRUE(True);
    // 24-bit rows of 6 bytes are padded to 8, and alpha comes only from the mask.
    EXPECT_EQ(True->Pixels, (std::vector<uint32_t>{0xFF090807, 0x000C0B0A, 0xFF030201, 0xFF060504}));
}

TEST(CursorImage, RefusesWhatDoesNotFit) {
    const std::vector<uint8_t> Xor32(16, 0);
    const std::vector<uint8_t> Good = MakeCursor(2, 2, 32, 0, 0, {}, Xor32, MaskTopLeftClear);
    ASSERT_TRUE(DecodeCursor(Good));
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
    };
    // The hot spot case puts x at 2 on a width of 2; the last cases use index 3 with two palette
    // entries, and three entries for a 1-bit image.
    std::vector<Case> Cases = {
        {"empty", {}},
        {"truncated bitmap", std::vector<uint8_t>(Good.begin(), Good.end() - 1)},
        {"icon, not cursor", Good},
        {"offset outside", Good},
        {"hot spot outside", MakeCursor(2, 2, 32, 2, 0, {}, Xor32, MaskTopLeftClear)},
        {"zero width", MakeCursor(0, 2, 32, 0, 0, {}, Xor32, MaskTopLeftClear)},
        {"odd depth", MakeCursor(2, 2, 16, 0, 0, {}, Xor32, MaskTopLeftClear)},
        {"index outside palette", MakeCursor(2, 2, 4, 0, 0, {0, 0}, {0x03, 0, 0, 0, 0, 0, 0, 0}, MaskTopLeftClear, 2)},
        {"palette too large", MakeCursor(2, 2, 1, 0, 0, {0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, MaskTopLeftClear, 3)},
    };
    // Byte 2 is the type field, turning the file into an icon.
    Cases[2].Bytes[2] = 1;
    // Makes the bitmap offset 255, past the end of this 86-byte file.
    Cases[3].Bytes[18] = 0xFF;
    for (const Case& C : Cases) {
        std::string Error;
        EXPECT_FALSE(DecodeCursor(C.Bytes, &Error)) << C.What;
        EXPECT_FALSE(Error.empty()) << C.What;
    }
}

}  // namespace
