#include "graphics/effects/effect_copy.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <vector>

#include "graphics/kernels/column_kernels.h"
#include "graphics/kernels/pixel_kernels.h"
#include "graphics/kernels/run_kernels.h"

namespace {

// The map is planned once and replayed on every row. A plan is a list of passes, each of
// which writes a target column at most once: runs of neighbouring columns whose source
// columns are neighbours too (one block each) and lone pixels, or, where their vector
// loops are on, chunks of five pixels (a copy) or one span of the row under byte masks
// (a blend). A lone pixel
// moves four bytes where both rows hold them: a copy writes the neighbour's first byte,
// which the pass writes again later (chunks go first, then the four-byte pixels, then the
// rest); a blend puts that byte back as it was.

struct TEntry {
    int32_t X, S;   // target and source column
    int32_t Times;  // blends in a row of the one source column
};

struct TSingle {
    int32_t Dst, Src, Times;  // target and source bytes
};

struct TBlock {
    int32_t Dst, Src, Count, Times;
};

// Neighbouring target pixels of a copy, moved four bytes each from Offsets[First..].
struct TRun {
    int32_t Dst, First, Count;
};

struct TPass {
    std::vector<TShuffleChunk> Chunks;
    std::vector<TRun> Runs;
    std::vector<int32_t> Offsets;
    // The blend's four-byte pixels (those blended once or twice apart, as the spaced
    // columns are), and the three-byte pixels.
    std::vector<TSingle> WideOnce, WideTwice, Wide, Narrow;
    std::vector<TBlock> Blocks;
    // A blend pass may instead run over all the bytes of the row from SpanDst and SpanSrc,
    // blending where the masks say.
    std::vector<uint8_t> Once, Twice;
    int32_t SpanDst = 0, SpanSrc = 0;
};

// Neighbouring source columns at least this many are done as one block: a blend's block
// runs the blend loop, a copy's block (of 18 bytes or more) a few moves.
constexpr int32_t MinBlend = 16, MinCopy = 6;

uint32_t Load4(const uint8_t* P) {
    uint32_t v;
    std::memcpy(&v, P, 4);
    return v;
}

void Store4(uint8_t* P, uint32_t V) { std::memcpy(P, &V, 4); }

uint32_t Average4(uint32_t S, uint32_t D) { return ((S >> 1) & 0x7F7F7F7Fu) + ((D >> 1) & 0x7F7F7F7Fu); }

// Five pixels of a run whose source bytes lie within 32 of the row become a chunk; the
// chunks go first, so a pixel left just before one moves three bytes.
void TakeChunks(TPass& Pass, int32_t SrcBytes) {
    std::vector<TRun> runs;
    std::vector<int32_t> offsets;
    auto keep = [&](int32_t Dst, int32_t Src) {
        if (runs.empty() || runs.back().Dst + 3 * runs.back().Count != Dst)
            runs.push_back({Dst, int32_t(offsets.size()), 0});
        ++runs.back().Count;
        offsets.push_back(Src);
    };
    for (const TRun& r : Pass.Runs) {
        const int32_t* o = Pass.Offsets.data() + r.First;
        int32_t i = 0;
        for (; i + 5 <= r.Count; i += 5) {
            const auto [lo, hi] = std::minmax_element(o + i, o + i + 5);
            const int32_t base = std::min(*lo, SrcBytes - 32), dst = r.Dst + 3 * i;
            if (base < 0 || *hi + 3 > base + 32) {
                for (int32_t k = 0; k < 5; ++k) keep(dst + 3 * k, o[i + k]);
                continue;
            }
            if (!runs.empty() && runs.back().Dst + 3 * runs.back().Count == dst) {
                Pass.Narrow.push_back({dst - 3, offsets.back(), 1});
                offsets.pop_back();
                if (--runs.back().Count == 0) runs.pop_back();
            }
            TShuffleChunk c{{}, {}, dst, base};
            for (int32_t b = 0; b < 16; ++b) {
                const int32_t at = b < 15 ? o[i + b / 3] + b % 3 - base : -1;
                c.Lo[b] = at >= 0 && at < 16 ? uint8_t(at) : 0x80;
                c.Hi[b] = at >= 16 ? uint8_t(at - 16) : 0x80;
            }
            Pass.Chunks.push_back(c);
        }
        for (; i < r.Count; ++i) keep(r.Dst + 3 * i, o[i]);
    }
    Pass.Runs = std::move(runs);
    Pass.Offsets = std::move(offsets);
}

// Entries sorted by target column, each target once.
TPass MakePass(const std::vector<TEntry>& E, int32_t SrcWidth, int32_t DstWidth, bool Half) {
    TPass pass;
    const size_t n = E.size();
    for (size_t i = 0; i < n;) {
        size_t e = i + 1;
        while (e < n && E[e].X == E[e - 1].X + 1 && E[e].S == E[e - 1].S + 1 && E[e].Times == E[i].Times) ++e;
        if (e - i >= size_t(Half ? MinBlend : MinCopy)) {
            pass.Blocks.push_back({3 * E[i].X, 3 * E[i].S, int32_t(e - i), E[i].Times});
            i = e;
            continue;
        }
        for (; i < e; ++i) {
            const TSingle single{3 * E[i].X, 3 * E[i].S, E[i].Times};
            const bool next = i + 1 < n && E[i + 1].X == E[i].X + 1;
            if (E[i].S + 1 >= SrcWidth || !(Half ? E[i].X + 1 < DstWidth : next)) {
                pass.Narrow.push_back(single);
            } else if (Half) {
                (single.Times == 1   ? pass.WideOnce
                 : single.Times == 2 ? pass.WideTwice
                                     : pass.Wide)
                    .push_back(single);
            } else {
                const bool joins = !pass.Runs.empty() && pass.Runs.back().Dst + 3 * pass.Runs.back().Count == single.Dst;
                if (!joins) pass.Runs.push_back({single.Dst, int32_t(pass.Offsets.size()), 0});
                ++pass.Runs.back().Count;
                pass.Offsets.push_back(single.Src);
            }
        }
    }
    if (!Half && ChunksOnVectors()) TakeChunks(pass, 3 * SrcWidth);
    return pass;
}

// A blend pass as one span: where its source columns lie one distance from their targets,
// no column is blended more than twice and at least one pixel in four is blended.
bool SpanPass(const std::vector<TEntry>& E, TPass& Pass) {
    const TEntry& first = E.front();
    const int32_t pixels = E.back().X - first.X + 1;
    if (int64_t(E.size()) * 4 < pixels) return false;
    for (const TEntry& e : E)
        if (e.S - e.X != first.S - first.X || e.Times > 2) return false;
    Pass.SpanDst = 3 * first.X;
    Pass.SpanSrc = 3 * first.S;
    Pass.Once.assign(size_t(3) * pixels, 0);
    for (const TEntry& e : E) {
        const auto at = size_t(3) * (e.X - first.X);
        std::fill_n(Pass.Once.begin() + at, 3, 255);
        if (e.Times < 2) continue;
        Pass.Twice.resize(Pass.Once.size());
        std::fill_n(Pass.Twice.begin() + at, 3, 255);
    }
    return true;
}

// The copy: only the last pair of each target column counts.
std::vector<TEntry> CopyEntries(const std::vector<std::pair<int32_t, int32_t>>& Pairs, int32_t Left, int32_t Right) {
    std::vector<int32_t> source(size_t(Right - Left), -1);
    for (auto [s, x] : Pairs) source[size_t(x - Left)] = s;
    std::vector<TEntry> entries;
    for (int32_t i = 0; i < Right - Left; ++i)
        if (source[i] >= 0) entries.push_back({Left + i, source[i], 1});
    return entries;
}

// The half blend: a column blended again and again from one source column is blended
// that many times at once; the k-th pair of a column with mixed sources goes to pass k.
std::vector<std::vector<TEntry>> HalfEntries(const std::vector<std::pair<int32_t, int32_t>>& Pairs, int32_t Left,
                                             int32_t Right) {
    const auto n = size_t(Right - Left);
    std::vector<int32_t> times(n, 0), first(n, -1);
    std::vector<bool> mixed(n, false);
    for (auto [s, x] : Pairs) {
        const auto i = size_t(x - Left);
        if (times[i]++ == 0) first[i] = s;
        mixed[i] = mixed[i] || first[i] != s;
    }
    std::vector<std::vector<TEntry>> passes(1);
    for (size_t i = 0; i < n; ++i)
        if (times[i] > 0 && !mixed[i]) passes[0].push_back({Left + int32_t(i), first[i], times[i]});
    std::vector<int32_t> seen(n, 0);
    for (auto [s, x] : Pairs) {
        const auto i = size_t(x - Left);
        if (!mixed[i]) continue;
        const auto k = size_t(seen[i]++);
        if (k >= passes.size()) passes.resize(k + 1);
        passes[k].push_back({x, s, 1});
    }
    for (auto& p : passes) std::sort(p.begin(), p.end(), [](const TEntry& a, const TEntry& b) { return a.X < b.X; });
    return passes;
}

void CopyRow(uint8_t* To, const uint8_t* From, const TPass& Pass) {
    if (!Pass.Chunks.empty()) ShuffleChunks(To, From, Pass.Chunks.data(), Pass.Chunks.size());
    for (const TRun& r : Pass.Runs) {
        uint8_t* t = To + r.Dst;
        const int32_t* o = Pass.Offsets.data() + r.First;
        for (int32_t i = 0; i < r.Count; ++i) Store4(t + 3 * i, Load4(From + o[i]));
    }
    for (const TBlock& b : Pass.Blocks) CopyRun(To + b.Dst, From + b.Src, 3 * b.Count);
    for (const TSingle& p : Pass.Narrow) std::memcpy(To + p.Dst, From + p.Src, 3);
}

void HalfRow(uint8_t* To, const uint8_t* From, const TPass& Pass) {
    if (!Pass.Once.empty()) {
        HalfSpan(To + Pass.SpanDst, From + Pass.SpanSrc, Pass.Once.data(), Pass.Twice.empty() ? nullptr : Pass.Twice.data(),
                 int32_t(Pass.Once.size()));
        return;
    }
    // Bytes 0..2 of four: one pixel.
    constexpr auto pixel = std::bit_cast<uint32_t>(std::array<uint8_t, 4>{255, 255, 255, 0});
    auto wide = [&](const TSingle& w, int32_t Times) {
        const uint32_t s = Load4(From + w.Src), d = Load4(To + w.Dst);
        uint32_t h = d;
        for (int32_t t = 0; t < Times; ++t) h = Average4(s, h);
        Store4(To + w.Dst, (h & pixel) | (d & ~pixel));
    };
    for (const TSingle& w : Pass.WideOnce) wide(w, 1);
    for (const TSingle& w : Pass.WideTwice) wide(w, 2);
    for (const TSingle& w : Pass.Wide) wide(w, w.Times);
    for (const TBlock& b : Pass.Blocks)
        for (int32_t t = 0; t < b.Times; ++t) RuleRow(TPixelRule::Average, To + b.Dst, From + b.Src, b.Count, false);
    for (const TSingle& p : Pass.Narrow)
        for (int32_t t = 0; t < p.Times; ++t)
            for (int32_t i = 0; i < 3; ++i) To[p.Dst + i] = uint8_t((From[p.Src + i] >> 1) + (To[p.Dst + i] >> 1));
}

}  // namespace

