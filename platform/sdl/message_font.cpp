/*
 * Loads the face that fontconfig matches for Japanese sans-serif text and opens it with FreeType
 * at one pixel size. Width and Wrap measure text from per-code-point advances cached in a map, and
 * Draw decodes UTF-8 with NextCodePoint. For each code point, Draw renders the glyph into the
 * face's single glyph slot and blends its coverage into a TPixels32. Render and Advance both
 * reload that slot, so a glyph's bitmap must be used before the next call to either.
 */
#include "platform/sdl/message_font.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The file and face index that fontconfig matches for Japanese sans-serif text.
bool FindJapaneseFont(std::string& File, int& Index) {
    // A fresh configuration each call, destroyed before return, so the matched path is copied out
    // first.
    FcConfig* Config = FcInitLoadConfigAndFonts();
    if (!Config) return false;
    FcPattern* Pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    bool Found = false;
    if (Pattern) {
        // Fills in defaults and configured substitutions before matching, as fontconfig's matching
        // expects.
        FcConfigSubstitute(Config, Pattern, FcMatchPattern);
        FcDefaultSubstitute(Pattern);
        FcResult Result;
        if (FcPattern* Match = FcFontMatch(Config, Pattern, &Result)) {
            FcChar8* Path = nullptr;
            if (FcPatternGetString(Match, FC_FILE, 0, &Path) == FcResultMatch && Path) {
                File = reinterpret_cast<const char*>(Path);
                // A match without an index uses the file's first face.
                if (FcPatternGetInteger(Match, FC_INDEX, 0, &Index) != FcResultMatch) Index = 0;
                Found = true;
            }
            FcPatternDestroy(Match);
        }
        FcPatternDestroy(Pattern);
    }
    FcConfigDestroy(Config);
    return Found;
}

// Blends one 8-bit channel taken at Shift; the +127 rounds to nearest. With U 255, O 0 and Alpha
// 128: (32385 + 127) / 255 = 127.
uint8_t Blend(uint32_t Under, uint32_t Over, int Shift, uint32_t Alpha) {
    const uint32_t U = (Under >> Shift) & 0xFF, O = (Over >> Shift) & 0xFF;
    return uint8_t((U * (255 - Alpha) + O * Alpha + 127) / 255);
}

} // namespace

char32_t NextCodePoint(const std::string& Utf8, size_t& I) {
    const auto Byte = [&](size_t K) { return uint8_t(Utf8[K]); };
    const uint8_t Lead = Byte(I++);
    if (Lead < 0x80) return Lead;
    // Leads from 0x80 to 0xC1 get 0 here; leads from 0xF5 up fall into the "2" branch, which the
    // next line catches.
    int Follow = Lead >= 0xF0 && Lead < 0xF5 ? 3 : Lead >= 0xE0 ? 2 : Lead >= 0xC2 && Lead < 0xE0 ? 1 : 0;
    if (Lead >= 0xF5 || Follow == 0) return U'\uFFFD';
    // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For the two bytes C3 A9: 3 << 6 | 0x29 =
    // 0xE9.
    char32_t Code = Lead & (0x3F >> Follow);
    for (; Follow > 0; --Follow) {
        if (I >= Utf8.size() || (Byte(I) & 0xC0) != 0x80) return U'\uFFFD';
        Code = Code << 6 | (Byte(I++) & 0x3F);
    }
    return Code;
}

// Each failure leaves Face null, so Loaded is false, and sets LoadError. A started library is kept
// so the destructor frees it.
TMessageFont::TMessageFont(int32_t PixelSize) {
    int Index = 0;
    if (!FindJapaneseFont(File, Index)) {
        LoadError = "fontconfig offers no font";
        return;
    }
    FT_Library Lib = nullptr;
    if (FT_Init_FreeType(&Lib) != 0) {
        LoadError = "FreeType does not start";
        return;
    }
    Library = Lib;
    FT_Face F = nullptr;
    if (FT_New_Face(Lib, File.c_str(), Index, &F) != 0 || FT_Set_Pixel_Sizes(F, 0, FT_UInt(PixelSize)) != 0) {
        if (F) FT_Done_Face(F);
        LoadError = "cannot load the font " + File;
        return;
    }
    Face = F;
    // The metrics are 26.6 fixed point; >> 6 drops the fraction. The line height is never less
    // than the pixel size.
    FAscent = int32_t(F->size->metrics.ascender >> 6);
    FLineHeight = std::max<int32_t>(int32_t(F->size->metrics.height >> 6), PixelSize);
}

