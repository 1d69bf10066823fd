#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One resource of the game program: type, name and bytes as the program finds them.
struct TProgramResource {
    std::string Type, Name;
    std::vector<uint8_t> Bytes;
};

// The cursors (CURSOR: .CUR images), the WAVE sounds CLICK, CANCEL and NONOWAV, and
// the bitmap fonts MANW9E and MANG9E (RKBMP: 4-bit .BMP strips of 95 glyphs 9 x 15).
std::vector<TProgramResource> ProgramResources();

// C++ source that registers the resources in RegisterGameResources().
std::string ResourceTableSource(const std::vector<TProgramResource>& Resources);
