/*
 * Draws short version strings dot by dot. Each character is looked up in a small table of 5 x 7
 * dot patterns. Each set dot becomes a one-pixel FillRect in the given colour. The canvas brush is
 * restored at the end.
 */
#include "game/version_text.h"

#include "graphics/core/canvas.h"

namespace {

struct TGlyph {
    char Code;
    const char* Rows;  // 7 rows of 5 dots, '#' set
};

constexpr TGlyph Glyphs[] = {
    {'V', "#...##...##...##...##...#.#.#...#.."}, {'e', "...........###.#...#######.....###."},
    {'r', "..........#.##.##..##....#....#...."}, {'.', "..........................##...##.."},
    {'-', "...............#####..............."}, {'0', ".###.#...##..###.#.###..##...#.###."},
    {'1', "..#...##....#....#....#....#...###."}, {'2', ".###.#...#....#...#...#...#...#####"},
    {'3', "#####...#...#.....#.....##...#.###."}, {'4', "...#...##..#.#.#..#.#####...#....#."},
    {'5', "######....####.....#....##...#.###."}, {'6', "..##..#...#....####.#...##...#.###."},
    {'7', "#####....#...#...#...#....#....#..."}, {'8', ".###.#...##...#.###.#...##...#.###."},
    {'9', ".###.#...##...#.####....#...#..##.."},
};

// Advance is one more than GlyphW, so one blank column separates characters, and character N
// starts at X + 6N.
constexpr int32_t GlyphW = 5, GlyphH = 7, Advance = 6;

// Linear search in which the first glyph with a matching code wins; null means the character has
// no pattern.
const char* RowsOf(char C) {
    for (const TGlyph& G : Glyphs)
        if (G.Code == C) return G.Rows;
    return nullptr;
}

} // namespace

void DrawVersionText(TBitmapX& Target, int32_t X, int32_t Y, std::string_view Text, TColor Colour) {
    TCanvas& C = Target.Canvas();
    // The brush is saved and put back afterwards so the caller keeps its own fill colour and
    // style.
    const TBrush Saved = C.Brush;
    C.Brush = {Colour, bsSolid};
    for (size_t N = 0; N < Text.size(); ++N) {
        const char* Rows = RowsOf(Text[N]);
        if (!Rows) continue;
        // Left counts skipped characters too, through N, so a gap keeps the width of a character.
        const int32_t Left = X + int32_t(N) * Advance;
        // Dot (D, R) is character R * 5 + D of the string, so the 35 dots are stored row by row,
        // top row first.
        for (int32_t R = 0; R < GlyphH; ++R)
            for (int32_t D = 0; D < GlyphW; ++D)
                if (Rows[R * GlyphW + D] == '#') C.FillRect({Left + D, Y + R, Left + D + 1, Y + R + 1});
    }
    C.Brush = Saved;
}
