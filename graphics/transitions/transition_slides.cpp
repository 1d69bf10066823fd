#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_step.h"
#include "graphics/transitions/transition.h"
#include "graphics/transitions/transition_frames.h"

namespace {

// A colour-keyed sprite slides in over the saved background; never cut short. Every slide
// that runs ends with exactly the sprite over the background.
bool Slide(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, TSlide Kind, int32_t D, int32_t Ms,
           TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control || D == 0) return ShowSprite(Target, X, Y, Source, Control);
    if (NoTransitions()) Ms = 0;
    const int32_t W = Source.PixWidth, H = Source.PixHeight;
    const TScratchBitmap background = SaveArea(Target, X, Y, W, H);
    const int32_t frames = SlideFrames(Kind, D, W, H);
    RunSteps(
        frames, {.Ms = Ms, .SkipTest = false},
        [&](int32_t k) {
            const TSlideFrame f = SlideStep(Kind, D, W, H, k);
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
        Target.BlitCopy(X, Y, background->BoundsRect, *background, false);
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
