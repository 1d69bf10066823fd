/*
 * Turns one move of the rules into screen animation and keeps the in-game menu in step with it.
 * Move sets busy mode and stops the animation timer. It then gets a TMoveResult from
 * TStageRules::Move, plays a walk or push, then the animation for the outcome (key, explosion,
 * drop or clear), and finally returns to play mode. Each animation first fills Scene and
 * SceneX/SceneY, then redraws only the cells it touches in the back buffer and copies that area to
 * the form. StartTimer/WaitTimer pace the frames, and holding Ctrl cuts walk and push frames to 1
 * ms.
 */
#include <algorithm>
#include "base/archive.h"
#include "base/flags.h"
#include "base/timers.h"
#include "base/waits.h"
#include "base/wave_sound.h"
#include "graphics/transitions/transition.h"
#include "stage/frame_tables.h"
#include "stage/stage.h"

namespace {

// Indexed by direction: entries 0 and 1 step along x, entries 2 and 3 along y.
constexpr int32_t MoveDX[4] = {+1, -1, 0, 0};
constexpr int32_t MoveDY[4] = {0, 0, -1, +1};
// Frames per move; each frame shifts the part 2 pixels, 36 in all.
constexpr int32_t AnimSteps = 18;

// Gives false when there is no flag board.
bool CtrlHeld() { return FlagBoard && FlagBoard->Get(flKeyCtrl); }

void PlaySound(const char* Name, bool Force) { PlayArchiveSound(GameArchive.get(), Name, false, Force, false); }

// The screen area a move drawn over Cells cells touches: the part's rectangle P stretched
// along the move.
TRect MoveArea(const TRect& P, int32_t Dir, int32_t Cells)
{
    // Extent beyond the part itself: a 2-cell walk adds one part's width or height, a 3-cell push
    // adds two.
    const int32_t W = PartWidth * (Cells - 1), H = PartHeight * (Cells - 1);
    switch (Dir) {
    case dirRight: return {P.Left, P.Top, P.Right + W, P.Bottom};
    case dirLeft: return {P.Left - W, P.Top, P.Right, P.Bottom};
    case dirUp: return {P.Left, P.Top - H, P.Right, P.Bottom};
    // dirDown, and any other value, stretches downward.
    default: return {P.Left, P.Top, P.Right, P.Bottom + H};
    }
}

}  // namespace

void TStage::SetAnimCtrl(bool Enabled) { Host.SetAnimCtrl(Enabled); }

void TStage::SyncMenuItems()
{
    Host.SetGameMenuItem(GameMenuBackOne, BackOneOffered);
    Host.SetGameMenuItem(GameMenuUndo, UndoOffered);
}

void TStage::Move(TDirection Dir)
{
    // A cleared stage, or a value past dirDown, drops the move without touching mode or timer.
    if (Cleared || Dir > dirDown)
        return;
    GameMode = gmBusy;
    SetAnimCtrl(false);
    const TMoveResult R = TStageRules::Move(Dir);
    // Undo goes on after any attempt, blocked ones included; SyncMenuItems later sets it from
    // UndoOffered on every path but the goal.
    Host.SetGameMenuItem(GameMenuUndo, true);
    if (R.Outcome != moBlocked) {
        // Push and drop outcomes get the push animation; every other unblocked outcome walks.
        if (R.Outcome == moPush || R.Outcome == moDrop)
            PushAnimation(R);
        else
            WalkAnimation(R);
        // Counters are drawn with the values after the step.
        DrawStepCount(290, 448, StepCount);
        DrawCountersOf(R.TotalScoreAfterStep, R.StageScoreAfterStep, false);
    }
    switch (R.Outcome) {
    case moGoal:
        // The clear is kept from here on, whatever ends the program during its animation.
        CloseReplay(false);
        ClearAnimation(R);
        // The goal path returns here, before SyncMenuItems and the return to gmPlaying below.
        EndStage(false);
        return;
    case moKey:
        GetKeyAnimation(R);
        break;
    case moPush:
        if (R.Exploded)
            ExplodeAnimation(R);
        break;
    case moDrop:
        DropAnimation(R);
        break;
    default:
        break;
    }
    // Every outcome but the goal ends with the menu synced, the board redrawn and a 40 ms pause
    // before input is taken again.
    SyncMenuItems();
    RedrawBoard(true);
    Delay(40, false);
    GameMode = gmPlaying;
    SetAnimCtrl(true);
}

