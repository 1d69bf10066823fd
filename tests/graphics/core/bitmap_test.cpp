/*
 * Tests the TBitmapX picture type: row stride padding, bottom-up row order, row accessors out of
 * range, emptying on zero or negative sizes, the optional alpha plane, resizing, clearing, part
 * copies, assignment, the placement of wide rows, and the key-colour test. Pixels are read through
 * the fixture's PixelOf as TPix values.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "graphics/graphics_fixture.h"
#include "graphics/core/bitmap.h"
#include "graphics/pixels.h"

using BitmapX = GraphicsTest;

TEST_F(BitmapX, BlankGeometryAndStride) {
    auto B = TBitmapX::CreateBlank(640, 480, 0, false);
    // 640 pixels at three bytes each give 1920, already a multiple of four.
    EXPECT_EQ(B->RowStride, 1920);
    EXPECT_EQ(B->BoundsRect, (TRect{0, 0, 640, 480}));
    EXPECT_EQ(PixelOf(*B, 639, 479), (TPix{0, 0, 0}));

    auto Small = TBitmapX::CreateBlank(5, 3, 0x123456, false);
    // 5 pixels at three bytes are 15 bytes, padded up to a stride of 16.
    EXPECT_EQ(Small->RowStride, 16);
    EXPECT_EQ(PixelOf(*Small, 4, 2), (TPix{0x12, 0x34, 0x56}));
    // Rows are stored bottom-up: row 0 at the highest address, the last row at BottomRow.
    EXPECT_EQ(Small->Rows[0], Small->TopRow);
    EXPECT_EQ(Small->Rows[2], Small->BottomRow);
    // Row 0 lies one stride above row 1 in memory.
    EXPECT_EQ(Small->Rows[0] - Small->Rows[1], 16);
    EXPECT_EQ(Small->Rows[1], Small->ScanLine(1));
}

TEST_F(BitmapX, RowAccessorsOutsideTheHeight) {
    auto B = TBitmapX::CreateBlank(4, 4, 0, false);
    // Row() falls back to TopRow outside the height, while RowAddress() gives nullptr; row 3 of a
    // 4-row picture is BottomRow.
    EXPECT_EQ(B->Row(-1), B->TopRow);
    EXPECT_EQ(B->Row(4), B->TopRow);
    EXPECT_EQ(B->RowAddress(-1), nullptr);
    EXPECT_EQ(B->RowAddress(4), nullptr);
    EXPECT_EQ(B->RowAddress(3), B->BottomRow);
}

TEST_F(BitmapX, ZeroAndNegativeSizesEmpty) {
    // Each size has one side zero or negative, and each empties a 20 x 20 picture that has alpha.
    for (auto [W, H] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {10, -1}}) {
        auto B = TBitmapX::CreateBlank(20, 20, 0, true);
        B->SetSize(W, H);
        EXPECT_TRUE(B->Empty()) << W << "x" << H;
        EXPECT_EQ(B->PixWidth, 0);
        EXPECT_EQ(B->PixHeight, 0);
        // An empty picture still reports 1 x 1 bounds, drops its alpha plane and has no surface
        // rows.
        EXPECT_EQ(B->BoundsRect, (TRect{0, 0, 1, 1}));
        EXPECT_FALSE(B->HasAlpha);
        EXPECT_EQ(B->SurfaceRow(0), nullptr);
    }
    // Asking for alpha on a picture with a zero side yields no plane.
    auto WithAlpha = TBitmapX::CreateBlank(0, 7, 0, true);
    EXPECT_FALSE(WithAlpha->HasAlpha);
}

TEST_F(BitmapX, AlphaPlane) {
    auto B = TBitmapX::CreateBlank(3, 2, 0, true);
    ASSERT_TRUE(B->HasAlpha);
    EXPECT_EQ(B->GetAlpha(2, 1), 0);  // a fresh plane is transparent
    B->SetAlpha(2, 1, 77);
    B->SetAlpha(3, 1, 99);  // outside: ignored
    // The plane is packed without padding, x + y * width, so (2, 1) in a width of 3 is index 5.
    EXPECT_EQ(B->AlphaPlane[2 + 1 * 3], 77);
    // Reads outside the picture report opaque 255.
    EXPECT_EQ(B->GetAlpha(3, 1), 255);
    EXPECT_EQ(B->GetAlpha(-1, 0), 255);
    // Changing the width drops the plane, after which every read reports 255.
    B->SetWidth(4);
    EXPECT_FALSE(B->HasAlpha);
    EXPECT_EQ(B->GetAlpha(2, 1), 255);
}

TEST_F(BitmapX, ResizeKeepsTopLeftPixels) {
    // The old 2 x 2 pixels stay at the top left; the new width of 3 gives 9 bytes, padded to a
    // stride of 12.
    auto B = TBitmapX::CreateBlank(2, 2, 0x0000FF, false);
    B->SetSize(3, 4);
    EXPECT_EQ(PixelOf(*B, 1, 1), (TPix{0, 0, 255}));
    EXPECT_EQ(B->Rows.size(), 4u);
    EXPECT_EQ(B->RowStride, 12);
}

TEST_F(BitmapX, ClearBlackWhiteAndColour) {
    // Each Clear of a non-empty picture repaints the control once; clearing an empty picture does
    // not repaint.
    TCountingControl C;
    auto B = TBitmapX::CreateBlank(5, 2, 0x445566, false);
    B->Clear(0xFFFFFF, &C);
    // Byte 15 is the padding byte after the 15 pixel bytes of a 5-wide row, and clearing to white
    // or black fills it too.
    EXPECT_EQ(B->TopRow[15], 0xFF);  // padding too
    B->Clear(0, &C);
    EXPECT_EQ(B->TopRow[15], 0);
    B->Clear(0x0000FF, &C);
    EXPECT_EQ(PixelOf(*B, 4, 1), (TPix{0, 0, 255}));
    EXPECT_EQ(C.Repaints, 3);
    TBitmapX Empty;
    Empty.Clear(0, &C);
    EXPECT_EQ(C.Repaints, 3);
}

TEST_F(BitmapX, CopyToNew) {
    auto B = TBitmapX::CreateBlank(4, 4, 0x00FF00, false);
    // A rectangle of zero width yields no picture.
    EXPECT_EQ(B->CopyToNew({1, 1, 1, 3}), nullptr);
    // The part takes the requested size, 4 x 3, even though it reaches past the 4 x 4 source; its
    // pixel (1, 1) comes from source (3, 3), which is inside and green.
    auto Part = B->CopyToNew({2, 2, 6, 5});
    ASSERT_NE(Part, nullptr);
    EXPECT_EQ(Part->PixWidth, 4);
    EXPECT_EQ(Part->PixHeight, 3);
    EXPECT_EQ(PixelOf(*Part, 1, 1), (TPix{0, 255, 0}));
}

TEST_F(BitmapX, AssignCopiesPixelsAndAlpha) {
    auto Src = TBitmapX::CreateBlank(3, 3, 0x010203, true);
    Src->SetAlpha(1, 1, 200);
    TBitmapX Copy;
    // Assignment copies the alpha plane; a later assignment from a picture without one drops it
    // and takes the new row count.
    Copy.Assign(*Src);
    EXPECT_EQ(Copy.PixWidth, 3);
    EXPECT_EQ(PixelOf(Copy, 2, 2), (TPix{1, 2, 3}));
    ASSERT_TRUE(Copy.HasAlpha);
    EXPECT_EQ(Copy.GetAlpha(1, 1), 200);
    Copy.Assign(*TBitmapX::CreateBlank(2, 2, 0, false));
    EXPECT_FALSE(Copy.HasAlpha);
    EXPECT_EQ(Copy.Rows.size(), 2u);
}

// Rows of 256 bytes or more: pictures made one after another lie at least 256 bytes apart
// within their pages (a row copy between closer rows is slow), and keep their pixels
// through a resize and an assignment.
TEST_F(BitmapX, WideRowsOfPicturesLieApartWithinTheirPages) {
    std::vector<std::unique_ptr<TBitmapX>> Pictures;
    for (int i = 0; i < 16; ++i) Pictures.push_back(TBitmapX::CreateBlank(640, 4, 0x102030 + i, false));
    for (size_t i = 0; i < Pictures.size(); ++i)
        for (size_t j = 0; j < Pictures.size(); ++j) {
            if (i == j) continue;
            // The unsigned difference wraps, so checking both orders of each pair tests the
            // distance in both directions within a 4096-byte page.
            const auto Apart = (reinterpret_cast<uintptr_t>(Pictures[i]->BottomRow) -
                                reinterpret_cast<uintptr_t>(Pictures[j]->BottomRow)) % 4096;
            EXPECT_GE(Apart, 256u) << i << " from " << j;
        }
    TBitmapX& B = *Pictures[3];
    B.SetSize(700, 6);
    // Picture 3 was filled with 0x102030 + 3, and the resize keeps it; the added columns and rows
    // are black.
    EXPECT_EQ(PixelOf(B, 639, 3), (TPix{0x10, 0x20, 0x33}));
    EXPECT_EQ(PixelOf(B, 699, 5), (TPix{0, 0, 0}));
    TBitmapX Copy;
    Copy.Assign(B);
    EXPECT_EQ(PixelOf(Copy, 639, 3), (TPix{0x10, 0x20, 0x33}));
    // The copy has its own rows, not the source's.
    EXPECT_NE(Copy.BottomRow, B.BottomRow);
}

TEST_F(BitmapX, KeyColourTest) {
    // Only the exact key matches: changing any channel by one fails.
    const uint8_t Key[3] = {255, 0, 255}, NearKey[3] = {255, 1, 255}, RedOff[3] = {255, 0, 254};
    EXPECT_TRUE(IsKeyPixel(Key));
    EXPECT_FALSE(IsKeyPixel(NearKey));
    EXPECT_FALSE(IsKeyPixel(RedOff));
}
