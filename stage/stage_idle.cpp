/*
 * Draws the player at rest and turns the mouse into steps. Idle redraws the standing frame once
 * when StepPose is set. IdleAnimTick counts ticks of the animation timer and, after a threshold,
 * turns the player to face down and plays the waiting animation. MouseStep either sends a step
 * toward the mouse to Move or, when the mouse is over the player, goes back to play mode.
 */
#include "stage/stage.h"
#include <cstdlib>
#include "graphics/core/color.h"
#include "stage/frame_tables.h"

namespace {

// Ticks of the animation timer before the waiting animation starts; at 110 ms a tick that is 22
// seconds.
constexpr int32_t WaitingAfterTicks = 200;

}  // namespace

void TStage::Idle()
{
    // Only a nonzero StepPose needs the standing frame drawn again; PushAnimation sets it to 1.
    if (!StepPose)
        return;
    ShowLive();
    const int32_t X = PlayerX, Y = PlayerY;
    const TRect P = PartRect(X, Y);
    DrawCell(X, Y, false);
    DrawCellBottom(X, Y - 1);
    DrawPart(*AParts, StandingFrame + Facing, P.Left, P.Top);
    DrawCellTop(X, Y + 1);
    CopyToForm(P);
    StepPose = 0;
}

void TStage::IdleAnimTick()
{
    IdleTicks += 1;
    if (IdleTicks <= WaitingAfterTicks)
        return;
    Facing = fcDown;
    // Only even ticks draw, so each waiting frame shows for two ticks: tick 202 gives frame (202 /
    // 2) % 4 = 1.
    if (IdleTicks % 2 != 0)
        return;
    ShowLive();
    const int32_t X = PlayerX, Y = PlayerY;
    DrawCellBottom(X, Y - 1);
    DrawCell(X, Y, false);
    DrawAnimFrame(X, Y, AnimWaiting, (IdleTicks / 2) % 4);
    DrawCellTop(X, Y + 1);
    CopyToForm(PartRect(X, Y));
}

int32_t TStage::MouseDirection() const
{
    const TRect P = PartRect(PlayerX, PlayerY);
    // A mouse inside the player's own part gives -1, which MouseStep takes as no step.
    if (MousePos.X >= P.Left && MousePos.X < P.Right && MousePos.Y >= P.Top && MousePos.Y < P.Bottom)
        return -1;
    const int32_t DX = MousePos.X - (P.Left + PartWidth / 2), DY = MousePos.Y - (P.Top + PartHeight / 2);
    // The longer axis from the part's centre wins, and a tie goes vertical: DX 10, DY -10 gives
    // dirUp.
    if (std::abs(DX) > std::abs(DY))
        return DX >= 0 ? dirRight : dirLeft;
    return DY >= 0 ? dirDown : dirUp;
}

void TStage::MouseStep()
{
    const int32_t D = MouseDirection();
    if (D < 0) {
        // No step: the stage waits for play again and the animation timer restarts.
        GameMode = gmPlaying;
        SetAnimCtrl(true);
        return;
    }
    Move(TDirection(D));
}