TMessageFont::~TMessageFont() {
    if (Face) FT_Done_Face(Face);
    if (Library) FT_Done_FreeType(Library);
}

// Glyph index 0 is FreeType's missing glyph.
bool TMessageFont::HasGlyph(char32_t Code) const { return Face && FT_Get_Char_Index(Face, FT_ULong(Code)) != 0; }

// A glyph that fails to load is cached as 0 wide. A cache miss also overwrites the glyph slot.
int32_t TMessageFont::Advance(char32_t Code) {
    auto Known = Advances.find(Code);
    if (Known != Advances.end()) return Known->second;
    int32_t Width = 0;
    if (Face && FT_Load_Char(Face, FT_ULong(Code), FT_LOAD_DEFAULT) == 0) Width = int32_t(Face->glyph->advance.x >> 6);
    Advances[Code] = Width;
    return Width;
}

int32_t TMessageFont::Width(const std::string& Utf8) {
    int32_t Total = 0;
    for (size_t I = 0; I < Utf8.size();) Total += Advance(NextCodePoint(Utf8, I));
    return Total;
}

// The font's own hints may squeeze a thin glyph to no rows at all (the underscore at
// 16 pixels does), so an empty glyph is drawn again by FreeType's autohinter.
bool TMessageFont::Render(char32_t Code) {
    // Expects a loaded Face; Draw checks this first. A glyph that is empty on both tries, such as
    // a space, still counts as rendered.
    if (FT_Load_Char(Face, FT_ULong(Code), FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& B = Face->glyph->bitmap;
    if (B.rows > 0 && B.width > 0) return true;
    return FT_Load_Char(Face, FT_ULong(Code), FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT) == 0;
}

void TMessageFont::Draw(TPixels32& Target, int32_t X, int32_t Y, const std::string& Utf8, uint32_t Rgb) {
    if (!Face) return;
    for (size_t I = 0; I < Utf8.size();) {
        const char32_t Code = NextCodePoint(Utf8, I);
        // A glyph that fails to render is skipped without moving X.
        if (!Render(Code)) continue;
        const FT_GlyphSlot G = Face->glyph;
        const FT_Bitmap& B = G->bitmap;
        // Outlines render in grey levels; a font's own bitmaps may come one bit a pixel.
        const bool Mono = B.pixel_mode == FT_PIXEL_MODE_MONO;
        if (Mono || B.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (unsigned Row = 0; Row < B.rows; ++Row) {
                // bitmap_top is the height of the bitmap's top row above the baseline.
                const int32_t TY = Y - G->bitmap_top + int32_t(Row);
                if (TY < 0 || TY >= Target.Height) continue;
                const uint8_t* Line = B.buffer + int64_t(Row) * B.pitch;
                for (unsigned Col = 0; Col < B.width; ++Col) {
                    const int32_t TX = X + G->bitmap_left + int32_t(Col);
                    // Mono rows pack eight pixels a byte, most significant bit first: column 10 is
                    // bit 5 of byte 1.
                    const uint32_t Alpha = Mono ? (Line[Col / 8] >> (7 - Col % 8) & 1) * 255u : Line[Col];
                    if (TX < 0 || TX >= Target.Width || Alpha == 0) continue;
                    uint32_t& P = Target.At(TX, TY);
                    P = uint32_t(Blend(P, Rgb, 16, Alpha)) << 16 | uint32_t(Blend(P, Rgb, 8, Alpha)) << 8 |
                        Blend(P, Rgb, 0, Alpha);
                }
            }
        }
        // Comes after the blend because a cache miss here reloads the glyph slot.
        X += Advance(Code);
    }
}

// Greedy: a piece breaks before the code point that would pass MaxWidth. With advances of 8 and
// MaxWidth 20, "abcd" gives "ab" and "cd". A code point wider than MaxWidth still gets a piece of
// its own, and empty text gives one empty piece, so blank lines keep their place.
std::vector<std::string> TMessageFont::Wrap(const std::string& Utf8, int32_t MaxWidth) {
    std::vector<std::string> Pieces;
    std::string Piece;
    int32_t PieceWidth = 0;
    for (size_t I = 0; I < Utf8.size();) {
        const size_t Start = I;
        const int32_t W = Advance(NextCodePoint(Utf8, I));
        if (!Piece.empty() && PieceWidth + W > MaxWidth) {
            Pieces.push_back(Piece);
            Piece.clear();
            PieceWidth = 0;
        }
        Piece.append(Utf8, Start, I - Start);
        PieceWidth += W;
    }
    Pieces.push_back(Piece);
    return Pieces;
}
