/*
 * Builds every content entry the manifest lists, plus a contact sheet for looking them over. Stage
 * texts are read in order from 0 until one is missing or the limit is reached. Each stage is
 * checked to fit the screen and encoded, and the whole set is then checked against its recorded
 * version. The demo stage, stage count, staff text and sounds are collected in a map keyed by
 * name, and the pictures in a list. The manifest drives the output: each entry is packed or
 * checked against its declared size or value and then removed from the map. Anything made or drawn
 * that the manifest does not name is an error.
 */
#include "tools/content/content_build.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <map>
#include <stdexcept>

#include "graphics/core/bitmap.h"
#include "stage/core/stage_map.h"
#include "tools/cli/tool_cli.h"
#include "tools/content/anim_parts.h"
#include "tools/content/board_fit.h"
#include "tools/content/board_parts.h"
#include "tools/content/contact_sheet.h"
#include "tools/content/manifest.h"
#include "tools/content/palette.h"
#include "tools/content/play_pictures.h"
#include "tools/content/rules_pictures.h"
#include "tools/content/scene_pictures.h"
#include "tools/content/shell_pictures.h"
#include "tools/content/sounds.h"
#include "tools/content/stage_set.h"
#include "tools/content/stage_text.h"
#include "tools/packedimage/packed_encoder.h"

