// Makes the fuzzers' seed corpora from the shipped files: the entries of the built
// archive, small archives of them, the stage maps in every form the readers know,
// the demo's moves and the stages' solutions as replay files, the music, the
// program's cursors and fonts, and shipped pictures as PNG and JPEG files.
//   mirvo_fuzz_seeds <MIRVO.SAF> <game folder> <stage sources> <output folder>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/archive.h"
#include "game/game_resources.h"
#include "graphics/core/bitmap.h"
#include "platform/core/resources.h"
#include "stage/core/hist_file.h"
#include "stage/core/map_loader.h"
#include "stage/core/le_bytes.h"
#include "stage/core/stage_map.h"
#include "tests/graphics/picture_files.h"
#include "tools/content/stage_text.h"
#include "tools/safpack/saf_writer.h"

namespace fs = std::filesystem;

namespace {

// Larger seeds would slow every run of a fuzzer down more than they add.
constexpr size_t MaxSeed = 64 * 1024;

class TCorpora {
public:
    explicit TCorpora(fs::path Out) : Out(std::move(Out)) {}
    void Add(const std::string& Target, const std::string& Name, const TBytes& Bytes)
    {
        if (Bytes.empty() || Bytes.size() > MaxSeed)
            return;
        const fs::path Folder = Out / ("fuzz_" + Target + ".seeds");
        fs::create_directories(Folder);
        std::ofstream File(Folder / Name, std::ios::binary);
        File.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
        if (!File)
            throw std::runtime_error("cannot write " + (Folder / Name).string());
        ++Counts[Target];
    }
    std::map<std::string, int> Counts;

private:
    fs::path Out;
};

TBytes FileBytes(const fs::path& Path, size_t Limit)
{
    std::ifstream In(Path, std::ios::binary);
    TBytes Bytes(Limit);
    In.read(reinterpret_cast<char*>(Bytes.data()), std::streamsize(Limit));
    Bytes.resize(size_t(In.gcount()));
    return Bytes;
}

// RGB pixels of a corner of a shipped picture, at most Side x Side.
struct TCrop {
    int W = 0, H = 0;
    TBytes Rgb;
};

TCrop CropOf(TBitmapX& Picture, int Side)
{
    TCrop C;
    C.W = std::min(Picture.PixWidth, Side);
    C.H = std::min(Picture.PixHeight, Side);
    for (int y = 0; y < C.H; ++y)
        for (int x = 0; x < C.W; ++x) {
            const uint8_t* P = Picture.Row(y) + 3 * x;
            C.Rgb.insert(C.Rgb.end(), {P[2], P[1], P[0]});
        }
    return C;
}

// A PNG of the crop: RGB, RGB with alpha (magenta transparent) or grey, plain or interlaced.
TBytes PngOf(const TCrop& C, int ColourType, bool Interlaced)
{
    TBytes Out;
    png_structp Png = PngWriterInto(Out);
    png_infop Info = png_create_info_struct(Png);
    if (setjmp(png_jmpbuf(Png)))
        throw std::runtime_error("png write");
    png_set_IHDR(Png, Info, png_uint_32(C.W), png_uint_32(C.H), 8, ColourType,
                 Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    const int Channels = ColourType == PNG_COLOR_TYPE_RGBA ? 4 : ColourType == PNG_COLOR_TYPE_GRAY ? 1 : 3;
    std::vector<TBytes> Rows(size_t(C.H), TBytes(size_t(C.W * Channels)));
    std::vector<png_bytep> Pointers;
    for (int y = 0; y < C.H; ++y) {
        for (int x = 0; x < C.W; ++x) {
            const uint8_t* P = &C.Rgb[size_t(y * C.W + x) * 3];
            uint8_t* Q = &Rows[size_t(y)][size_t(x * Channels)];
            if (Channels == 1) {
                Q[0] = uint8_t((P[0] * 30 + P[1] * 59 + P[2] * 11) / 100);
                continue;
            }
            Q[0] = P[0], Q[1] = P[1], Q[2] = P[2];
            if (Channels == 4)
                Q[3] = P[0] == 255 && P[1] == 0 && P[2] == 255 ? 0 : 255;
        }
        Pointers.push_back(Rows[size_t(y)].data());
    }
    png_write_image(Png, Pointers.data());
    png_write_end(Png, Info);
    png_destroy_write_struct(&Png, &Info);
    return Out;
}

TBytes JpegOf(const TCrop& C, bool Grey, bool Progressive)
{
    return RgbJpeg(C.Rgb.data(), C.W, C.H, 80, Grey, Progressive);
}

// A replay file: the moves, then the trailer -1, steps, score.
TBytes ReplayOf(const std::vector<uint8_t>& Moves)
{
    TBytes B(Moves.begin(), Moves.end());
    PutInt32LE(B, -1);
    PutInt32LE(B, int32_t(Moves.size()));
    PutInt32LE(B, 0);
    return B;
}

void SeedFromArchive(TCorpora& C, const std::string& SafPath, const fs::path& Stages)
{
    TSAF Saf(SafPath);
    if (!Saf.Valid())
        throw std::runtime_error(SafPath + ": not an archive");
    std::vector<TSafSource> Small;
    int32_t MapNo = 0;
    for (int32_t I = 0; I < Saf.Count(); ++I) {
        std::string Name, Kind, Message;
        uint32_t Offset = 0, Size = 0;
        Saf.GetEntryInfoByIndex(I, Name, Kind, Offset, Size);
        const auto Bytes = Saf.LoadEntryByIndex(I, Size);
        if (!Bytes)
            throw std::runtime_error(SafPath + ": entry " + Name + " cannot be read");
        if (Kind == "RKC" || Kind == "RKA")
            C.Add("packed", Name, *Bytes);
        if (Kind == "WAV")
            C.Add("wave", Name, *Bytes);
        if (Kind == "DAT" && Name == "DEMOSTEP")
            C.Add("replay", Name, *Bytes);
        if (Kind == "DAT" || (Kind == "WAV" && Small.size() < 4))
            Small.push_back({Name, Kind, *Bytes});
        if (Kind != "NBP")
            continue;
        C.Add("stagemap", Name, *Bytes);
        C.Add("editor_map", Name, *Bytes);
        TStageMap Map;
        TLoadedMap Loaded;
        if (!DecodeStageMap(*Bytes, Name, Map, Message) || !LoadStageMap(Map, Name, Loaded, Message))
            continue;
        // The headerless forms of older editors: 19 x 13, 19 x 14 and 20 x 14 cells, column by column.
        for (auto [Columns, Rows] : {std::pair{19, 13}, {19, 14}, {20, 14}}) {
            TBytes Old;
            for (int X = 0; X < Columns; ++X)
                for (int Y = 0; Y < Rows; ++Y)
                    Old.push_back(Map.Cells[size_t(CellIndex(X, Y))]);
            C.Add("editor_map", Name + "." + std::to_string(Old.size()), Old);
        }
        // The game's replay target picks the stage by its first byte, in this order.
        const fs::path Text = Stages / (Name + ".txt");
        if (fs::exists(Text)) {
            const TBytes Replay = ReplayOf(LoadStageText(Text.string()).Solution);
            C.Add("replay", Name + ".DID", Replay);
            TBytes Picked{uint8_t(MapNo)};
            Picked.insert(Picked.end(), Replay.begin(), Replay.end());
            C.Add("game_replay", Name, Picked);
        }
        ++MapNo;
    }
    C.Add("archive", "empty.SAF", BuildSafImage({}));
    C.Add("archive", "data.SAF", BuildSafImage(Small));
    for (const TSafSource& S : Small)
        C.Add("archive", S.Name + ".SAF", BuildSafImage({S}));
    // The shipped archive's header and directory, its entries cut off.
    C.Add("archive", "directory.SAF", FileBytes(SafPath, size_t(SafHeaderSize + Saf.Count() * SafEntrySize)));

    // The game's save file as it writes it, for the first few stage counts (a whole
    // game's is larger than a seed should be).
    for (int32_t Stages = 0; Stages <= 2; ++Stages) {
        THistFile Hist;
        Hist.StageCount = Stages;
        Hist.HighScores[0] = 1000;
        C.Add("savefile", "HIST." + std::to_string(Stages), EncodeHistory(Hist));
    }

    for (const char* Name : {"logo", "BPARTS", "Numeric3", "RENSA", "Key"}) {
        auto Picture = TBitmapX::CreateFromArchive(&Saf, Name);
        if (!Picture || Picture->Empty())
            continue;
        const TCrop Crop = CropOf(*Picture, 48);
        C.Add("png", std::string(Name) + ".rgb.png", PngOf(Crop, PNG_COLOR_TYPE_RGB, false));
        C.Add("png", std::string(Name) + ".rgba.png", PngOf(Crop, PNG_COLOR_TYPE_RGBA, true));
        C.Add("png", std::string(Name) + ".grey.png", PngOf(Crop, PNG_COLOR_TYPE_GRAY, false));
        C.Add("jpeg", std::string(Name) + ".jpg", JpegOf(Crop, false, false));
        C.Add("jpeg", std::string(Name) + ".progressive.jpg", JpegOf(Crop, false, true));
        C.Add("jpeg", std::string(Name) + ".grey.jpg", JpegOf(Crop, true, false));
    }
}

void SeedFromProgram(TCorpora& C)
{
    RegisterGameResources();
    for (const char* Name : {"CURSOR1", "CURSOR2", "CURSOR3", "RC", "LC", "UC", "DC"}) {
        const auto Bytes = FindResource("CURSOR", Name);
        C.Add("cursor", Name, TBytes(Bytes.begin(), Bytes.end()));
    }
    // The BMP target takes a first byte that says whether the file header is there.
    for (const char* Name : {"MANW9E", "MANG9E"}) {
        const auto Bytes = FindResource("RKBMP", Name);
        for (uint8_t Form : {0, 1}) {
            TBytes Seed{Form};
            Seed.insert(Seed.end(), Bytes.begin() + (Form ? 0 : 14), Bytes.end());
            C.Add("bmp", std::string(Name) + "." + std::to_string(Form), Seed);
        }
    }
}

void SeedFromMusic(TCorpora& C, const fs::path& GameDir)
{
    // The head of each tune: its headers and first pages.
    for (const auto& E : fs::directory_iterator(GameDir))
        if (E.path().extension() == ".ogg")
            C.Add("ogg", E.path().filename().string(), FileBytes(E.path(), 16 * 1024));
}

}  // namespace

int main(int Argc, char** Argv)
{
    if (Argc != 5) {
        std::cerr << "usage: mirvo_fuzz_seeds <MIRVO.SAF> <game folder> <stage sources> <output folder>\n";
        return 2;
    }
    try {
        TCorpora C(Argv[4]);
        SeedFromArchive(C, Argv[1], Argv[3]);
        SeedFromProgram(C);
        SeedFromMusic(C, Argv[2]);
        for (const char* Target : {"archive", "packed", "wave", "replay", "game_replay", "stagemap", "editor_map",
                                   "savefile", "png", "jpeg", "cursor", "bmp", "ogg"})
            if (C.Counts[Target] == 0)
                throw std::runtime_error(std::string("no seed for fuzz_") + Target);
    } catch (const std::exception& E) {
        std::cerr << "mirvo_fuzz_seeds: " << E.what() << "\n";
        return 1;
    }
    return 0;
}
