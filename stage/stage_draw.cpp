/*
 * Draws the board into the host's back buffer and copies regions of it to the form. Every cell
 * routine reads Scene and SceneX/SceneY rather than the live board. ShowLive fills these from the
 * live board and the player, while the move animations fill them with their own boards. Both
 * sheets are cut into 36x48 tiles: BParts by cell code, AParts by frame number.
 */
#include "stage/stage.h"
#include <algorithm>
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/core/color.h"
#include "stage/frame_tables.h"

namespace {

constexpr TColor Black = 0x000000;

TRect SheetPart(int32_t Frame)
{
    // Ten frames per row, so frame 23 lies at (108, 96).
    const int32_t X = (Frame % APartsPerRow) * PartWidth, Y = (Frame / APartsPerRow) * PartHeight;
    return {X, Y, X + PartWidth, Y + PartHeight};
}

TRect BPart(uint8_t Code)
{
    // The low four bits pick the column and the high four the row, so code 0x25 lies at (180, 96).
    const int32_t X = (Code & 15) * PartWidth, Y = (Code >> 4) * PartHeight;
    return {X, Y, X + PartWidth, Y + PartHeight};
}

}  // namespace

TBitmapX& TStage::Back() { return Host.BackBuffer(); }

TCanvas& TStage::Form() { return Host.FormCanvas(); }

void TStage::CopyToForm(const TRect& R)
{
    TBitmapX& B = Back();
    // The rectangle is clipped to the back buffer, and nothing is copied when the clip leaves it
    // empty.
    const TRect C{std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, B.PixWidth),
                  std::min(R.Bottom, B.PixHeight)};
    if (C.Left >= C.Right || C.Top >= C.Bottom)
        return;
    CanvasTransition(ctTimedPut, Form(), C.Left, C.Top, C, B, 0, 0, nullptr);
}

TRect TStage::PartRect(int32_t X, int32_t Y) const
{
    // Row Y's part spans (Y-1)*36 to Y*36+12, overlapping the row below by StripHeight. For
    // example, X=2, Y=1 with offset 0 gives {32, 0, 68, 48}.
    const int32_t L = X * CellSize + BoardOffsetX - 40, T = Y * CellSize - 36;
    return {L, T, L + PartWidth, T + PartHeight};
}

void TStage::DrawPart(const TBitmapX& Sheet, int32_t Frame, int32_t X, int32_t Y)
{
    Back().BlitKeyed(X, Y, SheetPart(Frame), Sheet);
}

void TStage::ShowLive()
{
    CopyBoard(Board[blLive], Scene);
    SceneX = PlayerX;
    SceneY = PlayerY;
}

void TStage::DrawBoard()
{
    ShowLive();
    // The preview is drawn first, so the live cells are drawn over it. This happens only in normal
    // play.
    if (PlayMode == pmNormal)
        DrawNextPreview();
    for (int32_t y = InnerTop; y <= InnerBottom; ++y)
        for (int32_t x = InnerLeft; x <= InnerRight; ++x)
            DrawCell(x, y, true);
}

void TStage::RedrawBoard(bool Repaint)
{
    ShowLive();
    for (int32_t y = InnerTop; y <= InnerBottom; ++y)
        for (int32_t x = InnerLeft; x <= InnerRight; ++x)
            DrawCell(x, y, true);
    if (Repaint)
        Host.Repaint();
}

void TStage::DrawNextPreview()
{
    // There is no next map to preview from the last stage onward.
    if (StageNo >= StageCount)
        return;
    for (int32_t y = InnerTop; y <= InnerBottom; ++y)
        for (int32_t x = InnerLeft; x <= InnerRight; ++x)
            DrawPreviewCell(x, y);
    // Brightness is applied with 40 over the whole area above the status bar, before the live
    // cells are drawn.
    Back().Brightness({0, 0, 640, StatusBarTop}, 40, false, nullptr);
}

void TStage::DrawPreviewCell(int32_t X, int32_t Y)
{
    const uint8_t Code = Board[blUndo][CellIndex(X, Y)];
    if (Code != ccVoid)
        Back().BlitKeyed(X * CellSize - 40, Y * CellSize - 36, BPart(Code), *BParts);
}

