/*
 * Slides a colour-keyed Source into place over Target from one of four sides, all through Slide,
 * which takes the frame count and each frame's geometry from SlideFrames and SlideStep. Each frame
 * copies back the part of the saved background that the sprite uncovered, then draws the sprite at
 * its new position. RunSteps runs with SkipTest false and an empty skip callback. Afterwards the
 * whole sprite may be put once more.
 */
#include "graphics/effect_geometry.h"
#include "graphics/effect_step.h"
#include "graphics/transition.h"

namespace {

// A colour-keyed sprite slides in over the saved background; never cut short.
bool Slide(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, TSlide Kind, int32_t D, int32_t Ms,
           TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    // A null Control or a zero grain shows the sprite at once; a zero D would also divide by zero
    // below.
    if (!Control || D == 0) return ShowSprite(Target, X, Y, Source, Control);
    if (NoTransitions()) Ms = 0;
    const int32_t W = Source.PixWidth, H = Source.PixHeight;
    // The background is copied before the first frame, so restores always use the pixels that were
    // there before the slide.
    const std::unique_ptr<TBitmapX> background = Target.CopyToNew({X, Y, X + W, Y + H});
    RunSteps(
        SlideFrames(Kind, D, W, H), {.Ms = Ms, .SkipTest = false},
        [&](int32_t k) {
            const TSlideFrame f = SlideStep(Kind, D, W, H, k);
            Target.BlitCopy(X + f.Restore.Left, Y + f.Restore.Top, f.Restore, *background, false);
            Target.BlitKeyed(X + f.At.X, Y + f.At.Y, f.Sprite, Source);
        },
        [&](int32_t) { RepaintControl(Control); }, [] {});
    // From the left or top the sprite is put whole at the end; from the right or bottom
    // only when the frames left a remainder narrower than the grain.
    const bool leading = Kind == TSlide::FromLeft || Kind == TSlide::FromTop;
    const int32_t length = Kind == TSlide::FromRight ? W : H;
    // From the right with W = 100, grain 30 gives 3 frames with remainder 10, so the sprite is put
    // whole; grain 25 leaves no remainder and it is not. From the left, W = 100 with grain 30
    // gives 3, not zero, so it is put; grain 200 gives 0 and it is not.
    if (leading ? W / D != 0 : (length / D > 0 && length % D != 0)) ShowSprite(Target, X, Y, Source, Control);
    return EndEffectSkip();
}

}  // namespace

// Steps is passed to Slide as the grain D.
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
