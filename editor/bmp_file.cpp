/*
 * Builds a 24-bit BMP image in memory from a TBitmapX, and saves it by replacing the file's
 * contents. A failed save becomes an EEditorError. The header fields are written in order as
 * little-endian integers, then the rows are appended from the bottom up, each zero-padded to the
 * stride.
 */
#include "editor/bmp_file.h"
#include <cstring>
#include "editor/editor_error.h"
#include "stage/core/le_bytes.h"
#include "platform/core/safe_file.h"

std::vector<uint8_t> EncodeBmpFile(const TBitmapX& Picture)
{
    constexpr int32_t HeadersSize = 14 + 40;
    const int32_t W = Picture.Width(), H = Picture.Height();
    // Three bytes per pixel, rounded up to a multiple of 4: W = 5 gives 15, which becomes 16.
    const int32_t Stride = (W * 3 + 3) & ~3;
    const int32_t ImageSize = Stride * H;
    std::vector<uint8_t> Out;
    Out.reserve(size_t(HeadersSize + ImageSize));
    Out.push_back('B');
    Out.push_back('M');
    // The total file size comes first, then the reserved field and the offset where the pixels
    // start.
    PutInt32LE(Out, HeadersSize + ImageSize);
    PutInt32LE(Out, 0);
    PutInt32LE(Out, HeadersSize);
    PutInt32LE(Out, 40);
    PutInt32LE(Out, W);
    // A positive height declares rows stored bottom-up, matching the loop below.
    PutInt32LE(Out, H);
    PutInt16LE(Out, 1);
    PutInt16LE(Out, 24);
    PutInt32LE(Out, 0);
    PutInt32LE(Out, ImageSize);
    // The resolution and palette counts are left at zero.
    PutInt32LE(Out, 0);
    PutInt32LE(Out, 0);
    PutInt32LE(Out, 0);
    PutInt32LE(Out, 0);
    for (int32_t Y = H - 1; Y >= 0; --Y) {
        const size_t At = Out.size();
        // resize fills the stride with zeros, and only W * 3 bytes are overwritten, so the pad
        // bytes stay zero.
        Out.resize(At + size_t(Stride), 0);
        std::memcpy(Out.data() + At, Picture.Row(Y), size_t(W) * 3);
    }
    return Out;
}

void SaveBmpFile(const TBitmapX& Picture, const std::string& FileName)
{
    // The message thrown ends with the text Saved.Told() gives for the failure.
    if (const TSaveResult Saved = ReplaceFileContents(FileName, EncodeBmpFile(Picture)); !Saved)
        throw EEditorError("画像を保存できません。\n" + Saved.Told());
}
