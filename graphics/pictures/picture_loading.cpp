/*
 * Builds TBitmapX pictures from plain files, platform resources and TSAF archive entries, and
 * picks a decoder by file extension, resource type or archive entry kind. The Create* factories
 * make a new bitmap and pass bytes to the Load* methods. Those in turn feed DecodePacked, ReadPng,
 * ReadJpeg or ReadBmp. Whole files are read into memory by ReadWholeFile, which throws
 * EGraphicError when the size is unknown, too large or short-read. Resources come back as spans,
 * and a missing one throws. The archive loaders do nothing when the archive is null or the entry
 * gives no data.
 */
#include <cctype>
#include <optional>
#include <vector>
#include "base/archive.h"
#include "base/file_routines.h"
#include "graphics/core/bitmap.h"
#include "graphics/core/canvas.h"
#include "graphics/pictures/picture_error.h"
#include "graphics/pictures/picture_readers.h"
#include "platform/core/resources.h"

namespace {

// The resource type of a device-independent bitmap without its file header.
constexpr const char* ResTypeBitmap = "BITMAP";
// Files larger than this are not read as pictures.
constexpr int64_t MaxPictureFile = int64_t(256) << 20;

// Exact, case-sensitive match on the four packed kinds, used for resource types and archive entry
// kinds; CreateFromFile compares extensions itself, with their leading dot.
bool IsPackedKind(const std::string& Kind) {
    return Kind == "WJC" || Kind == "WJA" || Kind == "RKC" || Kind == "RKA";
}

// Returns the extension with its dot, upper-cased, e.g. "dir/pic.png" gives ".PNG". The result is
// empty when there is no dot or when the last dot lies in a directory name: "a.b/c" has its dot at
// 1, before the slash at 3. Only '/' counts as a separator.
std::string UpperExtension(const std::string& FileName) {
    const size_t Slash = FileName.find_last_of('/');
    const size_t Dot = FileName.find_last_of('.');
    if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return {};
    std::string Ext = FileName.substr(Dot);
    for (char& c : Ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Ext;
}

// A negative size is taken to mean the file cannot be opened. A zero-size file gives an empty
// vector without any read. Capping the size at MaxPictureFile (256 MiB) keeps the size_t cast and
// the read length in range, and a short read throws.
std::vector<uint8_t> ReadWholeFile(const std::string& FileName) {
    const int64_t Size = FileSizeOf(FileName);
    if (Size < 0) throw EGraphicError("ファイルを開けません: " + FileName);
    if (Size > MaxPictureFile) throw EGraphicError("ファイルが大きすぎます: " + FileName);
    std::vector<uint8_t> Data(static_cast<size_t>(Size));
    if (Size > 0 && ReadFileAt(FileName, Data.data(), Size, 0) != Size)
        throw EGraphicError("ファイルを読めません: " + FileName);
    return Data;
}

// An empty span is the only sign of a missing resource, so a zero-length resource throws as well.
std::span<const uint8_t> Resource(const std::string& ResType, const std::string& ResName) {
    const std::span<const uint8_t> Bytes = FindResource(ResType, ResName);
    if (Bytes.empty()) throw EGraphicError("リソースが見つかりません: " + ResName);
    return Bytes;
}

// A null archive gives nullopt; otherwise the result of LoadEntry is returned, and the Size it
// reports is not used here.
std::optional<std::vector<uint8_t>> Entry(const TSAF* Archive, const std::string& Name) {
    if (!Archive) return std::nullopt;
    uint32_t Size = 0;
    return Archive->LoadEntry(Name, Size);
}

// Same as Entry, but looks the entry up by its index instead of its name.
std::optional<std::vector<uint8_t>> EntryAt(const TSAF* Archive, int32_t Index) {
    if (!Archive) return std::nullopt;
    uint32_t Size = 0;
    return Archive->LoadEntryByIndex(Index, Size);
}

}  // namespace

// Dispatch goes by extension alone, never by content. ".PNG" and ".JPG" have their own readers,
// but ".JPEG" falls through and is read as a BMP with its file header, like any other extension. A
// path that is not a plain file returns the bitmap as constructed, not an error, while read and
// decode failures throw.
std::unique_ptr<TBitmapX> TBitmapX::CreateFromFile(const std::string& FileName) {
    auto B = std::make_unique<TBitmapX>();
    if (!PlainFileExists(FileName)) return B;
    const std::string Ext = UpperExtension(FileName);
    if (Ext == ".WJC" || Ext == ".WJA" || Ext == ".RKC" || Ext == ".RKA") {
        B->LoadPackedFile(FileName);
    } else if (Ext == ".PNG") {
        B->LoadPngFile(FileName, true);
    } else if (Ext == ".JPG") {
        B->LoadJpegFile(FileName, true);
    } else {
        B->LoadBmp(ReadWholeFile(FileName), true);
        B->UpdateGeometry();
    }
    return B;
}

// Resources of type "BITMAP" hold no file header, so ReadBmp gets FileHeader false; any other
// non-packed type is read with one. Packed resources are always looked up under type "RKC" by
// LoadPackedResource: a ResType of "WJA" still searches "RKC".
std::unique_ptr<TBitmapX> TBitmapX::CreateFromResource(const std::string& ResName, const std::string& ResType) {
    auto B = std::make_unique<TBitmapX>();
    if (IsPackedKind(ResType))
        B->LoadPackedResource(ResName);
    else if (ResType == ResTypeBitmap)
        B->LoadBmp(Resource(ResType, ResName), false);
    else
        B->LoadBmp(Resource(ResType, ResName), true);
    B->UpdateGeometry();
    return B;
}

// The entry kind reported by GetEntryInfo picks the loader, and "RKW" entries are read as BMP with
// a file header. A null archive, a negative lookup result or an unlisted kind leaves the bitmap as
// constructed. The loader then fetches the entry again by name through Entry.
std::unique_ptr<TBitmapX> TBitmapX::CreateFromArchive(const TSAF* Archive, const std::string& Name) {
    auto B = std::make_unique<TBitmapX>();
    std::string Kind;
    uint32_t Offset = 0, Size = 0;
    if (!Archive || Archive->GetEntryInfo(Name, Kind, Offset, Size) < 0) return B;
    if (IsPackedKind(Kind))
        B->LoadPackedArchive(Archive, Name);
    else if (Kind == "PNG")
        B->LoadPngArchive(Archive, Name, true);
    else if (Kind == "BMP" || Kind == "RKW")
        B->LoadBmpArchive(Archive, Name);
    else if (Kind == "JPG")
        B->LoadJpegArchive(Archive, Name, true);
    return B;
}

// Mirrors CreateFromArchive by index. Here GetEntryInfoByIndex signals failure as a false result
// rather than a negative one, and the Name it fills is not used.
std::unique_ptr<TBitmapX> TBitmapX::CreateFromArchiveIndex(const TSAF* Archive, int32_t Index) {
    auto B = std::make_unique<TBitmapX>();
    std::string Name, Kind;
    uint32_t Offset = 0, Size = 0;
    if (!Archive || !Archive->GetEntryInfoByIndex(Index, Name, Kind, Offset, Size)) return B;
    if (IsPackedKind(Kind))
        B->LoadPackedArchiveIndex(Archive, Index);
    else if (Kind == "PNG")
        B->LoadPngArchiveIndex(Archive, Index, true);
    else if (Kind == "BMP" || Kind == "RKW")
        B->LoadBmpArchiveIndex(Archive, Index);
    else if (Kind == "JPG")
        B->LoadJpegArchiveIndex(Archive, Index, true);
    return B;
}

// Packed files go through ReadWholeFile, so the same size cap and read errors apply.
void TBitmapX::LoadPackedFile(const std::string& FileName) { DecodePacked(ReadWholeFile(FileName)); }

void TBitmapX::LoadPackedResource(const std::string& ResName) { DecodePacked(Resource("RKC", ResName)); }

void TBitmapX::LoadPackedArchive(const TSAF* Archive, const std::string& Name) {
    if (auto Data = Entry(Archive, Name)) DecodePacked(*Data);
}

void TBitmapX::LoadPackedArchiveIndex(const TSAF* Archive, int32_t Index) {
    if (auto Data = EntryAt(Archive, Index)) DecodePacked(*Data);
}

// With Resize, ReadPng decodes straight into this bitmap and sizes it to the picture. Without it,
// the picture is decoded into a temporary and drawn at (0, 0) through Canvas, so this bitmap keeps
// its own size. KeepAlpha is false on both paths, so no alpha plane is built here.
void TBitmapX::LoadPng(std::span<const uint8_t> Data, bool Resize) {
    if (Resize) {
        ReadPng(Data, *this, false);
    } else {
        TBitmapX Picture;
        ReadPng(Data, Picture, false);
        Canvas().Draw(0, 0, Picture);
    }
    UpdateGeometry();
}

void TBitmapX::LoadPngFile(const std::string& FileName, bool Resize) { LoadPng(ReadWholeFile(FileName), Resize); }

void TBitmapX::LoadPngArchive(const TSAF* Archive, const std::string& Name, bool Resize) {
    if (auto Data = Entry(Archive, Name)) LoadPng(*Data, Resize);
}

void TBitmapX::LoadPngArchiveIndex(const TSAF* Archive, int32_t Index, bool Resize) {
    if (auto Data = EntryAt(Archive, Index)) LoadPng(*Data, Resize);
}

// Same two paths as LoadPng: decode into this bitmap, or into a temporary that is drawn at the
// origin.
void TBitmapX::LoadJpeg(std::span<const uint8_t> Data, bool Resize) {
    if (Resize) {
        ReadJpeg(Data, *this);
    } else {
        TBitmapX Picture;
        ReadJpeg(Data, Picture);
        Canvas().Draw(0, 0, Picture);
    }
    UpdateGeometry();
}

void TBitmapX::LoadJpegFile(const std::string& FileName, bool Resize) { LoadJpeg(ReadWholeFile(FileName), Resize); }

void TBitmapX::LoadJpegArchive(const TSAF* Archive, const std::string& Name, bool Resize) {
    if (auto Data = Entry(Archive, Name)) LoadJpeg(*Data, Resize);
}

void TBitmapX::LoadJpegArchiveIndex(const TSAF* Archive, int32_t Index, bool Resize) {
    if (auto Data = EntryAt(Archive, Index)) LoadJpeg(*Data, Resize);
}

// RowsValid is cleared after ReadBmp has replaced the pixels and before UpdateGeometry runs.
void TBitmapX::LoadBmp(std::span<const uint8_t> Data, bool FileHeader) {
    ReadBmp(Data, *this, FileHeader);
    RowsValid = false;
    UpdateGeometry();
}

void TBitmapX::LoadBmpArchive(const TSAF* Archive, const std::string& Name) {
    if (auto Data = Entry(Archive, Name)) LoadBmp(*Data, true);
}

void TBitmapX::LoadBmpArchiveIndex(const TSAF* Archive, int32_t Index) {
    if (auto Data = EntryAt(Archive, Index)) LoadBmp(*Data, true);
}

// The name is resolved to an index first, and the picture is then loaded by index, so an unknown
// name or a null archive draws nothing. A picture with HasAlpha is blended using Opacity; any
// other picture is blitted with its colour key, and Opacity is ignored.
void TBitmapX::DrawArchiveImage(int32_t X, int32_t Y, const TSAF* Archive, const std::string& Name,
                                int32_t Opacity) {
    if (!Archive) return;
    const int32_t Index = Archive->IndexOfEntry(Name);
    if (Index < 0) return;
    auto Picture = CreateFromArchiveIndex(Archive, Index);
    if (Picture->HasAlpha)
        BlitAlphaOpacity(X, Y, Picture->BoundsRect, *Picture, Opacity, false);
    else
        BlitKeyed(X, Y, Picture->BoundsRect, *Picture);
}
