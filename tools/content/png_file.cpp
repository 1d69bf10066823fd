/*
 * Writes a TImage as an 8-bit RGB PNG through libpng, without an alpha channel: a pixel with any
 * nonzero alpha keeps its colour and loses its alpha, while a fully transparent pixel is written
 * in the given colour.
 */
#include "tools/content/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <png.h>
#include <stdexcept>
#include <vector>

void WritePng(const std::string& Path, const TImage& Img, TRgba Transparent)
{
    // The unique_ptr closes the file on every exit, including the throws below.
    std::unique_ptr<FILE, int (*)(FILE*)> F(std::fopen(Path.c_str(), "wb"), &std::fclose);
    if (!F)
        throw std::runtime_error("cannot write " + Path + ": " + std::strerror(errno));
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
    if (!Info) {
        png_destroy_write_struct(&Png, nullptr);
        throw std::runtime_error("libpng: out of memory");
    }
    std::vector<png_byte> Row(size_t(Img.W) * 3);
    // libpng reports a write error by jumping back here, where the structures are freed and the
    // error is thrown.
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_write_struct(&Png, &Info);
        throw std::runtime_error("libpng: cannot write " + Path);
    }
    png_init_io(Png, F.get());
    png_set_IHDR(Png, Info, Img.W, Img.H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    for (int Y = 0; Y < Img.H; ++Y) {
        for (int X = 0; X < Img.W; ++X) {
            // Only alpha 0 counts as transparent; e.g. a pixel with alpha 200 keeps its own
            // colour.
            TRgba C = Img.At(X, Y).A ? Img.At(X, Y) : Transparent;
            Row[X * 3] = C.R;
            Row[X * 3 + 1] = C.G;
            Row[X * 3 + 2] = C.B;
        }
        png_write_row(Png, Row.data());
    }
    png_write_end(Png, Info);
    png_destroy_write_struct(&Png, &Info);
}
