/*
 * Draws the stage's counters and numbers from digit strips into the back buffer, and pops a number
 * up digit by digit on the form. The Draw* members differ in strip, place count, cap and draw
 * mode; values over a cap are drawn as the cap.
 */
#include "stage/stage.h"
#include <algorithm>
#include <string>
#include "base/timers.h"
#include "graphics/canvas_effects/canvas_helpers.h"
#include "graphics/core/text.h"

namespace {

// Glyphs in each digit strip.
constexpr int32_t DigitGlyphs = 14;

void Number(TBitmapX& Dest, const TBitmapX& Strip, int32_t X, int32_t Y, int32_t Digits, int32_t Value,
            int32_t Cap, bool ZeroPad, TDrawMode Mode)
{
    // Values over Cap show as Cap: 123456789 in eight places shows 99999999.
    DrawBitmapNumber(Dest, Strip, X, Y, Digits, std::min(Value, Cap), ZeroPad, false, Mode, false, 0, 0,
                     DigitGlyphs, nullptr);
}

// Three places; a number of four digits or more shows as dashes.
void StageNumber(TBitmapX& Dest, const TBitmapX& Strip, int32_t X, int32_t Y, int32_t Value, TDrawMode Mode)
{
    DrawBitmapNumber(Dest, Strip, X, Y, 3, Value, false, false, Mode, Value >= 1000, 0, 0, DigitGlyphs, nullptr);
}

}  // namespace

void TStage::DrawStageNumber(int32_t X, int32_t Y, int32_t Value) { StageNumber(Back(), *Numeric, X, Y, Value, dmNormal); }

void TStage::DrawStatusStageNo(int32_t X, int32_t Y, int32_t Value) { StageNumber(Back(), *Numeric3, X, Y, Value, dmAdd); }

void TStage::DrawResultNumber(int32_t X, int32_t Y, int32_t Value)
{
    Number(Back(), *Numeric, X, Y, 8, Value, 99999999, true, dmNormal);
}

void TStage::DrawTotalScore(int32_t X, int32_t Y, int32_t Value, bool Additive)
{
    // Additive draws the score with dmAdd over what is there.
    Number(Back(), *Numeric3, X, Y, 8, Value, 99999999, true, Additive ? dmAdd : dmNormal);
}

void TStage::DrawStageScore(int32_t X, int32_t Y, int32_t Value)
{
    Number(Back(), *Numeric2, X, Y, 7, Value, 9999999, true, dmNormal);
}

void TStage::DrawStepCount(int32_t X, int32_t Y, int32_t Value)
{
    Number(Back(), *Numeric3, X, Y, 4, Value, 9999, true, dmNormal);
}

void TStage::DrawBestSteps(int32_t X, int32_t Y, int32_t Value)
{
    Number(Back(), *Numeric2, X, Y, 4, Value, 9999, true, dmNormal);
}

int32_t TStage::PopupNumber(int32_t X, int32_t Y, int32_t Value)
{
    constexpr int32_t W = 20, H = 30;
    // Negative values show as 0, and values over seven digits as 9999999.
    const std::string Text = std::to_string(std::clamp(Value, 0, 9999999));
    const int32_t N = int32_t(Text.size());
    // Digits are 20 pixels wide, so the text is centred on X: three digits start 30 pixels left of
    // it.
    const int32_t Left = X - 10 * N;
    int32_t FrameMs = 0;
    const std::unique_ptr<TBitmapX> Scratch = TBitmapX::CreateBlank(W, H, 0, false);
    for (int32_t k = 0; k < N; ++k) {
        const int32_t Digit = Text[k] - '0';
        // to_string gives no leading zeros, so only the value 0 keeps 0 ms frames; once a nonzero
        // digit appears, every later frame takes 6 ms.
        if (Digit != 0)
            FrameMs = 6;
        const int32_t DX = Left + W * k;
        // The back buffer under each digit is saved so that every frame restores it before drawing
        // the digit again.
        const std::unique_ptr<TBitmapX> Saved = Back().CopyToNew({DX, Y, DX + W, Y + H});
        // The digit slides from 28 to 2 pixels above Y in 14 frames, drawn only onto the form; the
        // back buffer stays unchanged.
        for (int32_t dy = -28; dy <= -2; dy += 2) {
            const int32_t Timer = StartTimer(FrameMs);
            Scratch->BlitCopy(0, 0, {0, 0, W, H}, *Saved, false);
            Scratch->BlitAlphaOpacity(0, dy, {W * Digit, 0, W * Digit + W, H}, *Numeric3, 100, false);
            PutBitmapOnCanvas(Form(), DX, Y, *Scratch, nullptr);
            WaitTimer(Timer, true);
        }
    }
    // Returns the number of digits shown.
    return N;
}