void TStage::WalkAnimation(const TMoveResult& R)
{
    const int32_t X = R.FromX, Y = R.FromY, D = R.Dir;
    const int32_t NX = X + MoveDX[D];
    // Scene and the scene position are set before the loop because every frame redraws cells.
    CopyBoard(R.Before, Scene);
    SceneX = X;
    SceneY = Y;
    const TRect P = PartRect(X, Y);
    const TRect Touched = MoveArea(P, D, 2);
    // The last frame waits longer: 33 ms going right, 15 ms otherwise; with Ctrl held every frame
    // waits 1 ms.
    const int32_t LastMs = D == dirRight ? 8 + 25 : 8 + 7;
    for (int32_t i = 1; i <= AnimSteps; ++i) {
        const int32_t Timer = StartTimer(CtrlHeld() ? 1 : i == AnimSteps ? LastMs : 8);
        // Each walk frame holds for two steps: steps 1-2 use entry 0, steps 17-18 entry 8.
        const int32_t Frame = WalkFrames[D][(i - 1) / 2];
        const int32_t SX = P.Left + 2 * i * MoveDX[D], SY = P.Top + 2 * i * MoveDY[D];
        // Cells are drawn back to front: bottoms of the row above, the cells crossed, the part,
        // then tops of the row below, for both cells the part spans.
        switch (D) {
        case dirRight:
        case dirLeft:
            DrawCellBottom(X, Y - 1);
            DrawCellBottom(NX, Y - 1);
            DrawCell(X, Y, false);
            DrawCell(NX, Y, false);
            DrawPart(*AParts, Frame, SX, SY);
            DrawCellTop(X, Y + 1);
            DrawCellTop(NX, Y + 1);
            break;
        case dirUp:
            DrawCellBottom(X, Y - 2);
            DrawCell(X, Y - 1, false);
            DrawCell(X, Y, false);
            DrawPart(*AParts, Frame, SX, SY);
            DrawCellTop(X, Y + 1);
            break;
        default:
            DrawCellBottom(X, Y - 1);
            DrawCell(X, Y, false);
            DrawCell(X, Y + 1, false);
            DrawPart(*AParts, Frame, SX, SY);
            DrawCellTop(X, Y + 2);
            break;
        }
        CopyToForm(Touched);
        WaitTimer(Timer, false);
    }
    // A walk leaves no pose for Idle to redraw.
    StepPose = 0;
}

void TStage::PushAnimation(const TMoveResult& R)
{
    PlaySound("Move", false);
    const int32_t X = R.FromX, Y = R.FromY, D = R.Dir;
    const int32_t DX = MoveDX[D], DY = MoveDY[D];
    CopyBoard(R.Before, Scene);
    // The pushed object's cell is cleared in Scene, so the object shows only as the moving part
    // drawn below.
    Scene[CellIndex(X + DX, Y + DY)] = ccFloor;
    SceneX = X;
    SceneY = Y;
    const TRect P = PartRect(X, Y);
    const TRect Touched = MoveArea(P, D, 3);
    // Pieces map to consecutive frames from PieceFrame by their cell code; any other object shows
    // as the bomb.
    const int32_t ObjectFrame = IsPiece(R.Object) ? PieceFrame + (R.Object - ccPiece1) : BombFrame;
    // The three cells in screen order: the leftmost or topmost first.
    const int32_t FirstX = std::min(X, X + 2 * DX), FirstY = std::min(Y, Y + 2 * DY);
    for (int32_t i = 1; i <= AnimSteps; ++i) {
        // 8 ms a step, 15 ms for the last, 1 ms with Ctrl held.
        const int32_t Timer = StartTimer(CtrlHeld() ? 1 : i == AnimSteps ? 8 + 7 : 8);
        // A sideways push redraws three cells with the rows above and below them; a vertical push
        // redraws a column of three with one cell above and one below.
        if (DY == 0) {
            for (int32_t k = 0; k < 3; ++k)
                DrawCellBottom(FirstX + k, Y - 1);
            for (int32_t k = 0; k < 3; ++k)
                DrawCell(FirstX + k, Y, false);
            for (int32_t k = 0; k < 3; ++k)
                DrawCellTop(FirstX + k, Y + 1);
        } else {
            DrawCellBottom(X, FirstY - 1);
            for (int32_t k = 0; k < 3; ++k)
                DrawCell(X, FirstY + k, false);
            DrawCellTop(X, FirstY + 3);
        }
        const int32_t SX = P.Left + 2 * i * DX, SY = P.Top + 2 * i * DY;
        // Push frames last three steps each: steps 1-3 use entry 0, steps 16-18 entry 5.
        const int32_t Frame = PushFrames[D][(i - 1) / 3];
        // Going up, the object lies above the player and is drawn first; in the other directions
        // it is ahead of the player and drawn over it.
        if (D == dirUp) {
            DrawPart(*AParts, ObjectFrame, SX, SY - CellSize);
            DrawPart(*AParts, Frame, SX, SY);
        } else {
            DrawPart(*AParts, Frame, SX, SY);
            DrawPart(*AParts, ObjectFrame, SX + CellSize * DX, SY + CellSize * DY);
        }
        CopyToForm(Touched);
        WaitTimer(Timer, false);
    }
    // StepPose 1 has Idle redraw the standing frame later.
    StepPose = 1;
}

