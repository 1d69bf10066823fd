#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The manifest of the content: every archive entry in directory order, with its
// kind and what it holds. One line an entry:
//
//   NAME KIND picture WIDTH HEIGHT keyed|opaque|alpha
//   NAME KIND sound | map | moves | int32 VALUE | bytes COUNT
//
// keyed: exact magenta marks the transparent pixels; opaque: no magenta at all;
// alpha: the picture carries an alpha plane (a packed alpha kind).
enum class TEntryForm { Picture, Sound, Map, Moves, Int32, Bytes };
enum class TPictureForm { Keyed, Opaque, Alpha };

struct TManifestEntry {
    std::string Name, Kind;
    TEntryForm Form = TEntryForm::Bytes;
    int Width = 0, Height = 0; // pictures
    TPictureForm Picture = TPictureForm::Keyed;
    int32_t Value = 0; // int32: the value; bytes: the count
};

// Throws std::runtime_error with "Source:line: why" for a line it cannot read.
std::vector<TManifestEntry> ParseManifest(const std::string& Text, const std::string& Source);
std::vector<TManifestEntry> LoadManifest(const std::string& Path);
