/*
 * Checks the three column-blind transitions against a reference built from plain canvas copies.
 * The test tries every combination of effect, picture size, position, clip region and step count.
 * TFrameControl records the target at each frame, and SweepFrames gives the expected frame count.
 * SweepLines gives the strips of each frame, which are copied onto an equally clipped second
 * canvas and compared byte for byte.
 */
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "graphics/effect_fixture.h"
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/effects/effect_geometry.h"

namespace {

using TBlindsFn = bool (*)(TCanvas&, int32_t, int32_t, TBitmapX&, int32_t, int32_t, TControl*);

}  // namespace

using CanvasBlinds = EffectTest;

// The column blinds copy a frame's columns row by row; every frame must be the pixels of
// one clipped canvas copy per column.
TEST_F(CanvasBlinds, ColumnFramesAreThoseOfOneCanvasCopyPerColumn) {
    const struct {
        TBlindsFn Run;
        TSweep Kind;
    } Kinds[] = {{CanvasBlindsRight, TSweep::Right}, {CanvasBlindsLeft, TSweep::Left},
                 {CanvasBlindsColumnsIn, TSweep::ColumnsIn}};
    const int32_t Sizes[][2] = {{37, 23}, {1, 1}, {6, 3}};
    // Positions near INT32_MAX and INT32_MIN, and {-36, 40} below the 32-row target, make frames
    // whose copies fall wholly outside the target.
    const TPoint At[] = {{0, 0}, {-5, -7}, {30, 20}, {4, 3}, {INT32_MAX - 3, 0}, {INT32_MIN + 2, -3}, {-36, 40}};
    // nullopt selects no clip at all, while an empty TRegion clips everything away.
    const std::optional<TRegion> Clips[] = {std::nullopt, CreateRectRgn(2, 3, 33, 27), CreateRectRgn(-9, 5, 60, 60),
                                            TRegion(), CreateRoundRectRgn(1, 2, 36, 30, 20, 14)};
    for (const auto& k : Kinds)
        for (const auto& s : Sizes)
            for (const TPoint& p : At)
                for (const auto& clip : Clips)
                    for (int32_t steps : {1, 3, 8}) {
                        auto target = Pattern(40, 32, 1), expect = Pattern(40, 32, 1);
                        auto picture = Sprite(s[0], s[1], 2);
                        TCanvas canvas(*target), plain(*expect);
                        if (clip) {
                            canvas.SelectClipRgn(&*clip);
                            plain.SelectClipRgn(&*clip);
                        }
                        TFrameControl control(*target);
                        k.Run(canvas, p.X, p.Y, *picture, steps, 0, &control);
                        const int32_t frames = SweepFrames(k.Kind, steps, s[0], s[1]);
                        ASSERT_EQ(control.Frames.size(), size_t(frames));
                        TRectList lines;
                        for (int32_t f = 0; f < frames; ++f) {
                            SweepLines(k.Kind, steps, s[0], s[1], f, lines);
                            // Strips build up on plain across frames, so frame f is compared with
                            // the strips of frames 0 through f together.
                            for (const TRect& l : lines) plain.CopyRect(Moved(l, p.X, p.Y), picture->Canvas(), l);
                            ASSERT_EQ(control.Frames[size_t(f)], Bytes(*expect))
                                << int(k.Kind) << " " << s[0] << "x" << s[1] << " at " << p.X << "," << p.Y
                                << " clip " << (clip ? clip->Bounds().Left : -1) << " steps " << steps << " frame " << f;
                        }
                    }
}
