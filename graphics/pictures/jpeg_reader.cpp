#include <cstdio>
#include <csetjmp>
#include <cstring>
// jpeglib.h needs the size types declared first.
#include <jpeglib.h>
#include "graphics/pictures/picture_error.h"
#include "graphics/pictures/picture_readers.h"

// libjpeg reports errors through error_exit, which here jumps back to the setjmp of
// the call that failed (a function with trivially destructible locals only, with no
// C++ frame between it and libjpeg); the error becomes an exception after the jump.
namespace {

struct TJpegError {
    jpeg_error_mgr Base;
    jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void OnErrorExit(j_common_ptr Info) {
    auto* E = reinterpret_cast<TJpegError*>(Info->err);
    (*Info->err->format_message)(Info, E->Message);
    std::longjmp(E->Jump, 1);
}

void OnOutput(j_common_ptr) {}

bool ReadHeader(jpeg_decompress_struct& Info, TJpegError& Err, const uint8_t* Data, size_t Size) {
    if (setjmp(Err.Jump)) return false;
    jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
    jpeg_read_header(&Info, TRUE);
    if (Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK) {
        std::snprintf(Err.Message, sizeof Err.Message, "CMYK is not supported");
        return false;
    }
    Info.out_color_space = JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&Info);
    return true;
}

bool ReadLines(jpeg_decompress_struct& Info, TJpegError& Err, uint8_t** Rows) {
    if (setjmp(Err.Jump)) return false;
    jpeg_start_decompress(&Info);
    while (Info.output_scanline < Info.output_height)
        jpeg_read_scanlines(&Info, Rows + Info.output_scanline, Info.output_height - Info.output_scanline);
    jpeg_finish_decompress(&Info);
    return true;
}

struct TJpegReader {
    jpeg_decompress_struct Info{};
    TJpegError Err{};
    TJpegReader() {
        Info.err = jpeg_std_error(&Err.Base);
        Err.Base.error_exit = OnErrorExit;
        Err.Base.output_message = OnOutput;
        jpeg_create_decompress(&Info);
    }
    ~TJpegReader() { jpeg_destroy_decompress(&Info); }
    [[noreturn]] void Fail() { throw EGraphicError(std::string("JPEG 画像を読めません: ") + Err.Message); }
};

}  // namespace

void ReadJpeg(std::span<const uint8_t> Data, TBitmapX& Into) {
    if (Data.empty()) throw EGraphicError("JPEG 画像を読めません: データがありません");
    TJpegReader R;
    if (!ReadHeader(R.Info, R.Err, Data.data(), Data.size())) R.Fail();
    const int64_t W = R.Info.output_width, H = R.Info.output_height;
    if (!PictureSizeAllowed(W, H)) throw EGraphicError("JPEG 画像が大きすぎます");
    Into.SetSize(int32_t(W), int32_t(H));
    if (Into.Empty()) return;
    if (!ReadLines(R.Info, R.Err, Into.Rows.data())) {
        Into.SetSize(0, 0);
        R.Fail();
    }
}