namespace {

// Stage numbers 0..20 are the most that are probed.
constexpr int32_t MaxStages = 21;

// Pictures that need no stage data. ShellPictures later adds pictures drawn from the stages.
std::vector<TNamedPicture> Pictures()
{
    std::vector<TNamedPicture> P = {
        {"BPARTS", BoardPartsSheet()}, {"AParts", AnimPartsSheet()}, {"Bomb6464", BurstSheet()},
        {"PlayStage", StatusBar()},     {"Key", StatusKey()},         {"Numeric", DigitStrip(1)},
        {"Numeric2", DigitStrip(2)},    {"Numeric3", DigitStrip(3)},  {"Numeric4", DigitStrip(4)},
        {"START", StartTitle()},        {"RESULT", ResultBoard()},    {"FLAG", PerfectFlag()},
        {"RENSA", ChainLabel()},        {"AN915", BannerFont()},
    };
    return P;
}

bool IsMagenta(TRgba C)
{
    return C.R == 255 && C.G == 0 && C.B == 255;
}

// The picture in the packed format: keyed pictures get exact magenta where they are
// transparent; alpha pictures keep their colours and carry the alpha plane.
std::vector<uint8_t> Pack(const TImage& I, const TManifestEntry& E)
{
    // Wrong sizes, and a picture form that disagrees with the kind, are refused before any pixel
    // is written.
    if (I.W != E.Width || I.H != E.Height)
        throw std::runtime_error(E.Name + " is " + std::to_string(I.W) + "x" + std::to_string(I.H) +
                                 ", the manifest says " + std::to_string(E.Width) + "x" + std::to_string(E.Height));
    const bool Alpha = E.Picture == TPictureForm::Alpha;
    if (Alpha != (E.Kind == "RKA" || E.Kind == "WJA"))
        throw std::runtime_error(E.Name + ": only the kinds RKA and WJA carry an alpha plane");
    auto Bitmap = TBitmapX::CreateBlank(I.W, I.H, 0, Alpha);
    bool Transparent = false;
    for (int Y = 0; Y < I.H; ++Y)
        for (int X = 0; X < I.W; ++X) {
            TRgba C = I.At(X, Y);
            // Keyed pictures turn alpha-0 pixels into the key colour. Every other form refuses
            // exact magenta, so that colour can appear only where a keyed picture is transparent.
            // Pixels are stored in B, G, R order.
            if (E.Picture == TPictureForm::Keyed && !C.A)
                C = Pal::Key;
            else if (IsMagenta(C))
                throw std::runtime_error(E.Name + ": magenta in a picture that is not keyed");
            Transparent |= !C.A;
            uint8_t* P = Bitmap->PixelAddress(X, Y);
            P[0] = C.B;
            P[1] = C.G;
            P[2] = C.R;
            if (Alpha)
                Bitmap->SetAlpha(X, Y, C.A);
        }
    // An opaque-form picture is refused only after the whole scan, if any pixel had alpha 0.
    if (E.Picture == TPictureForm::Opaque && Transparent)
        throw std::runtime_error(E.Name + ": transparent pixels in an opaque picture");
    return EncodePacked(*Bitmap, Alpha);
}

std::vector<uint8_t> Int32Bytes(int32_t V)
{
    // Little-endian: 0x01020304 becomes the bytes 04 03 02 01.
    return {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
}

std::string StagePath(const std::string& DataDir, const std::string& Name)
{
    return DataDir + "/stages/" + Name + ".txt";
}

TStageSource OnScreenStage(const std::string& DataDir, const std::string& Name)
{
    // The stage text is loaded first, and the stage name is then put in front of whatever reason
    // BoardOffScreen gives.
    TStageSource S = LoadStageText(StagePath(DataDir, Name));
    const std::string Why = BoardOffScreen(S.Map);
    if (!Why.empty())
        throw std::runtime_error(Name + ": the board leaves the screen: " + Why);
    return S;
}

} // namespace

void CheckStageSetVersion(const std::string& DataDir, const std::vector<TStageMap>& Stages)
{
    // Requires an int32 A_VERSION entry. StageSetVersionProblem weighs that value and the digest
    // of all stages against the versions file, and any non-empty answer stops the build.
    const std::vector<TManifestEntry> Manifest = LoadManifest(DataDir + "/manifest.txt");
    auto Version = std::find_if(Manifest.begin(), Manifest.end(), [](const TManifestEntry& E) {
        return E.Name == "A_VERSION" && E.Form == TEntryForm::Int32;
    });
    if (Version == Manifest.end())
        throw std::runtime_error("manifest.txt gives no int32 A_VERSION");
    const std::string Path = DataDir + "/manifest-versions.txt";
    const std::string Problem = StageSetVersionProblem(Version->Value, StageSetDigest(Stages), ReadToolFile(Path), Path);
    if (!Problem.empty())
        throw std::runtime_error(Problem);
}

TContent BuildContent(const std::string& DataDir)
{
    const std::vector<TManifestEntry> Manifest = LoadManifest(DataDir + "/manifest.txt");
    std::map<std::string, TSafSource> Made;
    auto Add = [&](TSafSource S) { Made[S.Name] = std::move(S); };

    // StageCount ends as the highest number in an unbroken run of stage files from 0. Files for 0,
    // 1, 2 and 4 give StageCount 2. With stage 0 missing it stays -1 and the build stops.
    int32_t StageCount = -1;
    while (StageCount + 1 < MaxStages &&
           std::filesystem::exists(StagePath(DataDir, StageMapEntryName(StageCount + 1))))
        ++StageCount;
    if (StageCount < 0)
        throw std::runtime_error("no stage under " + DataDir + "/stages");
    std::vector<TStageMap> Stages;
    for (int32_t N = 0; N <= StageCount; ++N) {
        Stages.push_back(OnScreenStage(DataDir, StageMapEntryName(N)).Map);
        Add({StageMapEntryName(N), "", EncodeStageMap(Stages.back())});
    }
    // The version check waits until every stage is loaded, because the digest covers the whole
    // set.
    CheckStageSetVersion(DataDir, Stages);
    TStageSource Demo = OnScreenStage(DataDir, "DEMOMAP");
    Add({"DEMOMAP", "", EncodeStageMap(Demo.Map)});
    Add({"DEMOSTEP", "", Demo.Solution});
    // STAGENUM holds the highest stage number, not the number of stages.
    Add({"STAGENUM", "", Int32Bytes(StageCount)});
    Add({"VISUALMAP", "", VisualMapBytes(StageCount)});

    std::vector<TNamedPicture> Pics = Pictures();
    for (TNamedPicture& P : ShellPictures(Stages, Pics))
        Pics.push_back(std::move(P));
    // Each vector in the list is copied into More, and its pictures are then moved into Pics.
    for (std::vector<TNamedPicture> More : {RulesPictures(), ScenePictures()})
        for (TNamedPicture& P : More)
            Pics.push_back(std::move(P));
    Add(StaffText());
    for (TSound& S : PlaySounds())
        Add({S.Name, "", std::move(S.Wave)});

    TContent Out;
    for (const TManifestEntry& E : Manifest) {
        TSafSource S{E.Name, E.Kind, {}};
        auto It = Made.find(E.Name);
        // Pictures come from Pics, not from Made. Int32 entries take the manifest's value, and
        // anything made under the same name must encode to the same bytes. Every other form needs
        // a made entry. Bytes entries must be exactly Value bytes long, and Sound entries are
        // wrapped by SafSoundSource.
        switch (E.Form) {
        case TEntryForm::Picture: {
            auto P = std::find_if(Pics.begin(), Pics.end(), [&](const TNamedPicture& Q) { return Q.Name == E.Name; });
            if (P == Pics.end())
                throw std::runtime_error("no picture is drawn for " + E.Name);
            S.Data = Pack(P->Img, E);
            break;
        }
        case TEntryForm::Int32:
            if (It != Made.end() && It->second.Data != Int32Bytes(E.Value))
                throw std::runtime_error(E.Name + " is not " + std::to_string(E.Value) + " as the manifest says");
            S.Data = Int32Bytes(E.Value);
            break;
        default:
            if (It == Made.end())
                throw std::runtime_error("nothing is made for " + E.Name);
            if (E.Form == TEntryForm::Bytes && It->second.Data.size() != size_t(E.Value))
                throw std::runtime_error(E.Name + " is not " + std::to_string(E.Value) + " bytes long");
            S = E.Form == TEntryForm::Sound ? SafSoundSource(E.Name, E.Kind, It->second.Data)
                                            : TSafSource{E.Name, E.Kind, It->second.Data};
            break;
        }
        // Erasing each used entry leaves in Made only what the manifest never asked for, which is
        // checked after the loop. A name listed twice finds nothing in Made the second time.
        if (It != Made.end())
            Made.erase(It);
        Out.Entries.push_back(std::move(S));
    }
    for (const TNamedPicture& P : Pics)
        if (std::none_of(Manifest.begin(), Manifest.end(), [&](const TManifestEntry& E) { return E.Name == P.Name; }))
            throw std::runtime_error("picture " + P.Name + " is not in the manifest");
    if (!Made.empty())
        throw std::runtime_error("entry " + Made.begin()->first + " is not in the manifest");
    // The contact sheet uses every picture, with the demo stage as the play screen preview.
    Out.Sheet = ContactSheet(Pics, PlayScreen(Demo.Map, Pics));
    return Out;
}
