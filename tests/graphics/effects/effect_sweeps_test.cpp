// The staggered blinds frame by frame: what each frame shows, from the sweep formulas
// written out here line by line, for the fills, the bitmap transitions and the canvas
// transitions.
#include <cstring>
#include <functional>
#include <utility>

#include "graphics/effect_fixture.h"
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/fills/fill_effects.h"
#include "graphics/transitions/transition.h"

namespace {

// A line of the W x H area: column or row At (outside 0..W-1 or 0..H-1 it draws nothing).
struct TLine {
    bool Column;
    int64_t At;
};
using TLines = std::vector<TLine>;

// The sweep of a kind: its frame count and the lines of frame k, for band size S.
struct TSweepRule {
    const char* Name;
    std::function<int64_t(int64_t S, int64_t W, int64_t H)> Frames;
    std::function<TLines(int64_t S, int64_t W, int64_t H, int64_t K)> Lines;
};

int64_t Ceil(int64_t A, int64_t B) { return (A + B - 1) / B; }

// Line e of band b in frame b + e: offset e + S (k - e) from the leading edge.
TLines Leading(int64_t S, int64_t K, bool Column, std::function<int64_t(int64_t)> Place) {
    TLines out;
    for (int64_t e = 0; e < S; ++e) out.push_back({Column, Place(e + S * (K - e))});
    return out;
}

const TSweepRule Right{"right", [](int64_t S, int64_t W, int64_t) { return S + Ceil(W, S); },
                       [](int64_t S, int64_t, int64_t, int64_t K) { return Leading(S, K, true, [](int64_t m) { return m; }); }};
const TSweepRule Left{"left", [](int64_t S, int64_t W, int64_t) { return S + Ceil(W, S); },
                      [](int64_t S, int64_t W, int64_t, int64_t K) { return Leading(S, K, true, [=](int64_t m) { return W - m; }); }};
const TSweepRule Down{"down", [](int64_t S, int64_t, int64_t H) { return S + Ceil(H, S); },
                      [](int64_t S, int64_t, int64_t, int64_t K) { return Leading(S, K, false, [](int64_t m) { return m; }); }};
const TSweepRule Up{"up", [](int64_t S, int64_t, int64_t H) { return S + Ceil(H, S); },
                    [](int64_t S, int64_t, int64_t H, int64_t K) { return Leading(S, K, false, [=](int64_t m) { return H - m; }); }};
// Pairs of rows c + h and c - h - 1 around c = S (k - h), h = 0..S div 2.
const TSweepRule RowsOut{"rows out", [](int64_t S, int64_t, int64_t H) { return S + Ceil(H, S); },
                         [](int64_t S, int64_t, int64_t, int64_t K) {
                             TLines out;
                             for (int64_t h = 0; h <= S / 2; ++h) {
                                 const int64_t c = S * (K - h);
                                 out.push_back({false, c + h});
                                 out.push_back({false, c - h - 1});
                             }
                             return out;
                         }};
// From both edges: m while m < Span div 2, and Span - m while that is >= Span div 2.
TLines Inward(int64_t S, int64_t Span, int64_t K, bool Column) {
    TLines out;
    for (int64_t e = 0; e < S; ++e) {
        const int64_t m = e + S * (K - e);
        if (m < Span / 2) out.push_back({Column, m});
        if (Span - m >= Span / 2) out.push_back({Column, Span - m});
    }
    return out;
}
const TSweepRule ColumnsIn{"columns in", [](int64_t S, int64_t W, int64_t) { return S + (Ceil(W, S) + 1) / 2; },
                           [](int64_t S, int64_t W, int64_t, int64_t K) { return Inward(S, W, K, true); }};
const TSweepRule RowsIn{"rows in", [](int64_t S, int64_t, int64_t H) { return S + Ceil(H, S); },
                        [](int64_t S, int64_t, int64_t H, int64_t K) { return Inward(S, H, K, false); }};

// Draws a line of the W x H area at (X, Y) of Model: Paint(x, y) for each of its pixels.
void DrawLine(const TLine& L, int32_t W, int32_t H, const std::function<void(int32_t, int32_t)>& Paint) {
    if (L.At < 0 || L.At >= (L.Column ? W : H)) return;
    for (int32_t i = 0; i < (L.Column ? H : W); ++i) Paint(L.Column ? int32_t(L.At) : i, L.Column ? i : int32_t(L.At));
}

constexpr int32_t X = 5, Y = 4;
const int32_t Sizes[][2] = {{23, 17}, {24, 16}};
const int32_t Grains[] = {1, 3, 4, 5};

class EffectSweeps : public EffectTest {
protected:
    // Runs one effect and checks every frame against the rule: after frame k the lines of
    // frames 0..k are drawn, by Paint on the model, and nothing else changed.
    template <class RunFn, class PaintFn>
    void Check(const TSweepRule& Rule, int32_t W, int32_t H, int32_t S, RunFn Run, PaintFn Paint) {
        SCOPED_TRACE(testing::Message() << Rule.Name << " " << W << "x" << H << " band " << S);
        auto target = Pattern(40, 30, 9), model = Pattern(40, 30, 9);
        TFrameControl control(*target);
        Run(*target, &control);
        const int64_t frames = Rule.Frames(S, W, H);
        ASSERT_EQ(control.Frames.size(), size_t(frames));
        for (int64_t k = 0; k < frames; ++k) {
            for (const TLine& l : Rule.Lines(S, W, H, k))
                DrawLine(l, W, H, [&](int32_t x, int32_t y) { Paint(*model, x, y); });
            ASSERT_TRUE(control.Frames[size_t(k)] == Bytes(*model)) << "frame " << k;
        }
    }
};

}  // namespace

