/*
 * Builds an archive image in memory and writes it out as one file: a zero-filled header and a
 * fixed-size directory, followed by each entry's bytes in order. Sound entries are checked as
 * playable wave images and passed through StoreWaveEntry before packing. All field and size checks
 * run before any byte of the file is written.
 */
#include "tools/safpack/saf_writer.h"

#include <cstring>
#include <stdexcept>

#include "base/archive.h"
#include "base/wave_entry.h"
#include "platform/core/audio_wave.h"
#include "platform/core/safe_file.h"

namespace {

void PutU32(uint8_t* P, uint32_t V)
{
    P[0] = uint8_t(V);
    P[1] = uint8_t(V >> 8);
    P[2] = uint8_t(V >> 16);
    P[3] = uint8_t(V >> 24);
}

// Names and kinds are copied into zero-filled fixed fields, so a shorter value is padded with NUL
// and its end is the first NUL or the end of the field.
void CheckField(const std::string& Text, size_t Max, const char* What, const std::string& Name)
{
    if (Text.empty() || Text.size() > Max || Text.find('\0') != std::string::npos)
        throw std::invalid_argument(std::string("bad ") + What + " for entry \"" + Name + "\": 1 to " +
                                    std::to_string(Max) + " bytes without NUL");
}

} // namespace

TSafSource SafSoundSource(const std::string& Name, const std::string& Kind, std::vector<uint8_t> Wave)
{
    TWaveImage Image;
    std::string Error;
    // The check runs on the wave as given, before StoreWaveEntry works on the bytes.
    if (!ParseWaveImage(Wave.data(), Wave.size(), Image, Error))
        throw std::invalid_argument("sound entry \"" + Name + "\" cannot be played: " + Error);
    StoreWaveEntry(Wave.data(), Wave.size());
    return TSafSource{Name, Kind, std::move(Wave)};
}

std::vector<uint8_t> BuildSafImage(const std::vector<TSafSource>& Entries)
{
    if (Entries.size() > size_t(SafMaxEntries))
        throw std::invalid_argument("too many entries: " + std::to_string(Entries.size()));
    // The total is summed in 64 bits so that overflow of the 32-bit offsets can be caught before
    // any offset is written.
    uint64_t Total = SafHeaderSize + uint64_t(Entries.size()) * SafEntrySize;
    for (const TSafSource& E : Entries) {
        CheckField(E.Name, SafNameSize, "name", E.Name);
        CheckField(E.Kind, SafKindSize, "kind", E.Name);
        Total += E.Data.size();
    }
    if (Total > UINT32_MAX)
        throw std::invalid_argument("archive larger than 4 GiB");

    std::vector<uint8_t> Image(SafHeaderSize + Entries.size() * SafEntrySize, 0);
    Image[0] = '3';
    Image[8] = 'a';
    Image[16] = 'r';
    PutU32(&Image[SafCountOffset], static_cast<uint32_t>(Entries.size()));
    Image.reserve(Total);
    for (size_t I = 0; I < Entries.size(); ++I) {
        const TSafSource& E = Entries[I];
        uint8_t* D = &Image[SafHeaderSize + I * SafEntrySize];
        std::memcpy(D, E.Name.data(), E.Name.size());
        std::memcpy(D + SafNameSize, E.Kind.data(), E.Kind.size());
        // Offsets count from the start of the image, so the first entry's data begins at
        // SafHeaderSize plus the entry count times SafEntrySize.
        PutU32(D + 24, static_cast<uint32_t>(Image.size()));
        PutU32(D + 28, static_cast<uint32_t>(E.Data.size()));
        PutU32(D + 32, E.Extra1);
        PutU32(D + 36, E.Extra2);
        Image.insert(Image.end(), E.Data.begin(), E.Data.end());
    }
    return Image;
}

void WriteSafFile(const std::string& Path, const std::vector<TSafSource>& Entries)
{
    const std::vector<uint8_t> Image = BuildSafImage(Entries);
    if (const TSaveResult Saved = ReplaceFileContents(Path, Image); !Saved)
        throw std::runtime_error("cannot write " + Saved.Told());
}
