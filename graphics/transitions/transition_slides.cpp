#include <cstring>
#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_step.h"
#include "graphics/kernels/pixel_kernels.h"
#include "graphics/transitions/transition.h"
#include "graphics/transitions/transition_frames.h"

namespace {

// The first frame F of a slide in one pass over the rows of the W x H area at (X, Y): each
// row is saved in Background, then the sprite's row lands on it, keyed. The frame restores
// nothing: the area still is the background.
void SaveAndShowFirst(TBitmapX& Target, int32_t X, int32_t Y, TBitmapX& Background, const TBitmapX& Source,
                      const TSlideFrame& F) {
    const TRect shown = ShownPart(Target, X, Y, Background.PixWidth, Background.PixHeight);
    int32_t sx = Shifted(X, F.At.X), sy = Shifted(Y, F.At.Y);
    TRect sprite = F.Sprite;
    // A sprite from the target itself lands after the whole area is saved.
    const bool apart = &Source != &Target;
    const bool lands = Target.ClipBlit(sx, sy, sprite, Source);
    for (int32_t y = shown.Bottom - 1; y >= shown.Top && !IsEmpty(shown); --y) {
        uint8_t* row = Target.Row(y);
        std::memcpy(Background.Row(int32_t(int64_t(y) - Y)) + 3 * (int64_t(shown.Left) - X), row + 3 * shown.Left,
                    3 * size_t(shown.Right - shown.Left));
        if (apart && lands && y >= sy && y < sy + (sprite.Bottom - sprite.Top))
            RuleRow(TPixelRule::Copy, row + 3 * sx, Source.Row(sprite.Top + y - sy) + 3 * sprite.Left,
                    sprite.Right - sprite.Left, true);
    }
    if (!apart) Target.BlitKeyed(Shifted(X, F.At.X), Shifted(Y, F.At.Y), F.Sprite, Source);
}

// A colour-keyed sprite slides in over the saved background; never cut short. Every slide
// that runs ends with exactly the sprite over the background.
bool Slide(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, TSlide Kind, int32_t D, int32_t Ms,
           TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control || D == 0) return ShowSprite(Target, X, Y, Source, Control);
    if (NoTransitions()) Ms = 0;
    const int32_t W = Source.PixWidth, H = Source.PixHeight;
    const TScratchBitmap background(W, H);
    bool saved = false;
    const int32_t frames = SlideFrames(Kind, D, W, H);
    RunSteps(
        frames, {.Ms = Ms, .SkipTest = false},
        [&](int32_t k) {
            const TSlideFrame f = SlideStep(Kind, D, W, H, k);
            if (!saved) {
                SaveAndShowFirst(Target, X, Y, *background, Source, f);
                saved = true;
                return;
            }
            Target.BlitCopy(Shifted(X, f.Restore.Left), Shifted(Y, f.Restore.Top), f.Restore, *background, false);
            Target.BlitKeyed(Shifted(X, f.At.X), Shifted(Y, f.At.Y), f.Sprite, Source);
        },
        [&](int32_t) { RepaintControl(Control); }, [] {});
    // From the left or the top the last frame stands shifted by the remainder, from the
    // right or the bottom it leaves the remainder out: the background goes back and the
    // sprite is put whole. A slide from the left or the top also shows the sprite when
    // its grain is wider than the sprite; one from the top that ran its frames always.
    bool final;
    switch (Kind) {
        case TSlide::FromLeft: final = W / D != 0; break;
        case TSlide::FromTop: final = W / D != 0 || frames > 0; break;
        case TSlide::FromRight: final = frames > 0 && W % D != 0; break;
        default: final = frames > 0 && H % D != 0; break;
    }
    if (final) {
        // Before any frame the area still is the background.
        if (saved) Target.BlitCopy(X, Y, background->BoundsRect, *background, false);
        ShowSprite(Target, X, Y, Source, Control);
    }
    return EndEffectSkip();
}

}  // namespace

bool SlideFromLeft(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                   TControl* Control) {
    return Slide(Target, X, Y, Source, TSlide::FromLeft, Steps, Ms, Control);
}

bool SlideFromRight(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                    TControl* Control) {
    return Slide(Target, X, Y, Source, TSlide::FromRight, Steps, Ms, Control);
}

bool SlideFromTop(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                  TControl* Control) {
    return Slide(Target, X, Y, Source, TSlide::FromTop, Steps, Ms, Control);
}

bool SlideFromBottom(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control) {
    return Slide(Target, X, Y, Source, TSlide::FromBottom, Steps, Ms, Control);
}