TEST_F(EffectSweeps, TransitionBlindsShowTheirLinesFrameByFrame) {
    using TFn = bool (*)(TBitmapX&, int32_t, int32_t, const TBitmapX&, int32_t, int32_t, TControl*);
    const std::pair<TFn, const TSweepRule*> kinds[] = {{BlindsRight, &Right},         {BlindsLeft, &Left},
                                                       {BlindsDown, &Down},           {BlindsUp, &Up},
                                                       {BlindsRowsOut, &RowsOut},     {BlindsColumnsIn, &ColumnsIn},
                                                       {BlindsRowsIn, &RowsIn}};
    for (auto [run, rule] : kinds)
        for (auto [W, H] : Sizes)
            for (int32_t S : Grains) {
                auto source = Pattern(W, H, 4);
                Check(*rule, W, H, S, [&, run = run](TBitmapX& T, TControl* C) { run(T, X, Y, *source, S, 0, C); },
                      [&](TBitmapX& M, int32_t x, int32_t y) { std::memcpy(M.PixelAddress(X + x, Y + y), source->PixelAddress(x, y), 3); });
            }
}

TEST_F(EffectSweeps, CanvasBlindsShowTheirLinesFrameByFrame) {
    using TFn = bool (*)(TCanvas&, int32_t, int32_t, TBitmapX&, int32_t, int32_t, TControl*);
    const std::pair<TFn, const TSweepRule*> kinds[] = {
        {CanvasBlindsRight, &Right},     {CanvasBlindsLeft, &Left},           {CanvasBlindsDown, &Down},
        {CanvasBlindsUp, &Up},           {CanvasBlindsRowsOut, &RowsOut},     {CanvasBlindsColumnsIn, &ColumnsIn},
        {CanvasBlindsRowsIn, &RowsIn}};
    for (auto [run, rule] : kinds)
        for (auto [W, H] : Sizes)
            for (int32_t S : Grains) {
                auto picture = Pattern(W, H, 4);
                Check(*rule, W, H, S,
                      [&, run = run](TBitmapX& T, TControl* C) {
                          TCanvas canvas(T);
                          run(canvas, X, Y, *picture, S, 0, C);
                      },
                      [&](TBitmapX& M, int32_t x, int32_t y) { std::memcpy(M.PixelAddress(X + x, Y + y), picture->PixelAddress(x, y), 3); });
            }
}

