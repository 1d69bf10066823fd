#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// 0x00RRGGBB pixels, row after row.
struct TPixels32 {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
    TPixels32(int32_t W, int32_t H, uint32_t Rgb) : Width(W), Height(H), Pixels(size_t(W) * size_t(H), Rgb) {}
    uint32_t& At(int32_t X, int32_t Y) { return Pixels[size_t(Y) * size_t(Width) + size_t(X)]; }
};

// The font of the message boxes: the face that fontconfig offers for Japanese text,
// drawn by FreeType at a fixed pixel size.
class TMessageFont {
public:
    explicit TMessageFont(int32_t PixelSize);
    ~TMessageFont();
    TMessageFont(const TMessageFont&) = delete;
    TMessageFont& operator=(const TMessageFont&) = delete;

    bool Loaded() const { return Face != nullptr; }
    // Why no face was loaded.
    const std::string& Error() const { return LoadError; }
    const std::string& FileName() const { return File; }
    // Distance from the top of a line to its baseline, and from one baseline to the next.
    int32_t Ascent() const { return FAscent; }
    int32_t LineHeight() const { return FLineHeight; }

    bool HasGlyph(char32_t Code) const;
    // Advance width of a UTF-8 text in pixels.
    int32_t Width(const std::string& Utf8);
    // Draws a UTF-8 text with its baseline at Y, blending Rgb by the glyphs' coverage.
    void Draw(TPixels32& Target, int32_t X, int32_t Y, const std::string& Utf8, uint32_t Rgb);
    // The text cut at code points into pieces no wider than MaxWidth (at least one code point each).
    std::vector<std::string> Wrap(const std::string& Utf8, int32_t MaxWidth);

private:
    int32_t Advance(char32_t Code);
    // Loads the glyph of Code drawn into the face's glyph slot.
    bool Render(char32_t Code);

    FT_LibraryRec_* Library = nullptr;
    FT_FaceRec_* Face = nullptr;
    std::string File, LoadError;
    int32_t FAscent = 0, FLineHeight = 0;
    std::map<char32_t, int32_t> Advances;
};

// The next code point of a UTF-8 text from byte I on; a malformed sequence gives U+FFFD.
char32_t NextCodePoint(const std::string& Utf8, size_t& I);
