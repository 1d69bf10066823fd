#pragma once
#include <png.h>
#include <cstdio>
#include <jpeglib.h>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

// Small picture files made in the test, with the libraries' own writers.
using TBytes = std::vector<uint8_t>;

// A PNG write struct whose output is appended to Out.
inline png_structp PngWriterInto(TBytes& Out) {
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_set_write_fn(
        Png, &Out,
        [](png_structp P, png_bytep Data, size_t Length) {
            auto* O = static_cast<TBytes*>(png_get_io_ptr(P));
            O->insert(O->end(), Data, Data + Length);
        },
        nullptr);
    return Png;
}

// An 8-bit palette PNG of W x 1 whose pixel x has palette entry x (R, G, B).
inline TBytes PalettePng(const std::vector<png_color>& Palette) {
    TBytes Out;
    png_structp Png = PngWriterInto(Out);
    png_infop Info = png_create_info_struct(Png);
    if (setjmp(png_jmpbuf(Png))) throw std::runtime_error("png write");
    const auto W = static_cast<png_uint_32>(Palette.size());
    png_set_IHDR(Png, Info, W, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(Png, Info, Palette.data(), int(Palette.size()));
    png_set_gAMA(Png, Info, 1.0);  // a gamma that must not be applied
    const png_byte Alpha[1] = {0};
    png_set_tRNS(Png, Info, Alpha, 1, nullptr);
    png_write_info(Png, Info);
    TBytes Row(W);
    for (png_uint_32 x = 0; x < W; ++x) Row[x] = png_byte(x);
    png_write_row(Png, Row.data());
    png_write_end(Png, Info);
    png_destroy_write_struct(&Png, &Info);
    return Out;
}

// A 16-bit grey-and-alpha PNG of 2 x 1.
inline TBytes Grey16Png() {
    TBytes Out;
    png_structp Png = PngWriterInto(Out);
    png_infop Info = png_create_info_struct(Png);
    if (setjmp(png_jmpbuf(Png))) throw std::runtime_error("png write");
    png_set_IHDR(Png, Info, 2, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    // Big-endian samples: grey $1234 alpha 0, grey $ABCD alpha $8000.
    const png_byte Row[8] = {0x12, 0x34, 0x00, 0x00, 0xAB, 0xCD, 0x80, 0x00};
    png_write_row(Png, Row);
    png_write_end(Png, Info);
    png_destroy_write_struct(&Png, &Info);
    return Out;
}

// A JPEG of W x H RGB pixels (rows from the top), in colour or grey, baseline or progressive.
inline TBytes RgbJpeg(const uint8_t* Rgb, int W, int H, int Quality, bool Grey = false, bool Progressive = false) {
    jpeg_compress_struct Info;
    jpeg_error_mgr Err;
    Info.err = jpeg_std_error(&Err);
    jpeg_create_compress(&Info);
    unsigned char* Mem = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Info, &Mem, &Size);
    Info.image_width = JDIMENSION(W);
    Info.image_height = JDIMENSION(H);
    Info.input_components = 3;
    Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&Info);
    if (Grey) jpeg_set_colorspace(&Info, JCS_GRAYSCALE);
    if (Progressive) jpeg_simple_progression(&Info);
    jpeg_set_quality(&Info, Quality, TRUE);
    jpeg_start_compress(&Info, TRUE);
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW P = const_cast<uint8_t*>(Rgb + size_t(Info.next_scanline) * size_t(W) * 3);
        jpeg_write_scanlines(&Info, &P, 1);
    }
    jpeg_finish_compress(&Info);
    TBytes Out(Mem, Mem + Size);
    jpeg_destroy_compress(&Info);
    std::free(Mem);
    return Out;
}

// A colour JPEG of W x H in one flat colour.
inline TBytes FlatJpeg(int W, int H, uint8_t R, uint8_t G, uint8_t B) {
    TBytes Rgb;
    for (int i = 0; i < W * H; ++i) Rgb.insert(Rgb.end(), {R, G, B});
    return RgbJpeg(Rgb.data(), W, H, 100);
}

inline void PutLE(TBytes& B, size_t At, uint32_t V, int Size) {
    for (int k = 0; k < Size; ++k) B[At + k] = uint8_t(V >> (8 * k));
}

// A BMP with a 40-byte info header. Rows are given top row first, already packed to
// Bits per pixel without padding; the writer pads them and stores them bottom-up
// (or top-down with a negative height).
inline TBytes Bmp(int32_t W, const std::vector<TBytes>& Rows, int Bits, const std::vector<uint32_t>& Palette,
                  bool TopDown, bool FileHeader = true) {
    const size_t Stride = ((size_t(W) * Bits + 31) / 32) * 4;
    const size_t Head = FileHeader ? 14 : 0, Pixels = Head + 40 + 4 * Palette.size();
    TBytes B(Pixels + Stride * Rows.size(), 0);
    if (FileHeader) {
        B[0] = 'B';
        B[1] = 'M';
        PutLE(B, 2, uint32_t(B.size()), 4);
        PutLE(B, 10, uint32_t(Pixels), 4);
    }
    const auto H = static_cast<int32_t>(Rows.size());
    PutLE(B, Head, 40, 4);
    PutLE(B, Head + 4, uint32_t(W), 4);
    PutLE(B, Head + 8, uint32_t(TopDown ? -H : H), 4);
    PutLE(B, Head + 12, 1, 2);
    PutLE(B, Head + 14, uint32_t(Bits), 2);
    PutLE(B, Head + 32, uint32_t(Palette.size()), 4);
    for (size_t k = 0; k < Palette.size(); ++k) PutLE(B, Head + 40 + 4 * k, Palette[k], 4);
    for (int32_t y = 0; y < H; ++y) {
        const size_t Stored = TopDown ? size_t(y) : size_t(H - 1 - y);
        std::memcpy(B.data() + Pixels + Stored * Stride, Rows[y].data(), Rows[y].size());
    }
    return B;
}
