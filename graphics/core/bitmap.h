#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "graphics/core/color.h"
#include "graphics/core/control.h"
#include "graphics/core/pixel_store.h"
#include "platform/core/geometry.h"
#include "platform/core/surface.h"

class TCanvas;
class TSAF;
enum class TPixelRule : uint8_t;

// How PutBitmap and the bitmap-font text combine a picture with the destination.
enum TDrawMode : uint8_t {
    dmNormal = 0,
    dmAdd = 1,
    dmMultiply = 2,
    dmInvert = 3,
    dmXor = 4,
    dmAverage = 5,
    dmAlphaFull = 6,
    dmAlphaInvert = 7,
};

// The off-screen picture: 24-bit blue-green-red rows padded to 4 bytes and
// stored bottom-up, a table of row addresses (row 0 = top), and an optional
// 8-bit alpha plane stored top row first.
class TBitmapX : public TPixelSurface {
public:
    TBitmapX();
    ~TBitmapX() override;
    TBitmapX(const TBitmapX&) = delete;
    TBitmapX& operator=(const TBitmapX&) = delete;

    static std::unique_ptr<TBitmapX> CreateBlank(int32_t Width, int32_t Height, TColor FillColour,
                                                 bool WithAlpha);

    // Pictures by kind: the extension of a file, the type of a resource, the kind of an
    // archive entry. A missing file, archive or entry gives an empty picture; damaged
    // PNG, JPEG or BMP data and a missing resource throw EGraphicError.
    static std::unique_ptr<TBitmapX> CreateFromFile(const std::string& FileName);
    static std::unique_ptr<TBitmapX> CreateFromResource(const std::string& ResName, const std::string& ResType);
    static std::unique_ptr<TBitmapX> CreateFromArchive(const TSAF* Archive, const std::string& Name);
    static std::unique_ptr<TBitmapX> CreateFromArchiveIndex(const TSAF* Archive, int32_t Index);

    void LoadPackedFile(const std::string& FileName);
    void LoadPackedResource(const std::string& ResName);
    void LoadPackedArchive(const TSAF* Archive, const std::string& Name);
    void LoadPackedArchiveIndex(const TSAF* Archive, int32_t Index);
    void LoadPngFile(const std::string& FileName, bool Resize);
    void LoadPngArchive(const TSAF* Archive, const std::string& Name, bool Resize);
    void LoadPngArchiveIndex(const TSAF* Archive, int32_t Index, bool Resize);
    void LoadJpegFile(const std::string& FileName, bool Resize);
    void LoadJpegArchive(const TSAF* Archive, const std::string& Name, bool Resize);
    void LoadJpegArchiveIndex(const TSAF* Archive, int32_t Index, bool Resize);
    void LoadBmpArchive(const TSAF* Archive, const std::string& Name);
    void LoadBmpArchiveIndex(const TSAF* Archive, int32_t Index);
    // Decodes a whole packed picture held in memory. Never throws: damaged pixel rows are
    // told on stderr and left black, a damaged header gives an empty picture.
    void DecodePacked(std::span<const uint8_t> Data);

    // Cached geometry; read-only outside the class.
    int32_t PixWidth = 0;
    int32_t PixHeight = 0;
    TRect BoundsRect{};
    std::vector<uint8_t*> Rows;
    int32_t RowStride = 0;
    uint8_t* TopRow = nullptr;
    uint8_t* BottomRow = nullptr;
    bool RowsValid = false;
    bool HasAlpha = false;
    // PixWidth * PixHeight bytes while HasAlpha; byte of (x, y) at x + y * PixWidth.
    std::vector<uint8_t> AlphaPlane;

    // The base picture: its own size and storage.
    int32_t Width() const { return BaseWidth; }
    int32_t Height() const { return BaseHeight; }
    bool Empty() const { return BaseWidth <= 0 || BaseHeight <= 0; }
    // Address of row Y of the storage, as the base picture answers it; null outside.
    uint8_t* ScanLine(int32_t Y);
    TCanvas& Canvas();

    void SetSize(int32_t Width, int32_t Height);
    void SetWidth(int32_t Value);
    void SetHeight(int32_t Value);
    void UpdateGeometry();
    void BuildRowTable();
    uint8_t* RowAddress(int32_t Y);
    uint8_t* Row(int32_t Y);
    const uint8_t* Row(int32_t Y) const;
    uint8_t* PixelAddress(int32_t X, int32_t Y) { return Rows[Y] + 3 * X; }

