/*
 * Holds a 24-bit picture whose rows are stored bottom-up, each padded to a multiple of four bytes.
 * A row table gives the address of each top-down row Y. Every size change moves the storage,
 * clears RowsValid and calls UpdateGeometry, which rebuilds the table. An optional alpha plane is
 * stored top-down, one byte per pixel. The drawing canvas is made on first use.
 */
#include "graphics/core/bitmap.h"
#include <algorithm>
#include <cstring>
#include "graphics/core/canvas.h"

namespace {

// Three bytes per pixel, rounded up to four: width 5 gives 15 bytes, stored as 16.
int32_t StrideOf(int32_t Width) { return (Width * 3 + 3) & ~3; }

}  // namespace

TBitmapX::TBitmapX() { UpdateGeometry(); }

TBitmapX::~TBitmapX() { FreeAlpha(); }

std::unique_ptr<TBitmapX> TBitmapX::CreateBlank(int32_t Width, int32_t Height, TColor FillColour,
                                                bool WithAlpha) {
    auto B = std::make_unique<TBitmapX>();
    B->SetSize(Width, Height);
    // The alpha plane is added only when the size came out positive.
    if (WithAlpha && B->PixWidth > 0 && B->PixHeight > 0) B->AllocAlpha();
    if (FillColour == 0)
        B->Clear(0, nullptr);
    else if (FillColour != 0xFFFFFF)
        B->FillRect(B->BoundsRect, FillColour, nullptr);
    return B;
}

uint8_t* TBitmapX::ScanLine(int32_t Y) {
    if (Empty() || Y < 0 || Y >= BaseHeight) return nullptr;
    // Row Y sits BaseHeight − 1 − Y rows from the start of storage, so row 0 is the last stored
    // row.
    return Pixels.Data() + static_cast<size_t>(BaseHeight - 1 - Y) * BaseStride;
}

TCanvas& TBitmapX::Canvas() {
    // The canvas is created once, on first request, and kept.
    if (!OwnCanvas) OwnCanvas = std::make_unique<TCanvas>(*this);
    return *OwnCanvas;
}

// Resizes the base picture, keeping the overlapping top-left part; new pixels are black.
void TBitmapX::ResizeStorage(int32_t NewWidth, int32_t NewHeight) {
    // Negative sizes are treated as 0.
    NewWidth = std::max(NewWidth, 0);
    NewHeight = std::max(NewHeight, 0);
    if (NewWidth == BaseWidth && NewHeight == BaseHeight) return;
    TPixelStore Old = std::move(Pixels);
    const int32_t OldWidth = BaseWidth, OldHeight = BaseHeight, OldStride = BaseStride;
    BaseWidth = NewWidth;
    BaseHeight = NewHeight;
    BaseStride = StrideOf(NewWidth);
    // An empty picture gets no pixel storage.
    Pixels.Assign(Empty() ? 0 : static_cast<size_t>(BaseStride) * BaseHeight, size_t(BaseStride));
    if (Empty() || OldWidth <= 0 || OldHeight <= 0) return;
    const int32_t W = std::min(OldWidth, NewWidth), H = std::min(OldHeight, NewHeight);
    // Copies the overlap row by row, reading old row Y at its bottom-up position: going from 4x3
    // to 2x5 copies 3 rows of 6 bytes.
    for (int32_t Y = 0; Y < H; ++Y)
        std::memcpy(ScanLine(Y), Old.Data() + static_cast<size_t>(OldHeight - 1 - Y) * OldStride,
                    static_cast<size_t>(W) * 3);
}

void TBitmapX::SetSize(int32_t Width, int32_t Height) {
    FreeAlpha();
    if (Width > 0 && Height > 0) {
        if (Width != BaseWidth) SetWidth(Width);
        if (Height != BaseHeight) SetHeight(Height);
        UpdateGeometry();
    } else {
        SetWidth(0);
        SetHeight(0);
        PixWidth = PixHeight = 0;
        // The size-zero case gives a 1x1 bounds rectangle, not an empty one.
        BoundsRect = {0, 0, 1, 1};
        RowsValid = false;
    }
}

void TBitmapX::SetWidth(int32_t Value) {
    ResizeStorage(Value, BaseHeight);
    FreeAlpha();
    // Resizing moved the pixels, so the old row table is stale; clearing RowsValid lets
    // BuildRowTable refill it.
    RowsValid = false;
    UpdateGeometry();
}

void TBitmapX::SetHeight(int32_t Value) {
    ResizeStorage(BaseWidth, Value);
    FreeAlpha();
    RowsValid = false;
    UpdateGeometry();
}

