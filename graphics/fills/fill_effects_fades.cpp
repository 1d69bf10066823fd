/*
 * The line fill, the fades to black or white and the 4 x 4 pattern dissolve to black, each working
 * on R row by row of the bitmap and ending with EndEffectSkip once it animates.
 */
#include <vector>

#include "graphics/effects/effect_geometry.h"
#include "graphics/kernels/effect_kernels.h"
#include "graphics/effects/effect_step.h"
#include "graphics/effects/effect_tables.h"
#include "graphics/fills/fill_effects.h"
#include "graphics/fills/fill_effects_frames.h"
#include "graphics/effects/kept_area.h"

bool FillLines(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    if (NoTransitions()) Steps = Ms = 0;
    // Steps is the frame count here; zero frames, or no control, is a plain fill.
    if (Steps <= 0 || !Control) return Bitmap.FillRectEx(R, Colour, false, Control);
    const int32_t W = R.Right - R.Left, H = R.Bottom - R.Top;
    TRectList lines;
    FilledSteps(Bitmap, R, Colour, Steps, Ms, Control, [&](int32_t k) {
        SpacedLines(true, Steps, W, H, k, lines);
        for (const TRect& l : lines) FillPart(Bitmap, R, l, Colour);
    });
    return EndEffectSkip();
}

namespace {

// The fades darken (or lighten) a saved copy of R through the fade ramp, then wait a
// step and fill R with the end colour.
bool Fade(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TControl* Control, bool ToWhite) {
    const TColor end = ToWhite ? 0xFFFFFF : 0;
    if (!Control) return Bitmap.FillRect(R, end, nullptr);
    R = Clipped(R, {0, 0, Bitmap.PixWidth, Bitmap.PixHeight});
    if (IsEmpty(R)) return EndEffectSkip();
    if (NoTransitions()) Steps = Ms = 0;
    // Clamped to 0..30 so it indexes FadeRamp's 31 rows; Steps 0 still runs one frame.
    Steps = Steps < 0 ? 0 : Steps > 30 ? 30 : Steps;
    const int32_t W = R.Right - R.Left, H = R.Bottom - R.Top, bytes = 3 * W;
    TKeptArea saved(W, H);
    RunSteps(
        Steps + 1, {.Ms = Ms},
        [&](int32_t k) {
            // The ramp row is read backwards: with Steps 2, frames 0, 1 and 2 use entries 2, 1 and
            // 0.
            const int32_t t = FadeRamp[Steps][Steps - k];
            // From the bottom up, the order the rows lie in memory, which streams fastest.
            for (int32_t y = R.Bottom - 1; y >= R.Top; --y) {
                uint8_t* row = Bitmap.Row(y) + 3 * R.Left;
                // On the first frame this copies the row before it is overwritten; later frames
                // read only the copy, so every frame fades from the original pixels.
                const uint8_t* from = saved.Row(y - R.Top, 0, row, bytes);
                ToWhite ? FadeBytesToWhite(row, from, bytes, t) : FadeBytes(row, from, bytes, t);
            }
            saved.FrameDone();
        },
        [&](int32_t) { RepaintControl(Control); }, [] {});
    Delay(Ms, true);
    Bitmap.FillRectEx(R, end, false, Control);
    return EndEffectSkip();
}

}  // namespace

bool FadeOut(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TControl* Control) {
    return Fade(Bitmap, R, Steps, Ms, Control, false);
}

bool FadeToWhite(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TControl* Control) {
    return Fade(Bitmap, R, Steps, Ms, Control, true);
}

void FillPattern(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TControl* Control) {
    if (FilledAtOnce(Bitmap, R, 0, Control)) return;
    R = Clipped(R, {0, 0, Bitmap.PixWidth, Bitmap.PixHeight});
    if (IsEmpty(R)) {
        EndEffectSkip();
        return;
    }
    if (NoTransitions()) Ms = 0;
    const int32_t W = R.Right - R.Left;
    const std::vector<uint8_t> black(size_t(3 * W), 0);
    // Steps 9 and up picks the 16-frame pattern, otherwise 8 frames.
    const bool fine = Steps >= 9;
    FilledSteps(Bitmap, R, 0, fine ? 16 : 8, Ms, Control, [&](int32_t k) {
        for (int32_t y = R.Top; y < R.Bottom; ++y) {
            // Masks follow the bitmap row y, not y - R.Top, so the pattern lines up with bitmap
            // rows wherever R starts.
            const auto& mask = fine ? DissolveOrder16[size_t(k)][size_t(y & 3)] : DissolveOrder8[size_t(k)][size_t(y & 3)];
            PatternPixels(Bitmap.Row(y) + 3 * R.Left, black.data(), W, W & 3, mask);
        }
    });
    EndEffectSkip();
}
