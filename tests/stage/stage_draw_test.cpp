/*
 * Checks how TStage paints the board, cell strips, counters, the next-stage preview and the popup
 * digits. Each test builds a stage through the StageTest fixture, usually with Place, and calls
 * one drawing method. It then compares pixels with the part sheets, or with a reference bitmap
 * built by DrawBitmapNumber or BlitKeyed, using SameBlock and PixelOf. PopupNumber is judged
 * instead from the CountingSurface log of form writes and the pictures kept for each write, while
 * the back buffer must keep its fill.
 */
#include "board_picture.h"
#include "graphics/core/text.h"
#include "stage_fixture.h"

namespace {

class StageDraw : public StageTest {
protected:
    // A stage with M on its live board and the player on its start, drawn nowhere yet.
    TStage& Place(const TStageMap& M, int32_t Offset = 0)
    {
        TStage& S = MakeStage();
        TLoadedMap L;
        std::string Message;
        // EXPECT rather than ASSERT, since the method returns a reference; a failed load is
        // reported with the loader's message and the stage is still set up from L.
        EXPECT_TRUE(LoadStageMap(M, "test", L, Message)) << Message;
        S.PlayMode = pmTestPlay;
        S.StageNo = StageFromFile;
        S.PlaceMap(L);
        S.BeginPlay();
        // Assigned after BeginPlay, so it replaces whatever offset the placed map gave and each
        // test chooses its own horizontal shift.
        S.BoardOffsetX = Offset;
        return S;
    }
    // Top-left of a cell code's part: the low nibble picks the column and the high nibble the row,
    // so code 0x23 gives (108, 96); Right and Bottom stay 0.
    static TRect BPart(uint8_t Code) { return {(Code & 15) * 36, (Code / 16) * 48, 0, 0}; }
    // Top-left of an animation frame, ten frames to a sheet row: frame 115 gives (180, 528).
    static TRect APart(int32_t P) { return {(P % 10) * 36, (P / 10) * 48, 0, 0}; }
};

TEST_F(StageDraw, CellsLandAtTheirPartPositionsAndVoidIsNotDrawn)
{
    // Run twice to show that the offset shifts every drawn cell right by exactly that many pixels.
    for (const int32_t Offset : {0, 72}) {
        TStage& S = Place(picture::Map({"####", "#@.#", "#.1#", "####"}), Offset);
        TBitmapX& B = *Host->Back;
        // One uniform colour, so pixels left untouched can be told from drawn ones.
        B.FillRect({0, 0, 640, 480}, 0x123456, nullptr);
        S.RedrawBoard(false);
        // The piece at (2, 2): its part at (2*36 + offset - 40, 2*36 - 36).
        const int32_t L = 72 + Offset - 40;
        // Keyed, so the sheet's 0xFF00FF pixels are skipped and only the piece's own pixels must
        // match.
        EXPECT_TRUE(SameBlock(B, L, 36, *S.BParts, BPart(ccPiece1).Left, BPart(ccPiece1).Top, 36, 36, true))
            << "offset " << Offset;
        // The standing player at (1, 1), facing down: frame 115, its feet under the next row's strip.
        EXPECT_TRUE(SameBlock(B, 36 + Offset - 40 + 4, 0, *S.AParts, APart(115).Left + 4, APart(115).Top, 32, 36,
                              true));
        // Void cells to the right of the room leave the back buffer as it was.
        EXPECT_EQ(PixelOf(B, 200 + Offset, 100), 0x123456u);
    }
}

TEST_F(StageDraw, PushPoseIsDrawnWhileStepPoseIsSet)
{
    TStage& S = Place(picture::Map({"####", "#@.#", "####"}));
    S.Facing = fcLeft;
    // A nonzero StepPose with facing left selects frame 10 + 2 * fcLeft rather than the standing
    // frame.
    S.StepPose = 1;
    S.RedrawBoard(false);
    const TRect F = APart(10 + 2 * fcLeft);
    // The player at (1, 1) with offset 0 has its part at x = 36 - 40 = -4; 4 columns in, that
    // gives screen x 0 and y 0, so 32 of the part's 36 columns are compared.
    EXPECT_TRUE(SameBlock(*Host->Back, 0, 0, *S.AParts, F.Left + 4, F.Top, 32, 36, true));
}

TEST_F(StageDraw, StripsDrawTheTopAndBottomTwelveRowsOfAPart)
{
    TStage& S = Place(picture::Map({"#####", "#@..#", "#...#", "#####"}));
    // The full redraw comes first; each fill to black below then leaves only what the next strip
    // call paints.
    S.RedrawBoard(false);
    TBitmapX& B = *Host->Back;
    B.FillRect({0, 0, 640, 480}, 0, nullptr);
    S.DrawCellTop(3, 2);     // floor at (3, 2): part at (68, 36)
    S.DrawCellBottom(3, 1);  // floor at (3, 1): bottom strip at (68, 36)
    const TRect Floor = BPart(ccFloor);
    // The bottom strip is rows 36 to 47 of the floor part, placed exactly where the top strip of
    // the cell below it goes.
    EXPECT_TRUE(SameBlock(B, 68, 36, *S.BParts, Floor.Left, Floor.Top + 36, 36, 12, true));
    B.FillRect({0, 0, 640, 480}, 0, nullptr);
    S.DrawCellTop(3, 2);
    // The top strip is rows 0 to 11 of the same part.
    EXPECT_TRUE(SameBlock(B, 68, 36, *S.BParts, Floor.Left, Floor.Top, 36, 12, true));
    // Above the board the bottom strip is black; below it the top strip draws nothing.
    B.FillRect({0, 0, 640, 480}, 0xFFFFFF, nullptr);
    S.DrawCellBottom(3, 0);
    S.DrawCellTop(3, 13);
    // Row 0's part would start at y = -36, so its bottom strip covers y 0 to 11, and (70, 5) lies
    // inside it.
    EXPECT_EQ(PixelOf(B, 70, 5), 0u);
    // Row 13's part would start at 13 * 36 - 36 = 432, so (70, 438) falls in its top strip and
    // must keep the white fill.
    EXPECT_EQ(PixelOf(B, 70, 13 * 36 - 30), 0xFFFFFFu);
}

TEST_F(StageDraw, NumbersAreCappedOrDashed)
{
    TStage& S = MakeStage();
    TBitmapX& B = *Host->Back;
    // Paints once through the stage method and once through DrawBitmapNumber into a blank
    // reference with the same fill, then compares the top 100 rows unkeyed. The arguments name the
    // strip, digit count, value, padding, dash and mode the stage call must match.
    const auto Expect = [&](auto Draw, const TBitmapX& Strip, int32_t Digits, int32_t Value, bool Pad, bool Dash,
                            TDrawMode Mode) {
        B.FillRect({0, 0, 640, 480}, 0x202020, nullptr);
        Draw();
        auto Want = TBitmapX::CreateBlank(640, 480, 0x202020, false);
        DrawBitmapNumber(*Want, Strip, 10, 20, Digits, Value, Pad, false, Mode, Dash, 0, 0, 14, nullptr);
        return SameBlock(B, 0, 0, *Want, 0, 0, 640, 100, false);
    };
    // 123456789 needs nine digits, one more than the eight shown, so it must come out as 99999999.
    EXPECT_TRUE(Expect([&] { S.DrawTotalScore(10, 20, 123456789, false); }, *S.Numeric3, 8, 99999999, true, false,
                       dmNormal));
    // 12000 does not fit in four digits and is capped to 9999.
    EXPECT_TRUE(Expect([&] { S.DrawStepCount(10, 20, 12000); }, *S.Numeric3, 4, 9999, true, false, dmNormal));
    EXPECT_TRUE(Expect([&] { S.DrawStageScore(10, 20, 42); }, *S.Numeric2, 7, 42, true, false, dmNormal));
    // A stage loaded from file has no number: three dashes, drawn with dmAdd.
    EXPECT_TRUE(Expect([&] { S.DrawStatusStageNo(10, 20, StageFromFile); }, *S.Numeric3, 3, 0, false, true, dmAdd));
    EXPECT_TRUE(Expect([&] { S.DrawStageNumber(10, 20, StageDemo); }, *S.Numeric, 3, 0, false, true, dmNormal));
    // A real stage number is drawn unpadded and without dashes.
    EXPECT_TRUE(Expect([&] { S.DrawStageNumber(10, 20, 7); }, *S.Numeric, 3, 7, false, false, dmNormal));
    EXPECT_TRUE(Expect([&] { S.DrawResultNumber(10, 20, 1234); }, *S.Numeric, 8, 1234, true, false, dmNormal));
}

TEST_F(StageDraw, PreviewIsDimmedAtOffsetZeroAndOnlyBeforeTheLastStage)
{
    TStage& S = MakeStage();
    S.PlayMode = pmNormal;
    S.BoardOffsetX = 72;
    S.Board[blUndo].fill(ccVoid);
    // The undo layer is all void except one wall at (2, 2), and the expected picture holds only
    // that wall.
    S.Board[blUndo][CellIndex(2, 2)] = ccWall;
    TBitmapX& B = *Host->Back;
    S.StageNo = 3;
    B.FillRect({0, 0, 640, 480}, 0, nullptr);
    S.DrawNextPreview();
    auto Want = TBitmapX::CreateBlank(640, 480, 0, false);
    // The wall is expected at (32, 36), which is 2 * 36 - 40 and 2 * 36 - 36, the position for
    // offset 0, even though BoardOffsetX is 72.
    Want->BlitKeyed(32, 36, {(ccWall & 15) * 36, (ccWall / 16) * 48, (ccWall & 15) * 36 + 36, (ccWall / 16) * 48 + 48},
                    *S.BParts);
    // The expected picture is dimmed to brightness 40 over rows 0 to 443; the bottom 36 rows are
    // left out of the comparison.
    Want->Brightness({0, 0, 640, 444}, 40, false, nullptr);
    EXPECT_TRUE(SameBlock(B, 0, 0, *Want, 0, 0, 640, 444, false));
    B.FillRect({0, 0, 640, 480}, 0, nullptr);
    S.StageNo = S.StageCount;
    S.DrawNextPreview();
    // (50, 60) and (40, 40) both lie inside where the wall would go, and both stay black at the
    // last stage.
    EXPECT_EQ(PixelOf(B, 50, 60), 0u);
    EXPECT_EQ(PixelOf(B, 40, 40), 0u);
}

// Each digit drops in 14 frames, 2 pixels a frame from 28 above its place, drawn
// through its alpha over what the back buffer holds there; the back buffer keeps
// nothing of it.
TEST_F(StageDraw, PopupNumberDropsOnTheFormOnly)
{
    TStage& S = MakeStage();
    TBitmapX& B = *Host->Back;
    const uint32_t Ground = 0x101010;
    B.FillRect({0, 0, 640, 480}, Ground, nullptr);
    const uint64_t Start = Base.Now();
    // PopupNumber returns the number of digits it shows: one for 0, four for 1020.
    EXPECT_EQ(S.PopupNumber(100, 200, 0), 1);
    EXPECT_LE(Base.Now() - Start, 14u) << "a leading zero drops with 0 ms frames";
    EXPECT_EQ(Host->Surface.Writes.size(), 14u);
    // A single digit is centred on x = 100 in a 20 x 30 cell, spanning 90 to 110 and 200 to 230.
    EXPECT_EQ(Host->Surface.Writes.back(), (TRect{90, 200, 110, 230}));
    Host->Surface.Writes.clear();
    // From here on, each write also keeps a copy of the pixels the form showed.
    Host->Surface.KeepPictures = true;
    const uint64_t Later = Base.Now();
    // Four 20-pixel digits centred on 320 start at 320 - 2 * 20 = 280.
    EXPECT_EQ(S.PopupNumber(320, 180, 1020), 4);
    EXPECT_GE(Base.Now() - Later, 4u * 14u * 6u);
    // 4 digits x 14 frames = 56 writes, one picture each.
    ASSERT_EQ(Host->Surface.Writes.size(), 56u);
    ASSERT_EQ(Host->Surface.Pictures.size(), 56u);
    TBitmapX& Glyphs = *S.Numeric3;
    for (int32_t K = 0; K < 4; ++K) {
        const int32_t Digit = "1020"[K] - '0';
        for (int32_t F = 0; F < 14; ++F) {
            SCOPED_TRACE("digit " + std::to_string(K) + ", frame " + std::to_string(F));
            const size_t Put = size_t(K * 14 + F);
            ASSERT_EQ(Host->Surface.Writes[Put], (TRect{280 + 20 * K, 180, 300 + 20 * K, 210}));
            const std::vector<uint32_t>& Shown = Host->Surface.Pictures[Put];
            // Frame 0 draws the glyph 28 rows above its place, and each frame lowers it by 2, so
            // frame 13 is still 2 rows high.
            const int32_t Dy = -28 + 2 * F;
            int32_t Ink = 0, Mismatched = 0;
            for (int32_t Y = 0; Y < 30; ++Y)
                for (int32_t X = 0; X < 20; ++X) {
                    const int32_t GlyphY = Y - Dy;
                    // Y - Dy is at least 2, because Dy is never above -2. Glyph rows past the 30th
                    // count as fully clear, so the ground colour must show there.
                    const uint8_t Alpha = GlyphY < 30 ? Glyphs.GetAlpha(20 * Digit + X, GlyphY) : 0;
                    // Partly transparent pixels are blended and skipped; only fully opaque and
                    // fully clear pixels are checked exactly.
                    if (Alpha != 0 && Alpha != 255)
                        continue;
                    const uint32_t Want = Alpha == 255 ? PixelOf(Glyphs, 20 * Digit + X, GlyphY)
                                                       : Ground;
                    Ink += Alpha == 255;
                    Mismatched += Shown[size_t(Y * 20 + X)] != Want;
                }
            EXPECT_EQ(Mismatched, 0);
            if (F == 13) {
                EXPECT_GT(Ink, 40) << "the whole glyph but its top two rows shows in the last frame";
            }
        }
    }
    // Every seventh pixel is sampled; all must still hold the ground fill, so the drop was painted
    // only on the form.
    for (int32_t y = 0; y < 480; y += 7)
        for (int32_t x = 0; x < 640; x += 7)
            ASSERT_EQ(PixelOf(B, x, y), Ground);
}

}  // namespace