void CopyColumnMap(TPixelSurface& Dst, const TRect& Clip, int32_t X, int32_t Y, const TBitmapX& Src,
                   const TColumnMap& Map, int32_t Rows, bool Half) {
    const TRect c = Clipped(Clip, {0, 0, Dst.SurfaceWidth(), Dst.SurfaceHeight()});
    std::vector<std::pair<int32_t, int32_t>> pairs;
    pairs.reserve(Map.size());
    int32_t left = INT32_MAX, right = INT32_MIN;
    for (auto [s, d] : Map) {
        const int64_t x = int64_t(X) + d;
        if (s < 0 || s >= Src.PixWidth || x < c.Left || x >= c.Right) continue;
        pairs.emplace_back(s, int32_t(x));
        left = std::min(left, int32_t(x));
        right = std::max(right, int32_t(x) + 1);
    }
    const int64_t top = std::max<int64_t>(0, int64_t(c.Top) - Y);
    const int64_t bottom = std::min<int64_t>({Rows, Src.PixHeight, int64_t(c.Bottom) - Y});
    if (pairs.empty() || top >= bottom) return;
    std::vector<TPass> passes;
    if (Half) {
        for (const auto& e : HalfEntries(pairs, left, right)) {
            TPass span;
            const bool spanned = SpansOnVectors() && SpanPass(e, span);
            passes.push_back(spanned ? std::move(span) : MakePass(e, Src.PixWidth, Dst.SurfaceWidth(), true));
        }
    } else {
        passes.push_back(MakePass(CopyEntries(pairs, left, right), Src.PixWidth, Dst.SurfaceWidth(), false));
    }
    // Bottom row first, the order the picture's rows lie in memory.
    for (int64_t y = bottom; y-- > top;) {
        const uint8_t* from = Src.Row(int32_t(y));
        uint8_t* to = Dst.SurfaceRow(int32_t(Y + y));
        for (const TPass& p : passes) Half ? HalfRow(to, from, p) : CopyRow(to, from, p);
    }
    Dst.SurfaceChanged({left, int32_t(Y + top), right, int32_t(Y + bottom)});
}
