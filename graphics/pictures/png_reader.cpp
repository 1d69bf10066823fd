/*
 * Decodes PNG bytes from memory into a TBitmapX of 3-byte blue, green, red pixels, with an
 * optional separate alpha plane. TPngReader owns the libpng read and info structures for one call
 * and destroys both in its destructor. Its TPngInput is handed to libpng as both error pointer and
 * I/O pointer, and carries the read cursor and the last error text. ReadPng runs ReadHeader,
 * checks the size, lays out a 4-byte-per-pixel buffer with row pointers, and runs ReadImage. It
 * then copies the pixels into Into, dropping the fourth byte or moving it to the alpha plane.
 */
#include <png.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "graphics/pictures/picture_error.h"
#include "graphics/pictures/picture_readers.h"

// libpng reports errors by longjmp to the setjmp of the call that failed. Every
// function here that calls setjmp keeps only trivially destructible locals, and no
// C++ frame lies between it and libpng, so the jump skips no destructor; the error
// becomes an exception once the jump has landed.
namespace {

// Pos never passes Size, which OnRead checks. Message is a fixed array so that OnError can store
// text without allocating before it jumps.
struct TPngInput {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    size_t Pos = 0;
    char Message[200] = "";
    png_uint_32 Width = 0, Height = 0;
};

// Copies the text, truncated to 199 characters plus terminator, then jumps back to the active
// setjmp; it never returns to libpng.
void OnError(png_structp Png, png_const_charp Message) {
    auto* In = static_cast<TPngInput*>(png_get_error_ptr(Png));
    std::snprintf(In->Message, sizeof In->Message, "%s", Message);
    png_longjmp(Png, 1);
}

// Warnings are discarded.
void OnWarning(png_structp, png_const_charp) {}

// The remaining bytes are computed as Size - Pos, which cannot underflow, instead of Pos + Length,
// which could overflow. For example, with Size 100, Pos 90 and Length 16, only 10 remain and
// png_error fires.
void OnRead(png_structp Png, png_bytep Out, size_t Length) {
    auto* In = static_cast<TPngInput*>(png_get_io_ptr(Png));
    if (In->Size - In->Pos < Length) png_error(Png, "unexpected end of data");
    std::memcpy(Out, In->Data + In->Pos, Length);
    In->Pos += Length;
}

// Reads the header and sets the transforms to 8-bit blue, green, red, alpha.
bool ReadHeader(TPngInput& In) {
    if (setjmp(png_jmpbuf(In.Png))) return false;
    png_set_read_fn(In.Png, &In, OnRead);
    // libpng rejects larger widths or heights inside png_read_info; the pixel-count limit is
    // checked later by PictureSizeAllowed.
    png_set_user_limits(In.Png, MaxPictureSide, MaxPictureSide);
    png_read_info(In.Png, In.Info);
    In.Width = png_get_image_width(In.Png, In.Info);
    In.Height = png_get_image_height(In.Png, In.Info);
    const int Colour = png_get_color_type(In.Png, In.Info);
    // Expansion, 16-bit stripping, grey to RGB, BGR order and a 0xFF filler when there is no alpha
    // together make every pixel 4 bytes: blue, green, red, alpha.
    png_set_expand(In.Png);
    png_set_strip_16(In.Png);
    if (Colour == PNG_COLOR_TYPE_GRAY || Colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(In.Png);
    png_set_bgr(In.Png);
    png_set_filler(In.Png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(In.Png);
    png_read_update_info(In.Png, In.Info);
    // For width 10, a row must be 40 bytes; any other layout would overrun the rows ReadPng
    // allocates.
    if (png_get_rowbytes(In.Png, In.Info) != size_t(In.Width) * 4) png_error(In.Png, "unexpected row layout");
    return true;
}

// Each entry of Rows must already point at Width * 4 writable bytes.
bool ReadImage(TPngInput& In, png_bytepp Rows) {
    if (setjmp(png_jmpbuf(In.Png))) return false;
    png_read_image(In.Png, Rows);
    png_read_end(In.Png, nullptr);
    return true;
}

struct TPngReader {
    TPngInput In;
    // If the info struct cannot be made, the read struct is freed here, because a constructor that
    // throws never runs its destructor.
    TPngReader(std::span<const uint8_t> Data) {
        In.Data = Data.data();
        In.Size = Data.size();
        In.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &In, OnError, OnWarning);
        if (!In.Png) throw EGraphicError("PNG 画像を読めません: メモリーが足りません");
        In.Info = png_create_info_struct(In.Png);
        if (!In.Info) {
            png_destroy_read_struct(&In.Png, nullptr, nullptr);
            throw EGraphicError("PNG 画像を読めません: メモリーが足りません");
        }
    }
    ~TPngReader() { png_destroy_read_struct(&In.Png, &In.Info, nullptr); }
    [[noreturn]] void Fail() { throw EGraphicError(std::string("PNG 画像を読めません: ") + In.Message); }
};

}  // namespace

void ReadPng(std::span<const uint8_t> Data, TBitmapX& Into, bool KeepAlpha) {
    TPngReader R(Data);
    if (!ReadHeader(R.In)) R.Fail();
    if (!PictureSizeAllowed(R.In.Width, R.In.Height)) throw EGraphicError("PNG 画像が大きすぎます");
    // Passing PictureSizeAllowed bounds this buffer at 2^24 pixels * 4 bytes = 64 MiB, and both
    // casts to int32_t below fit in 16384.
    std::vector<uint8_t> Pixels(size_t(R.In.Width) * R.In.Height * 4);
    std::vector<png_bytep> Rows(R.In.Height);
    for (png_uint_32 y = 0; y < R.In.Height; ++y) Rows[y] = Pixels.data() + size_t(y) * R.In.Width * 4;
    if (!ReadImage(R.In, Rows.data())) R.Fail();
    const auto W = static_cast<int32_t>(R.In.Width), H = static_cast<int32_t>(R.In.Height);
    Into.SetSize(W, H);
    if (Into.Empty()) return;
    if (KeepAlpha) Into.AllocAlpha();
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* S = Rows[y];
        uint8_t* D = Into.Rows[y];
        uint8_t* A = KeepAlpha ? Into.AlphaPlane.data() + size_t(y) * W : nullptr;
        // The source advances 4 bytes per pixel and the destination 3; the alpha plane holds W
        // bytes per row.
        for (int32_t x = 0; x < W; ++x, S += 4, D += 3) {
            D[0] = S[0];
            D[1] = S[1];
            D[2] = S[2];
            if (A) A[x] = S[3];
        }
    }
}