void TStage::DrawInPlace(int32_t X, int32_t Y, int32_t Frame)
{
    const TRect P = PartRect(X, Y);
    DrawCellBottom(X, Y - 1);
    DrawCell(X, Y, false);
    DrawPart(*AParts, Frame, P.Left, P.Top);
    DrawCellTop(X, Y + 1);
    // The column copied runs from 84 pixels above the cell's row to 12 below, so a part reaching
    // above its cell is refreshed too.
    CopyToForm({P.Left, Y * CellSize - 84, P.Right, Y * CellSize + 12});
}

void TStage::GetKeyAnimation(const TMoveResult& R)
{
    PlaySound("GETKEY", true);
    // Shows the key icon in the status bar at 487,446.
    Back().PutBitmapToForm(487, 446, Form(), *Key);
    // Without the exit opening, picking up the key ends here.
    if (!R.ExitOpening)
        return;
    // The key still lies under the player and the exit is still closed.
    CopyBoard(R.Before, Scene);
    SceneX = R.ToX;
    SceneY = R.ToY;
    const TRect P = PartRect(ExitX, ExitY);
    for (int32_t k = 0; k < AnimFrameCount[AnimExitOpening]; ++k) {
        // With Options, the frames take 60 ms, 50 ms, 40 ms and so on; without Options, each takes
        // 1 ms.
        const int32_t Timer = StartTimer(Options ? 60 - 10 * k : 1);
        DrawCellBottom(ExitX, ExitY - 1);
        DrawAnimFrame(ExitX, ExitY, AnimExitOpening, k);
        DrawCellTop(ExitX, ExitY + 1);
        CopyToForm({P.Left, ExitY * CellSize - 84, P.Right, ExitY * CellSize + 12});
        WaitTimer(Timer, false);
    }
    Delay(80, true);
}

bool TStage::ClearAnimation(const TMoveResult& R)
{
    const int32_t X = R.ToX, Y = R.ToY;
    Host.ChangeCursor(2, true);
    // The counters are drawn in additive mode for the clear.
    DrawCountersOf(R.TotalScoreAfterStep, R.StageScoreAfterStep, true);
    PlaySound("clear", true);
    // Unlike the other animations, this one uses the board after the step.
    CopyBoard(R.Stepped, Scene);
    SceneX = X;
    SceneY = Y;
    for (const int16_t Frame : ClearFrames1) {
        // Options slows each clear frame from 15 ms to 90 ms, and to 100 ms in the second run
        // below.
        const int32_t Timer = StartTimer(Options ? 90 : 15);
        DrawInPlace(X, Y, Frame);
        WaitTimer(Timer, false);
    }
    Delay(500, true);
    for (const int16_t Frame : ClearFrames2) {
        const int32_t Timer = StartTimer(Options ? 100 : 15);
        DrawInPlace(X, Y, Frame);
        WaitTimer(Timer, true);
    }
    // A test play lightens every inner cell whose trail layer is 1, showing the path walked, and
    // then waits for input.
    if (PlayMode == pmTestPlay) {
        for (int32_t y = InnerTop; y <= InnerBottom; ++y)
            for (int32_t x = InnerLeft; x <= InnerRight; ++x)
                if (Board[blTrail][CellIndex(x, y)] == 1) {
                    const int32_t L = x * CellSize + BoardOffsetX - 36, T = y * CellSize - 20;
                    Back().Lighten({L, T, L + 28, T + 28}, 80, false, nullptr);
                }
        Host.Repaint();
        Host.ChangeCursor(1, true);
        WaitForInput(false);
    }
    if (Perfect) {
        Delay(200, true);
        // The bonus box starts 22 pixels left of the part and is 80 wide; its left edge is clamped
        // to 0..600.
        const int32_t L = std::clamp(PartRect(X, Y).Left - 22, 0, 600), T = Y * CellSize - 24;
        Back().Brightness({L, T, L + 80, T + 30}, 70, false, nullptr);
        // The bonus number is centred on the box.
        PopupNumber(L + 40, T, PerfectBonus);
        DrawCounters(true);
    }
    // Demo and replay return false at once; other modes return what DelayOrInput gives after 500
    // ms.
    if (PlayMode == pmDemo || PlayMode == pmReplay)
        return false;
    return DelayOrInput(500);
}