// The fills name their blinds after the side they start from: BlindsLeft sweeps to the
// right from Left, BlindsRight to the left from Right.
TEST_F(EffectSweeps, FillBlindsFillTheirLinesFrameByFrame) {
    using TFn = void (*)(TBitmapX&, TRect, int32_t, int32_t, TColor, TControl*);
    const std::pair<TFn, const TSweepRule*> kinds[] = {
        {FillBlindsLeft, &Right}, {FillBlindsRight, &Left}, {FillBlindsDown, &Down}, {FillBlindsUp, &Up}};
    for (auto [run, rule] : kinds)
        for (auto [W, H] : Sizes)
            for (int32_t S : Grains)
                Check(*rule, W, H, S, [&, run = run, W = W, H = H](TBitmapX& T, TControl* C) { run(T, {X, Y, X + W, Y + H}, S, 0, 0x102030, C); },
                      [&](TBitmapX& M, int32_t x, int32_t y) {
                          uint8_t* p = M.PixelAddress(X + x, Y + y);
                          p[0] = 0x10;  // blue, green, red of $102030
                          p[1] = 0x20;
                          p[2] = 0x30;
                      });
}

// The canvas is told of each copy, so the rows a frame copies can be read back, rows
// copied again included: with an even band the last pair of the rows-out sweep meets
// rows already drawn, which no pixel shows.
TEST_F(EffectSweeps, CanvasRowBlindsCopyTheRowsOfEachFrame) {
    struct TTellingSurface : TPixelSurface {
        std::unique_ptr<TBitmapX> Pixels = Pattern(40, 30, 9);
        std::vector<TRect> Told;
        int32_t SurfaceWidth() const override { return Pixels->PixWidth; }
        int32_t SurfaceHeight() const override { return Pixels->PixHeight; }
        uint8_t* SurfaceRow(int32_t Y) override { return Pixels->SurfaceRow(Y); }
        void SurfaceChanged(const TRect& R) override { Told.push_back(R); }
    };
    struct TToldControl : TControl {
        TTellingSurface& Surface;
        std::vector<std::vector<TRect>> Frames;
        explicit TToldControl(TTellingSurface& S) : Surface(S) {}
        void Repaint() override { Frames.push_back(std::exchange(Surface.Told, {})); }
    };
    using TFn = bool (*)(TCanvas&, int32_t, int32_t, TBitmapX&, int32_t, int32_t, TControl*);
    const std::pair<TFn, const TSweepRule*> kinds[] = {
        {CanvasBlindsDown, &Down}, {CanvasBlindsUp, &Up}, {CanvasBlindsRowsOut, &RowsOut}, {CanvasBlindsRowsIn, &RowsIn}};
    for (auto [run, rule] : kinds)
        for (auto [W, H] : Sizes)
            for (int32_t S : Grains) {
                SCOPED_TRACE(testing::Message() << rule->Name << " " << W << "x" << H << " band " << S);
                auto picture = Pattern(W, H, 4);
                TTellingSurface surface;
                TCanvas canvas(surface);
                TToldControl control(surface);
                run(canvas, X, Y, *picture, S, 0, &control);
                const int64_t frames = rule->Frames(S, W, H);
                ASSERT_EQ(control.Frames.size(), size_t(frames));
                for (int64_t k = 0; k < frames; ++k) {
                    std::vector<TRect> want, told;
                    for (const TLine& l : rule->Lines(S, W, H, k))
                        if (l.At >= 0 && l.At < H) want.push_back({X, Y + int32_t(l.At), X + W, Y + int32_t(l.At) + 1});
                    // Copies of rows off the picture draw nothing, whether or not they are made.
                    for (const TRect& r : control.Frames[size_t(k)])
                        if (r.Top >= Y && r.Bottom <= Y + H) told.push_back(r);
                    ASSERT_EQ(told, want) << "frame " << k;
                }
            }
}
