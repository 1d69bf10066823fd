/*
 * Checks the built content archive against its source manifest and against what the game reads.
 * Entries must match the manifest in order, kind, size and decoded form, and every name a stage in
 * play loads must be present. The board and animation part sheets must hold a part for every code
 * and frame used, the digit strips must have the counters' glyph sizes, and the story scenes and
 * text pages must agree with the VISUALMAP bits. Pictures are read three bytes per pixel through
 * TBitmapX rows, and magenta counts as the transparent key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "base/wave_entry.h"
#include "built_archive.h"
#include "graphics/core/bitmap.h"
#include "platform/core/audio_wave.h"
#include "stage/core/map_loader.h"
#include "tools/content/scene_art.h"
#include "tools/content/scene_pictures.h"

namespace {

int32_t Int32At(const std::vector<uint8_t>& B)
{
    // Reads exactly four bytes lowest first, so 05 00 00 00 gives 5, and gives -1 for any other
    // size. B[3] is made unsigned before the shift by 24.
    return B.size() == 4 ? int32_t(B[0] | B[1] << 8 | B[2] << 16 | uint32_t(B[3]) << 24) : -1;
}

bool IsKey(const TBitmapX& B, int X, int Y)
{
    // Pixel X starts 3*X bytes into row Y.
    const uint8_t* P = B.Row(Y) + 3 * X;
    return P[0] == 255 && P[1] == 0 && P[2] == 255;
}

int KeyPixels(const TBitmapX& B, int X0, int Y0, int W, int H)
{
    int N = 0;
    for (int Y = Y0; Y < Y0 + H; ++Y)
        for (int X = X0; X < X0 + W; ++X)
            N += IsKey(B, X, Y);
    // Counts the key pixels in the W by H rectangle at X0, Y0, which the caller keeps inside the
    // bitmap.
    return N;
}

} // namespace

TEST(ContentManifest, TheArchiveHoldsEachEntryAsListedAndNothingElse)
{
    const TSAF& A = BuiltArchive();
    ASSERT_TRUE(A.Valid()) << MIRVO_SAF_PATH;
    const auto& Manifest = SourceManifest();
    // Equal counts, together with each manifest entry found at its own index, rule out extra
    // entries and entries out of order.
    EXPECT_EQ(A.Count(), int32_t(Manifest.size()));
    for (size_t I = 0; I < Manifest.size(); ++I) {
        const TManifestEntry& E = Manifest[I];
        SCOPED_TRACE(E.Name);
        std::string Kind;
        uint32_t Offset = 0, Size = 0;
        ASSERT_EQ(A.GetEntryInfo(E.Name, Kind, Offset, Size), int32_t(I));
        EXPECT_EQ(Kind, E.Kind);
        std::vector<uint8_t> Bytes = EntryBytes(E.Name);
        // The loaded bytes must be as long as the size the archive directory records.
        ASSERT_EQ(Bytes.size(), Size);
        switch (E.Form) {
        case TEntryForm::Picture: {
            auto B = TBitmapX::CreateFromArchive(&A, E.Name);
            ASSERT_EQ(B->PixWidth, E.Width);
            ASSERT_EQ(B->PixHeight, E.Height);
            EXPECT_EQ(B->HasAlpha, E.Picture == TPictureForm::Alpha);
            int Keyed = KeyPixels(*B, 0, 0, B->PixWidth, B->PixHeight);
            // A keyed picture must contain some magenta, and any other picture must contain none.
            if (E.Picture == TPictureForm::Keyed)
                EXPECT_GT(Keyed, 0);
            else
                EXPECT_EQ(Keyed, 0) << "magenta in a picture drawn without its key";
            break;
        }
        case TEntryForm::Sound: {
            // The entry is prepared in place before it is parsed, the same step the sound tests
            // apply before comparing with EffectSoundMem.
            PrepareWaveEntry(Bytes.data(), Bytes.size());
            TWaveImage W;
            std::string Error;
            ASSERT_TRUE(ParseWaveImage(Bytes.data(), Bytes.size(), W, Error)) << Error;
            // Duration is sample bytes divided by bytes per frame divided by the rate, so 11025
            // bytes of 8-bit mono at 11025 Hz give 1 s.
            double Seconds = double(W.SampleBytes) / W.Format.BlockAlign / W.Format.SamplesPerSec;
            EXPECT_GT(Seconds, 0.05);
            EXPECT_LT(Seconds, 2.0);
            break;
        }
        case TEntryForm::Map: {
            TStageMap Map;
            TLoadedMap Loaded;
            std::string Error;
            ASSERT_TRUE(DecodeStageMap(Bytes, E.Name, Map, Error)) << Error;
            EXPECT_TRUE(LoadStageMap(Map, E.Name, Loaded, Error)) << Error;
            // An encoded map is 304 bytes plus the length of its name.
            EXPECT_EQ(Bytes.size(), 304 + Map.Name.size());
            // The board, drawn where the play screen draws it, lies whole in the window.
            for (int X = 0; X < BoardWidth; ++X)
                for (int Y = 0; Y < BoardHeight; ++Y) {
                    if (Loaded.Board[CellIndex(X, Y)] == ccVoid)
                        continue;
                    // The screen x of the cell's left edge: with an offset of 40, cell 1 starts at
                    // 36, and cell 18 must end by 640. Cells outside columns 1 to 18 and rows 1 to
                    // 12 must be void.
                    const int32_t Left = X * 36 + Loaded.BoardOffsetX - 40;
                    EXPECT_TRUE(X >= 1 && X <= 18 && Y >= 1 && Y <= 12 && Left >= 0 && Left + 36 <= 640)
                        << E.Name << ": cell (" << X << ", " << Y << ") drawn from x " << Left;
                }
            break;
        }
        case TEntryForm::Moves:
            ASSERT_FALSE(Bytes.empty());
            for (uint8_t M : Bytes)
                EXPECT_LE(M, dirPause);
            break;
        case TEntryForm::Int32:
            EXPECT_EQ(Int32At(Bytes), E.Value);
            break;
        case TEntryForm::Bytes:
            // For a Bytes entry, Value holds the expected length.
            EXPECT_EQ(Bytes.size(), size_t(E.Value));
            break;
        }
    }
}

TEST(ContentManifest, NoEntryAStageInPlayReadsIsMissing)
{
    std::vector<std::string> Needed = {
        "BPARTS", "AParts",   "PlayStage", "Numeric", "Numeric2", "Numeric3", "Numeric4", "Key",  "Bomb6464",
        "START",  "RESULT",   "FLAG",      "RENSA",   "AN915",    "STAGENUM", "A_VERSION", "VISUALMAP", "DEMOMAP",
        "DEMOSTEP", "Move",   "GETKEY",    "clear",   "DROP",     "BOMB",     "WAVC",     "WAVD", "WAVE",
        "WAVF",   "WAVG",     "BELL"};
    // The count is bounded to 0 through 20, and maps are numbered 0 through the count, so there
    // are count + 1 map names.
    const int32_t StageCount = Int32At(EntryBytes("STAGENUM"));
    ASSERT_GE(StageCount, 0);
    ASSERT_LE(StageCount, 20);
    for (int32_t N = 0; N <= StageCount; ++N)
        Needed.push_back(StageMapEntryName(N));
    std::set<std::string> Listed;
    for (const TManifestEntry& E : SourceManifest())
        Listed.insert(E.Name);
    for (const std::string& Name : Needed) {
        EXPECT_TRUE(Listed.count(Name)) << Name << " is not in the manifest";
        EXPECT_TRUE(BuiltArchive().EntryExists(Name)) << Name << " is not in the archive";
    }
}

TEST(ContentPictures, BoardPartsHoldAPartForEveryCodeAndNoneForVoid)
{
    auto B = TBitmapX::CreateFromArchive(&BuiltArchive(), "BPARTS");
    ASSERT_GE(B->PixWidth, 16 * 36);
    const int Codes[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 39, 1, 33};
    for (int C : Codes) {
        SCOPED_TRACE(C);
        // Code C sits in column C & 15 and row C / 16 of 48-pixel rows, and its 36-pixel ground
        // square starts 12 px down. Code 33, for example, is checked at x 36, y 108, and fewer
        // than half of its pixels may be key.
        ASSERT_LE((C / 16 + 1) * 48, B->PixHeight);
        EXPECT_LT(KeyPixels(*B, (C & 15) * 36, (C / 16) * 48 + 12, 36, 36), 36 * 36 / 2)
            << "the cell's ground square is mostly transparent";
    }
    // Code 0, the void cell, must be entirely key.
    EXPECT_EQ(KeyPixels(*B, 0, 0, 36, 48), 36 * 48) << "void is never drawn";
}

TEST(ContentPictures, AnimationPartsHoldEveryFrameTheFrameTablesUse)
{
    std::set<int> Frames = {18, 99, 140, 141};
    for (int P = 0; P < 8; ++P)
        Frames.insert({P, 10 + P});
    for (int P = 0; P < 10; ++P)
        Frames.insert({20 + P, 50 + P, 60 + P, 70 + P, 80 + P, 90 + P, 120 + P % 9, 150 + P});
    for (int P = 0; P < 5; ++P)
        Frames.insert({100 + P, 105 + P, 65 + P});
    for (int P = 0; P < 4; ++P)
        Frames.insert({30 + P, 35 + P, 40 + P, 45 + P, 110 + P, 115 + P});
    auto B = TBitmapX::CreateFromArchive(&BuiltArchive(), "AParts");
    for (int P : Frames) {
        SCOPED_TRACE(P);
        ASSERT_LE((P / 10 + 1) * 48, B->PixHeight);
        // Frame P sits in column P % 10 and row P / 10 of 36 by 48 cells, so frame 141 lies at x
        // 36, y 672, and it must not be all key.
        EXPECT_LT(KeyPixels(*B, (P % 10) * 36, (P / 10) * 48, 36, 48), 36 * 48) << "an empty frame";
    }
}

TEST(ContentPictures, DigitStripsHoldFourteenGlyphsOfTheSizesTheCountersUse)
{
    struct {
        const char* Name;
        int GlyphW, GlyphH;
    } const Strips[] = {{"Numeric", 24, 40}, {"Numeric2", 12, 16}, {"Numeric3", 20, 30}, {"Numeric4", 7, 11}};
    for (const auto& S : Strips) {
        SCOPED_TRACE(S.Name);
        auto B = TBitmapX::CreateFromArchive(&BuiltArchive(), S.Name);
        // Fourteen glyphs stand side by side in one row.
        EXPECT_EQ(B->PixWidth, 14 * S.GlyphW);
        EXPECT_EQ(B->PixHeight, S.GlyphH);
    }
    auto N3 = TBitmapX::CreateFromArchive(&BuiltArchive(), "Numeric3");
    ASSERT_TRUE(N3->HasAlpha);
    int Blank = 0, Eight = 0;
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 20; ++X) {
            // Column X of glyph G lies at G*20 + X. Glyph 12 must have zero alpha everywhere, and
            // glyph 8 must have more than 40 fully opaque pixels.
            Blank += N3->GetAlpha(12 * 20 + X, Y);
            Eight += N3->GetAlpha(8 * 20 + X, Y) == 255;
        }
    EXPECT_EQ(Blank, 0) << "the blank glyph floats nothing";
    EXPECT_GT(Eight, 40);
}

namespace {

std::string SceneName(bool After, int Stage, int Scene)
{
    char N[32];
    // Three-digit stage, then the scene digit: stage 20, scene 1 after the stage gives VisP0201.
    std::snprintf(N, sizeof N, After ? "VisP%3.3d%d" : "Vis_%3.3d%d", Stage, Scene);
    return N;
}

std::string PageName(bool After, int Stage, int Scene, int Page)
{
    char N[32];
    // A page adds an underscore and the page number: stage 3, scene 0, page 2 before the stage
    // gives Txt_0030_2.
    std::snprintf(N, sizeof N, After ? "TxtP%3.3d%d_%d" : "Txt_%3.3d%d_%d", Stage, Scene, Page);
    return N;
}

} // namespace

// Every scene a VISUALMAP bit asks for is a full-screen picture; every scene and text
// page in the archive is reached by the bits and the page numbering; pages are black
// outside the band they are added to, since only the band is put back after them.
TEST(ContentScenes, VisualMapAndTheScenePicturesAgree)
{
    const std::vector<uint8_t> Map = EntryBytes("VISUALMAP");
    // One byte for each stage from 0 to 20.
    ASSERT_EQ(Map.size(), 21u);
    const int32_t StageCount = Int32At(EntryBytes("STAGENUM"));
    std::set<std::string> Reached;
    int Scenes = 0;
    for (int Stage = 0; Stage < 21; ++Stage)
        for (bool After : {false, true}) {
            SCOPED_TRACE(std::to_string(Stage) + (After ? " after" : " before"));
            // The low nibble marks the scenes before the stage and the high nibble those after it,
            // so 0x31 means scene 0 before and scenes 0 and 1 after.
            const int Bits = After ? Map[Stage] >> 4 : Map[Stage] & 15;
            if (Bits) {
                EXPECT_LE(Stage, StageCount) << "scenes of a stage that is not played";
            }
            EXPECT_FALSE(After && Stage == 0 && Bits) << "scenes after stage 0 show as the ones before it";
            // The bits must run unbroken from bit 0: 0b0111 & 0b1000 is 0 and passes, while 0b0101
            // & 0b0110 is 4 and fails.
            EXPECT_EQ(Bits & (Bits + 1), 0) << "a scene after a clear bit is never shown";
            for (int Scene = 0; Scene < 4 && (Bits >> Scene & 1); ++Scene) {
                const std::string Name = SceneName(After, Stage, Scene);
                ASSERT_TRUE(BuiltArchive().EntryExists(Name)) << Name;
                Reached.insert(Name);
                ++Scenes;
                auto Picture = TBitmapX::CreateFromArchive(&BuiltArchive(), Name);
                EXPECT_EQ(Picture->PixWidth, 640);
                EXPECT_EQ(Picture->PixHeight, 480);
                // Pages are taken from 0 upward until a page name is missing from the archive.
                for (int Page = 0; BuiltArchive().EntryExists(PageName(After, Stage, Scene, Page)); ++Page) {
                    const std::string P = PageName(After, Stage, Scene, Page);
                    Reached.insert(P);
                    auto B = TBitmapX::CreateFromArchive(&BuiltArchive(), P);
                    ASSERT_EQ(B->PixWidth, 640) << P;
                    ASSERT_LE(B->PixHeight, 480) << P;
                    int Outside = 0, Lit = 0;
                    for (int Y = 0; Y < B->PixHeight; ++Y)
                        for (int X = 0; X < 640; ++X) {
                            const uint8_t* Q = B->Row(Y) + 3 * X;
                            const bool On = Q[0] | Q[1] | Q[2];
                            (Y >= 300 && Y < 446 ? Lit : Outside) += On;
                        }
                    EXPECT_EQ(Outside, 0) << P << " adds light outside the band";
                    EXPECT_GT(Lit, 200) << P << " holds no text";
                }
            }
        }
    EXPECT_GT(Scenes, 0);
    for (const TManifestEntry& E : SourceManifest())
        if (E.Name.rfind("Vis", 0) == 0 || E.Name.rfind("Txt", 0) == 0) {
            EXPECT_TRUE(Reached.count(E.Name)) << E.Name << " is never shown";
        }
    // When stage 0 has scenes before it, the Welcome and rules pictures must be full-screen.
    if (Map[0] & 15)
        for (const char* Name : {"Welcome", "Rules1", "Rules2"}) {
            auto B = TBitmapX::CreateFromArchive(&BuiltArchive(), Name);
            EXPECT_EQ(B->PixWidth, 640) << Name;
            EXPECT_EQ(B->PixHeight, 480) << Name;
        }
}

// The band that the game darkens under a scene's text pages leaves Mirvo alone: where
// a scene puts him, the built picture shows him, and above the band.
TEST(ContentScenes, MirvoStandsAboveTheTextBand)
{
    const auto Heroes = SceneHeroes();
    ASSERT_FALSE(Heroes.empty());
    EXPECT_EQ(Heroes.back().first, "VisP0201") << "the ending's last scene shows Mirvo";
    for (const auto& [Name, Hero] : Heroes) {
        SCOPED_TRACE(Name);
        const TImage Sprite = Mirvo(Hero.Pose, Hero.Scale);
        const auto Picture = TBitmapX::CreateFromArchive(&BuiltArchive(), Name);
        // The sprite at the scene's position must lie wholly inside the picture.
        ASSERT_TRUE(Hero.X >= 0 && Hero.Y >= 0 && Hero.X + Sprite.W <= Picture->PixWidth &&
                    Hero.Y + Sprite.H <= Picture->PixHeight);
        int Top = 480, Bottom = 0, Shown = 0, Opaque = 0;
        for (int Y = 0; Y < Sprite.H; ++Y)
            for (int X = 0; X < Sprite.W; ++X) {
                const TRgba C = Sprite.At(X, Y);
                if (!C.A) continue;
                ++Opaque;
                Top = std::min(Top, Hero.Y + Y);
                Bottom = std::max(Bottom, Hero.Y + Y + 1);
                const uint8_t* P = Picture->Row(Hero.Y + Y) + 3 * (Hero.X + X);
                // The picture's bytes are compared in B, G, R order with the sprite's colour, and
                // transparent sprite pixels are skipped.
                Shown += P[0] == C.B && P[1] == C.G && P[2] == C.R;
            }
        EXPECT_EQ(Shown, Opaque) << "the picture shows him where the scene puts him";
        // The sprite's lowest opaque row must end at or above row 300, where the band starts.
        EXPECT_LE(Bottom, 300) << "he stands in the band, " << Bottom - 300 << " px deep; top " << Top;
    }
}

TEST(ContentScenes, TheStoryEndsAfterTheLastStage)
{
    const int32_t StageCount = Int32At(EntryBytes("STAGENUM"));
    // The scene bytes built for the real stage count must equal the archive's VISUALMAP, and one
    // stage fewer must throw.
    EXPECT_EQ(VisualMapBytes(StageCount), EntryBytes("VISUALMAP"));
    EXPECT_THROW(VisualMapBytes(StageCount - 1), std::runtime_error) << "a scene of a stage that is not played";
}
