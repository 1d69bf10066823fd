#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One entry to pack: its name (at most 20 bytes), kind (at most 4 bytes) and bytes.
struct TSafSource {
    std::string Name;
    std::string Kind;
    std::vector<uint8_t> Data;
    uint32_t Extra1 = 0;
    uint32_t Extra2 = 0;
};

// A sound entry: the wave image turned into the archive's stored form.
// Throws std::invalid_argument when the wave player could not play the image.
TSafSource SafSoundSource(const std::string& Name, const std::string& Kind, std::vector<uint8_t> Wave);

// The whole archive image: header, directory, then the entries' bytes in list order.
// Throws std::invalid_argument for a name or kind that does not fit, or an archive too large.
std::vector<uint8_t> BuildSafImage(const std::vector<TSafSource>& Entries);

// Writes the archive through a temporary file in the same folder, renamed over Path.
// Throws std::runtime_error when the file cannot be written.
void WriteSafFile(const std::string& Path, const std::vector<TSafSource>& Entries);