// Builds a result with no movement at the player's cell. The scores and live board are captured
// before TStageRules::ClearStage runs, so ClearAnimation plays there with those values.
bool TStage::ClearStage()
{
    TMoveResult R;
    R.FromX = R.ToX = PlayerX;
    R.FromY = R.ToY = PlayerY;
    R.TotalScoreAfterStep = TotalScore;
    R.StageScoreAfterStep = StageScore;
    CopyBoard(Board[blLive], R.Stepped);
    TStageRules::ClearStage();
    return ClearAnimation(R);
}

void TStage::DropAnimation(const TMoveResult& R)
{
    PlaySound("DROP", true);
    // The object falls at ObjectX/ObjectY; the player's destination cell is floored in Scene.
    const int32_t X = R.ObjectX, Y = R.ObjectY;
    CopyBoard(R.Before, Scene);
    Scene[CellIndex(R.ToX, R.ToY)] = ccFloor;
    SceneX = R.ToX;
    SceneY = R.ToY;
    // The cell below and the top of the one after are drawn once, since the falling frames never
    // touch them.
    DrawCell(X, Y + 1, true);
    DrawCellTop(X, Y + 2);
    const TRect P = PartRect(X, Y);
    const TRect Touched{P.Left, Y * CellSize - 84, P.Right, Y * CellSize + 12};
    const int32_t ObjectFrame = IsPiece(R.Object) ? PieceFrame + (R.Object - ccPiece1) : BombFrame;
    // Pixel position of the object's frame in AParts: column ObjectFrame % APartsPerRow, row
    // ObjectFrame / APartsPerRow.
    const int32_t OL = (ObjectFrame % APartsPerRow) * PartWidth, OT = (ObjectFrame / APartsPerRow) * PartHeight;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t Timer = StartTimer(Options ? 40 : 1);
        DrawCellBottom(X, Y - 1);
        DrawCell(X, Y, false);
        // Each of 8 frames moves the object 2 pixels down and cuts 2 rows off its bottom, from 46
        // rows at k = 0 to 32 at k = 7, so it sinks into the cell.
        Back().BlitKeyed(P.Left, P.Top + 2 * k, {OL, OT, OL + PartWidth, OT + 46 - 2 * k}, *AParts);
        DrawCellTop(X, Y + 1);
        CopyToForm(Touched);
        WaitTimer(Timer, false);
    }
    // The floor tile's rectangle in BParts, 16 tiles per row, without its top StripHeight rows.
    const TRect Floor{(ccFloor & 15) * PartWidth, (ccFloor / 16) * PartHeight + StripHeight,
                      (ccFloor & 15) * PartWidth + PartWidth, (ccFloor / 16) * PartHeight + PartHeight};
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t Timer = StartTimer(Options ? 100 : 1);
        // Eight half-blend passes fade the floor over the sunken object.
        Transition(Back(), P.Left, P.Top + StripHeight, Floor, *BParts, trHalfBlend, 1, 0, nullptr);
        DrawCellTop(X, Y + 1);
        CopyToForm(Touched);
        WaitTimer(Timer, false);
    }
}
