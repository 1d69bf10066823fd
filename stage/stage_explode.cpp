/*
 * Animates a bomb move's explosion. Cells go off wave by wave in BlastGrid's numbering, and each
 * adds WavePoints to running totals shown live. Each cell then counts through explosion frames
 * 0..8, with bomb frames added on top, before it takes its after-blast code. The animation draws
 * through Scene, so DrawCell shows it instead of the live board. ClearKeyArmed is held at 0
 * throughout and restored at the end.
 */
#include <algorithm>
#include <limits>
#include "base/archive.h"
#include "base/timers.h"
#include "base/waits.h"
#include "base/wave_sound.h"
#include "graphics/core/text.h"
#include "stage/core/blast.h"
#include "stage/stage.h"

namespace {

// A cell's explosion runs while its counter is 0..8; -1 (none), 9 and 10 count as above.
bool Running(int32_t Counter) { return uint32_t(Counter) <= 8; }

int32_t AddSaturated(int32_t A, int32_t B)
{
    // The sum is taken in 64 bits and capped at INT32_MAX, so large chains cannot overflow.
    return int32_t(std::min<int64_t>(int64_t(A) + B, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void TStage::DrawExplosionFrame(int32_t X, int32_t Y, int32_t Frame, int32_t Points, int32_t Rise)
{
    const int32_t Kind = BlastPictureKind(Scene[CellIndex(X, Y)], KeyTaken);
    if (Kind >= 0)
        DrawAnimFrame(X, Y, Kind, Frame);
    const TRect P = PartRect(X, Y);
    DrawBitmapNumber(Back(), *Numeric4, P.Left, P.Top + Rise, 5, Points, false, false, dmNormal, false, 0, 0, 14,
                     nullptr);
}

void TStage::ExplodeAnimation(const TMoveResult& R)
{
    const TExplosion& E = R.Explosion;
    const uint8_t Armed = ClearKeyArmed;
    ClearKeyArmed = 0;
    // The cursor is left alone in demo and replay.
    const bool Cursor = PlayMode != pmDemo && PlayMode != pmReplay;
    if (Cursor)
        Host.ChangeCursor(2, true);
    std::array<int32_t, BoardCells> Counter;
    Counter.fill(-1);
    CopyBoard(R.Stepped, Scene);
    SceneX = PlayerX;
    SceneY = PlayerY;
    int32_t Total = R.TotalScoreAfterStep, Score = R.StageScoreAfterStep;
    PlayArchiveSound(GameArchive.get(), "BOMB", false, true, false);
    // A nonzero Options slows each frame from 10 to 59 ms.
    const int32_t FrameMs = Options ? 59 : 10;
    // The copied area extends past the cells so that overhanging bomb frames reach the form.
    const TRect Inner{BoardOffsetX - 18, -26, BoardOffsetX + 672, 460};

    // A cell that has run takes its code after the blast, then is drawn plainly.
    const auto Settle = [&](int32_t X, int32_t Y) {
        const int32_t C = CellIndex(X, Y);
        // Counter 9 turns into 10 only once, so the after-blast code is taken once and the cell
        // then draws plainly.
        if (Counter[C] == 9) {
            Counter[C] = 10;
            Scene[C] = R.After[C];
        }
        DrawCell(X, Y, true);
    };
    // Cells of the current wave show bomb frame 0. A running cell advances its counter here, so it
    // shows bomb frames 1..9, after which it stops running.
    const auto Bursts = [&](int32_t Wave) {
        for (int32_t x = InnerLeft; x <= InnerRight; ++x)
            for (int32_t y = InnerTop; y <= InnerBottom; ++y) {
                const int32_t C = CellIndex(x, y);
                if (Wave > 0 && BlastGrid[C] == Wave)
                    DrawBombFrame(x, y, 0);
                else if (Running(Counter[C]))
                    DrawBombFrame(x, y, ++Counter[C]);
            }
    };

    for (int32_t k = 1; k <= E.Waves; ++k) {
        const int32_t Timer = StartTimer(FrameMs);
        for (int32_t x = InnerLeft; x <= InnerRight; ++x)
            for (int32_t y = InnerTop; y <= InnerBottom; ++y) {
                const int32_t C = CellIndex(x, y);
                if (BlastGrid[C] == k) {
                    // A cell's points are added at the moment it goes off, and each cell's popup
                    // rises from offset 8, then 9 - counter (9 down to 1).
                    Total = AddSaturated(Total, WavePoints(k));
                    Score = AddSaturated(Score, WavePoints(k));
                    Scene[C] = E.Blasting[C];
                    Counter[C] = 0;
                    DrawExplosionFrame(x, y, 0, WavePoints(k), 8);
                    DrawCountersOf(Total, Score, true);
                } else if (Running(Counter[C])) {
                    DrawExplosionFrame(x, y, Counter[C], WavePoints(BlastGrid[C]), 9 - Counter[C]);
                } else {
                    Settle(x, y);
                }
            }
        Bursts(k);
        WaitTimer(Timer, false);
        CopyToForm(Inner);
    }
    // After the last wave, ticks continue until no counter is running. Left counts the running
    // cells on each pass.
    for (int32_t Left = 1; Left != 0;) {
        const int32_t Timer = StartTimer(FrameMs);
        Left = 0;
        for (int32_t x = InnerLeft; x <= InnerRight; ++x)
            for (int32_t y = InnerTop; y <= InnerBottom; ++y) {
                const int32_t C = CellIndex(x, y);
                if (Running(Counter[C])) {
                    ++Left;
                    DrawExplosionFrame(x, y, Counter[C], WavePoints(BlastGrid[C]), 9 - Counter[C]);
                } else {
                    Settle(x, y);
                }
            }
        Bursts(0);
        WaitTimer(Timer, false);
        CopyToForm(Inner);
        HandleMessages();
    }
    if (E.Chain >= 2)
        ChainBanner(E.Chain, E.Total);
    if (Cursor)
        Host.ChangeCursor(2, false);
    ClearKeyArmed = Armed;
}

void TStage::ChainBanner(int32_t Chain, int32_t Total)
{
    const int32_t Timer = StartTimer(2000);
    const TRect Box{240, 180, 400, 240};
    // The box is saved and put back after the banner, so the board behind it returns.
    const std::unique_ptr<TBitmapX> Saved = Back().CopyToNew(Box);
    Back().DarkenHalf(Box, false, nullptr);
    const int32_t Digits = PopupNumber(280, 210, Chain);
    // The image is placed 10 pixels per digit after the chain number, using the digit count
    // PopupNumber returns.
    const int32_t X = 280 + 10 * Digits;
    Back().DrawArchiveImage(X, 210, GameArchive.get(), "RENSA", 70);
    CopyToForm({X, 210, X + 80, 270});
    PopupNumber(320, 180, Total);
    Delay(100, false);
    // The banner stays until 2 s after its start, unless a key or click comes first.
    WaitTimerOrInput(Timer, true);
    Back().PutBitmapToForm(Box.Left, Box.Top, Form(), *Saved);
}
