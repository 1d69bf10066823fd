// The editor's map file reader on arbitrary bytes, with or without a header, in
// every headerless size it knows (247, 266 and 280 bytes).
#include <cstddef>
#include <cstdint>
#include "editor/editor_error.h"
#include "editor/editor_map_file.h"
#include "tests/fuzz/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const TMemoryFile File("fuzz-editor-map");
    if (!File.Hold(Data, Size))
        return 0;
    TEditorMapFile Read;
    try {
        Read = ReadEditorMapFile(File.Path);
    } catch (const EEditorError&) {
        return 0;
    }
    if (!Read.HasHeader && (Read.Columns != LegacyColumns(int64_t(Size)) || Read.Rows != LegacyRows(int64_t(Size))))
        __builtin_trap();
    if (Read.Columns < 0 || Read.Columns > 20 || Read.Rows < 0 || Read.Rows > 14)
        __builtin_trap();
    return 0;
}
