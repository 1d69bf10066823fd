/*
 * The stage-select panel drawn over Back at (X, Y). The area under it is saved, then the shadow,
 * panel, thumbnail and three-digit number are drawn. A button-menu loop follows: buttons 0 and 1
 * step one stage back or forward, and buttons 2 and 3 step five. Each change slides the new
 * thumbnail in through timed frames drawn straight on Canvas. Result 16 returns the shown stage
 * and remembers it in LastSelectedStage. Any other result outside 0..3 returns -1, and either way
 * the saved area is put back first.
 */
#include <algorithm>
#include <cstdio>

#include "base/archive.h"
#include "base/routines.h"
#include "base/timers.h"
#include "game/game_form.h"
#include "game/game_state.h"
#include "graphics/core/bitmap.h"
#include "graphics/transitions/transition.h"
#include "graphics/core/canvas.h"
#include "graphics/core/text.h"
#include "stage/stage.h"

namespace {

constexpr int32_t ThumbW = 180, ThumbH = 120, ThumbX = 6, ThumbY = 32;
constexpr int32_t NumberX = 6, NumberY = 156;
constexpr int32_t PanelW = 192, PanelH = 204;
constexpr int32_t ChooseStage = 16;
constexpr int32_t Frames = 18, FrameStep = 10;

std::unique_ptr<TBitmapX> Thumbnail(int32_t Stage) {
    char Name[16];
    std::snprintf(Name, sizeof Name, "MMAP%3.3d", Stage);
    auto B = TBitmapX::CreateFromArchive(GameArchive.get(), Name);
    // A missing thumbnail slides in as an empty (black) picture.
    if (B->Empty()) B = TBitmapX::CreateBlank(ThumbW, ThumbH, 0, false);
    return B;
}

void DrawStageNo(TBitmapX& Back, const TBitmapX& Digits, int32_t X, int32_t Y, int32_t Stage) {
    // Three digits, so stages above 999 show as 999.
    DrawBitmapNumber(Back, Digits, X, Y, 3, std::min(Stage, 999), false, false, dmNormal, false, 0, 0, 14, nullptr);
}

// Frame n of a slide: Draw puts the frame, then the frame's time passes (pumping).
template <class DrawFrame>
void TimedFrame(int32_t Ms, DrawFrame Draw) {
    const int32_t Slot = StartTimer(Ms);
    Draw();
    WaitTimer(Slot, true);
}

} // namespace

int32_t TGame::SelectStage(int32_t X, int32_t Y) {
    TStage& St = *GameStage;
    int32_t S = LastSelectedStage;
    auto Digits = TBitmapX::CreateFromArchive(GameArchive.get(), "Numeric3");
    // The saved area is 8 px wider and taller than the panel, which takes in the 8-px shadow.
    auto Saved = Back->CopyToNew({X, Y, X + 200, Y + 212});
    Back->DrawShadow({X, Y, X + PanelW, Y + PanelH}, 8, 50, nullptr);
    if (auto Panel = TBitmapX::CreateFromArchive(GameArchive.get(), "STAGER")) ShowSprite(*Back, X, Y, *Panel, nullptr);
    auto Thumb = Thumbnail(S);
    Back->PutBitmap(X + ThumbX, Y + ThumbY, *Thumb, dmNormal, nullptr);
    DrawStageNo(*Back, *Digits, X + NumberX, Y + NumberY, S);
    int32_t Shown = S;
    const int32_t AX = X + ThumbX, AY = Y + ThumbY;

    auto SlideFromLeft = [&](const TBitmapX& New, const TBitmapX* Old) {
        // N runs 17 down to 0. The new picture's right part grows in from the left edge, and the
        // old picture's left part is pushed to the right. Frames take 5 ms until N = 3, then 17,
        // 29, 41 and 53 ms, so the slide slows to a stop.
        for (int32_t N = Frames - 1; N >= 0; --N)
            TimedFrame(N > 3 ? 5 : 53 - 12 * N, [&] {
                Canvas->CopyRect({AX, AY, AX + ThumbW - FrameStep * N, AY + ThumbH}, const_cast<TBitmapX&>(New).Canvas(),
                                 {FrameStep * N, 0, ThumbW, ThumbH});
                if (Old && N > 0)
                    Canvas->CopyRect({AX + ThumbW - FrameStep * N, AY, AX + ThumbW, AY + ThumbH},
                                     const_cast<TBitmapX*>(Old)->Canvas(), {0, 0, FrameStep * N, ThumbH});
            });
    };
    auto SlideFromRight = [&](const TBitmapX& New, const TBitmapX* Old) {
        for (int32_t I = 0; I < Frames; ++I)
            TimedFrame(I < 15 ? 5 : 15 * I - 205, [&] {
                const int32_t Edge = FrameStep * (I + 1);
                if (Old && I < Frames - 1)
                    Canvas->CopyRect({AX, AY, AX + ThumbW - Edge, AY + ThumbH}, const_cast<TBitmapX*>(Old)->Canvas(),
                                     {Edge, 0, ThumbW, ThumbH});
                Canvas->CopyRect({AX + ThumbW - FrameStep - FrameStep * I, AY, AX + ThumbW, AY + ThumbH},
                                 const_cast<TBitmapX&>(New).Canvas(), {0, 0, Edge, ThumbH});
            });
    };

    int32_t B = 0;
    for (;;) {
        // Buttons 0 and 2 go back and are off at stage 0; buttons 1 and 3 go forward and are off
        // at StageCount.
        StageBtnMenu.ItemEnabled[0] = StageBtnMenu.ItemEnabled[2] = S != 0;
        StageBtnMenu.ItemEnabled[1] = StageBtnMenu.ItemEnabled[3] = S != St.StageCount;
        const int32_t R = ExecBtnMenu(*Back, X, Y, StageBtnMenu, *this, B, true);
        if (R < 0 || R > 3) {
            const int32_t Result = R == ChooseStage ? S : -1;
            Back->BlitCopy(X, Y, Saved->BoundsRect, *Saved, false);
            Repaint();
            if (Result != -1) LastSelectedStage = S;
            return Result;
        }
        const bool Back1 = R == 0 || R == 2;
        // A step past either end is ignored, even if the button was pressed.
        if (Back1 ? S < 1 : S >= St.StageCount) continue;
        if (R == 0 || R == 1)
            S += R == 0 ? -1 : 1;
        else
            AddInRange(S, R == 2 ? -5 : 5, 0, St.StageCount, false);
        auto New = Thumbnail(S);
        // Only a one-stage step moves the old thumbnail out; a five-stage step draws the new one
        // over what is already shown.
        const TBitmapX* Old = R <= 1 ? Thumb.get() : nullptr;
        if (Back1)
            SlideFromLeft(*New, Old);
        else
            SlideFromRight(*New, Old);
        // The slides draw only on Canvas, so Back receives the final thumbnail for later repaints.
        Back->PutBitmap(AX, AY, *New, dmNormal, nullptr);
        Thumb = std::move(New);
        B = R;
        // The number is redrawn only when it changes, after its 60×30 area is blacked out.
        if (S != Shown) {
            Back->FillRect({X + NumberX, Y + NumberY, X + NumberX + 60, Y + NumberY + 30}, 0, nullptr);
            DrawStageNo(*Back, *Digits, X + NumberX, Y + NumberY, S);
            Shown = S;
            Repaint();
        }
    }
}