void TStage::DrawCell(int32_t X, int32_t Y, bool WithPlayer)
{
    const TRect P = PartRect(X, Y);
    const uint8_t Code = Scene[CellIndex(X, Y)];
    if (Code != ccVoid) {
        // Row 1's part starts at the top edge, so that strip is blacked first and keyed pixels
        // show black there rather than earlier drawing.
        if (Y == 1)
            Back().FillRect({P.Left, 0, P.Right, StripHeight}, Black, nullptr);
        Back().BlitKeyed(P.Left, P.Top, BPart(Code), *BParts);
    }
    if (WithPlayer && X == SceneX && Y == SceneY)
        DrawPart(*AParts, StepPose ? PushPoseFrame + 2 * Facing : StandingFrame + Facing, P.Left, P.Top);
}

void TStage::DrawCellTop(int32_t X, int32_t Y)
{
    // Rows below the inner area get no top strip.
    if (Y > InnerBottom)
        return;
    const TRect P = PartRect(X, Y);
    TRect Part = BPart(Scene[CellIndex(X, Y)]);
    // Only the top 12 pixel rows of the cell part, and of sprite frame 2*Facing, are drawn.
    Part.Bottom = Part.Top + StripHeight;
    Back().BlitKeyed(P.Left, P.Top, Part, *BParts);
    if (X == SceneX && Y == SceneY) {
        TRect Sprite = SheetPart(2 * Facing);
        Sprite.Bottom = Sprite.Top + StripHeight;
        Back().BlitKeyed(P.Left, P.Top, Sprite, *AParts);
    }
}

void TStage::DrawCellBottom(int32_t X, int32_t Y)
{
    const TRect P = PartRect(X, Y);
    // Row 0 has no cell, so its strip at the top of the screen is only blacked.
    if (Y < 1) {
        Back().FillRect({P.Left, 0, P.Right, StripHeight}, Black, nullptr);
        return;
    }
    TRect Part = BPart(Scene[CellIndex(X, Y)]);
    Part.Top = Part.Bottom - StripHeight;
    // The bottom strip is placed at Y*36, which is where the part's own last 12 rows fall
    // (PartRect top + 36).
    Back().BlitKeyed(P.Left, Y * CellSize, Part, *BParts);
    if (X == SceneX && Y == SceneY) {
        TRect Sprite = SheetPart(2 * Facing);
        Sprite.Top = Sprite.Bottom - StripHeight;
        Back().BlitKeyed(P.Left, Y * CellSize, Sprite, *AParts);
    }
}

void TStage::DrawAnimFrame(int32_t X, int32_t Y, int32_t Kind, int32_t Frame)
{
    // A kind or frame outside AnimFrames and AnimFrameCount draws nothing.
    if (Y > InnerBottom || Kind < 0 || Kind >= int32_t(AnimFrames.size()) || Frame < 0 ||
        Frame >= AnimFrameCount[Kind])
        return;
    const TRect P = PartRect(X, Y);
    DrawPart(*AParts, AnimFrames[Kind][Frame], P.Left, P.Top);
}

void TStage::DrawBombFrame(int32_t X, int32_t Y, int32_t K)
{
    if (Y > InnerBottom)
        return;
    // Bomb6464 holds 64-pixel frames side by side, frame K at x = 64*K. They are added to the
    // picture, placed so the frame's horizontal centre matches the part's (-54+32 = -40+18).
    Back().BlitAdd(X * CellSize + BoardOffsetX - 54, Y * CellSize - 50, {64 * K, 0, 64 * K + 64, 64}, *Bomb6464);
}

void TStage::DrawCounters(bool Flush) { DrawCountersOf(TotalScore, StageScore, Flush); }

void TStage::DrawCountersOf(int32_t Total, int32_t Score, bool Flush)
{
    DrawTotalScore(2, 448, Total, false);
    DrawStageScore(184, 448, Score);
    // Flush copies only the status strip, rows 448..480.
    if (Flush)
        CopyToForm({0, 448, 640, 480});
}