void TBitmapX::UpdateGeometry() {
    if (BaseWidth > 0 && BaseHeight > 0) {
        PixWidth = BaseWidth;
        PixHeight = BaseHeight;
        BoundsRect = {0, 0, PixWidth, PixHeight};
        TopRow = ScanLine(0);
        // BottomRow is the start of storage, and RowAddress counts from it.
        BottomRow = ScanLine(BaseHeight - 1);
        RowStride = StrideOf(PixWidth);
    } else {
        PixWidth = PixHeight = 0;
        Rows.clear();
        TopRow = BottomRow = nullptr;
        RowsValid = false;
    }
    BuildRowTable();
}

void TBitmapX::BuildRowTable() {
    // Does nothing while the table is still valid.
    if (Empty() || RowsValid || PixWidth < 1 || PixHeight < 1) return;
    Rows.resize(PixHeight);
    for (int32_t Y = 0; Y < PixHeight; ++Y) Rows[Y] = RowAddress(Y);
    RowsValid = true;
}

uint8_t* TBitmapX::RowAddress(int32_t Y) {
    if (Y < 0 || Y >= BaseHeight || Empty()) return nullptr;
    return BottomRow + static_cast<size_t>(RowStride) * (BaseHeight - 1 - Y);
}

uint8_t* TBitmapX::Row(int32_t Y) {
    // An out-of-range Y gives the top row rather than null; Rows must have been built for any
    // in-range Y.
    return (Y >= 0 && Y < PixHeight) ? Rows[Y] : TopRow;
}

const uint8_t* TBitmapX::Row(int32_t Y) const {
    return (Y >= 0 && Y < PixHeight) ? Rows[Y] : TopRow;
}

void TBitmapX::FreeAlpha() {
    if (!HasAlpha) return;
    HasAlpha = false;
    // Swapping with an empty vector releases the plane's memory.
    std::vector<uint8_t>().swap(AlphaPlane);
}

void TBitmapX::AllocAlpha() {
    FreeAlpha();
    AlphaPlane.assign(static_cast<size_t>(PixWidth) * PixHeight, 0);
    HasAlpha = true;
}

uint8_t TBitmapX::GetAlpha(int32_t X, int32_t Y) const {
    if (HasAlpha && X >= 0 && X < PixWidth && Y >= 0 && Y < PixHeight)
        return AlphaPlane[static_cast<size_t>(Y) * PixWidth + X];
    // With no plane, or outside the picture, every pixel reads as fully opaque.
    return 255;
}

void TBitmapX::SetAlpha(int32_t X, int32_t Y, uint8_t Value) {
    if (HasAlpha && X >= 0 && X < PixWidth && Y >= 0 && Y < PixHeight)
        AlphaPlane[static_cast<size_t>(Y) * PixWidth + X] = Value;
}

void TBitmapX::Clear(TColor Colour, TControl* Control) {
    if (Empty()) return;
    if (Colour == 0 || Colour == 0xFFFFFF) {
        // Black and white are a byte fill over the whole store, padding included; other colours go
        // through FillRect.
        std::memset(Pixels.Data(), Colour == 0 ? 0 : 0xFF, Pixels.Size());
        if (Control) Control->Repaint();
    } else {
        FillRect(BoundsRect, Colour, Control);
    }
}

std::unique_ptr<TBitmapX> TBitmapX::CopyToNew(const TRect& Rect) {
    // The sizes are taken in 64 bits so the subtraction cannot overflow, and an empty or inverted
    // rect returns null.
    const int64_t W = int64_t(Rect.Right) - Rect.Left, H = int64_t(Rect.Bottom) - Rect.Top;
    if (W <= 0 || H <= 0) return nullptr;
    auto B = CreateBlank(static_cast<int32_t>(W), static_cast<int32_t>(H), 0xFFFFFF, false);
    B->BlitCopy(0, 0, Rect, *this, false);
    return B;
}

void TBitmapX::Assign(const TBitmapX& Source) {
    if (&Source == this) return;
    FreeAlpha();
    Pixels.Assign(Source.Pixels.Size(), size_t(Source.BaseStride));
    if (Pixels.Size()) std::memcpy(Pixels.Data(), Source.Pixels.Data(), Pixels.Size());
    BaseWidth = Source.BaseWidth;
    BaseHeight = Source.BaseHeight;
    BaseStride = Source.BaseStride;
    // The copied store is new, so the row table is rebuilt to point into it.
    RowsValid = false;
    UpdateGeometry();
    if (Source.HasAlpha && !Empty()) {
        AlphaPlane = Source.AlphaPlane;
        // The plane is resized to match this picture's pixel count.
        AlphaPlane.resize(static_cast<size_t>(PixWidth) * PixHeight, 0);
        HasAlpha = true;
    }
}