    void FreeAlpha();
    void AllocAlpha();
    uint8_t GetAlpha(int32_t X, int32_t Y) const;
    void SetAlpha(int32_t X, int32_t Y, uint8_t Value);

    void Clear(TColor Colour, TControl* Control);
    std::unique_ptr<TBitmapX> CopyToNew(const TRect& Rect);
    void Assign(const TBitmapX& Source);

    // Blits: Source's SrcRect lands with its top-left corner at (X, Y); both clip.
    bool ClipBlit(int32_t& X, int32_t& Y, TRect& SrcRect, const TBitmapX& Source) const;
    bool ClipBlitDouble(int32_t& X, int32_t& Y, TRect& SrcRect, const TBitmapX& Source) const;
    void BlitCopy(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha);
    void BlitHalf(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha);
    void BlitQuarter(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha);
    void BlitKeyed(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source);
    void BlitAverage(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source);
    void BlitAdd(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source);
    void BlitXor(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source);
    void BlitMultiply(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source);
    void BlitInvert(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source);
    void BlitDouble(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source);
    void BlitAlphaOpacity(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, int32_t Opacity,
                          bool CopyAlpha);
    void BlitAlphaInvert(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha);

    // Whole-picture draws (Source's BoundsRect at X, Y); both answer EndEffectSkip.
    bool PutBitmap(int32_t X, int32_t Y, const TBitmapX& Source, TDrawMode Mode, TControl* Control);
    bool PutBitmapToForm(int32_t X, int32_t Y, TCanvas& FormCanvas, TBitmapX& Source);
    // Draws an archive picture whole: through its alpha plane at Opacity, else colour-keyed.
    void DrawArchiveImage(int32_t X, int32_t Y, const TSAF* Archive, const std::string& Name, int32_t Opacity);

    // Fills and shapes; each clips to the picture, repaints Control when it drew, and
    // (but for Brightness and DrawShadow) answers EndEffectSkip.
    bool FillRect(const TRect& Rect, TColor Colour, TControl* Control);
    bool FillRectEx(TRect Rect, TColor Colour, bool KeepKey, TControl* Control);
    void Brightness(TRect Rect, int32_t Percent, bool KeepKey, TControl* Control);
    bool DarkenHalf(TRect Rect, bool KeepKey, TControl* Control);
    bool Lighten(TRect Rect, uint8_t Amount, bool KeepKey, TControl* Control);
    bool TintRect(TRect Rect, TColor Colour, uint8_t Amount, bool KeepKey, TControl* Control);
    void DrawShadow(const TRect& Rect, int32_t Offset, int32_t Percent, TControl* Control);
    bool FrameRect(const TRect& Rect, TColor Colour, int32_t PenWidth, TControl* Control);
    bool DrawLine(TPoint From, TPoint To, TColor Colour, int32_t PenWidth, TControl* Control);
    // A rounded speech-balloon panel; Shape 1..12 add a pointer. TextRect gets the inner rectangle.
    bool DrawPanel(const TRect& Rect, uint8_t Shape, TColor Colour, TControl* Control, TRect& TextRect);

    // TPixelSurface
    int32_t SurfaceWidth() const override { return PixWidth; }
    int32_t SurfaceHeight() const override { return PixHeight; }
    uint8_t* SurfaceRow(int32_t Y) override { return RowAddress(Y); }

private:
    void LoadPng(std::span<const uint8_t> Data, bool Resize);
    void LoadJpeg(std::span<const uint8_t> Data, bool Resize);
    void LoadBmp(std::span<const uint8_t> Data, bool FileHeader);
    void ResizeStorage(int32_t NewWidth, int32_t NewHeight);
    void CopyAlphaFrom(int32_t X, int32_t Y, const TRect& SrcRect, const TBitmapX& Source);
    template <class RowOp>
    void BlitRows(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha, RowOp Op);
    void BlitRule(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, TPixelRule Rule);
    template <class RectOp>
    bool OnRect(TRect Rect, TControl* Control, RectOp Op);
    // Each channel c of the pixels of Rect becomes ((v * Keep) shr 8) + Add[c].
    bool Tint(TRect Rect, uint8_t Keep, std::array<uint8_t, 3> Add, bool KeepKey, TControl* Control);
    void BlitAlphaBands(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, int Band, bool CopyAlpha);

    int32_t BaseWidth = 0;
    int32_t BaseHeight = 0;
    int32_t BaseStride = 0;
    TPixelStore Pixels;
    std::unique_ptr<TCanvas> OwnCanvas;
};
