/*
 * Reads a map file whole under a size cap and picks its layout by size alone. A file larger than
 * BoardCells is decoded as a stage map with a header; a smaller one is a headerless layout whose
 * column and row counts follow from the size. A read error, a size that fits no layout, or a
 * decode error throws EEditorError.
 */
#include "editor/editor_map_file.h"
#include <algorithm>
#include <vector>
#include "editor/editor_base.h"
#include "editor/editor_error.h"
#include "platform/core/safe_file.h"

namespace {

// No map comes near this; larger files are not read at all.
constexpr int64_t MaxMapFile = 1 << 20;

[[noreturn]] void NotAMap(const std::string& FileName, size_t Size)
{
    throw EEditorError(ExtractFileName(FileName) + "は、マップのファイルではありません（" + std::to_string(Size) +
                       " バイト）。");
}

}  // namespace

TEditorMapFile ReadEditorMapFile(const std::string& FileName)
{
    std::vector<uint8_t> Bytes;
    std::string Error;
    if (!ReadWholeFile(FileName, MaxMapFile, Bytes, Error))
        throw EEditorError("マップを読めません。\n" + Error);
    TEditorMapFile File;
    const size_t Size = Bytes.size();
    // Sizes from BoardCells + 1 up to NbpMinimumSize - 1 fit neither layout and are refused.
    if (Size > size_t(BoardCells)) {
        if (Size < size_t(NbpMinimumSize))
            NotAMap(FileName, Size);
        std::string Message;
        if (!DecodeStageMap(Bytes, ExtractFileName(FileName), File.Map, Message))
            throw EEditorError(Message);
        File.HasHeader = true;
        File.Columns = BoardWidth;
        File.Rows = BoardHeight;
        return File;
    }
    // For example, 247 bytes gives 19 columns by 13 rows, 266 gives 19 by 14 and 280 gives 20 by
    // 14. A size of 250 gives 19 by 14, which is 266, so it is refused.
    File.Columns = LegacyColumns(int64_t(Size));
    File.Rows = LegacyRows(int64_t(Size));
    if (Size != size_t(File.Columns * File.Rows))
        NotAMap(FileName, Size);
    for (int32_t X = 0; X < File.Columns; ++X)
        std::copy_n(Bytes.begin() + X * File.Rows, File.Rows, File.Map.Cells.begin() + CellIndex(X, 0));
    return File;
}
