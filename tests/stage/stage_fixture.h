#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "base/archive.h"
#include "base/headless_base.h"
#include "base/scratch_dir.h"
#include "graphics/core/bitmap.h"
#include "graphics/core/canvas.h"
#include "stage/core/stage_map.h"
#include "stage/stage.h"

// The form's canvas as the stage sees it: the window's front buffer, with a log of
// the rectangles written, one per put of a frame, and with KeepPictures what each
// put showed there (TColor values, row by row).
class CountingSurface : public TPixelSurface {
public:
    explicit CountingSurface(TFrontBuffer& F) : Front(F) {}
    int32_t SurfaceWidth() const override { return Front.SurfaceWidth(); }
    int32_t SurfaceHeight() const override { return Front.SurfaceHeight(); }
    uint8_t* SurfaceRow(int32_t Y) override { return Front.SurfaceRow(Y); }
    void SurfaceChanged(const TRect& R) override
    {
        Writes.push_back(R);
        if (KeepPictures) {
            std::vector<uint32_t>& Picture = Pictures.emplace_back();
            for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
                for (int32_t X = R.Left; X < R.Right; ++X) {
                    const uint8_t* P = Front.SurfaceRow(Y) + 3 * X;
                    Picture.push_back(uint32_t(P[2]) | uint32_t(P[1]) << 8 | uint32_t(P[0]) << 16);
                }
        }
        Front.SurfaceChanged(R);
    }
    TFrontBuffer& Front;
    std::vector<TRect> Writes;
    bool KeepPictures = false;
    std::vector<std::vector<uint32_t>> Pictures;
};

// The main form as the stage engine calls it, recording every call.
class FakeHost : public TStageHost {
public:
    explicit FakeHost(TWindow& W)
        : Window(W), Surface(W.Canvas()), Canvas(Surface), Back(TBitmapX::CreateBlank(640, 480, 0, false))
    {
    }
    void ChangeCursor(int32_t Cursor, bool Show) override { Cursors.push_back(Show ? Cursor : 0); }
    TCanvas& FormCanvas() override { return Canvas; }
    TBitmapX& BackBuffer() override { return *Back; }
    void Repaint() override
    {
        ++Repaints;
        Shots.push_back(Back->CopyToNew({0, 0, 640, 480}));
        TCanvas Plain(Window.Canvas());
        Plain.CopyRect({0, 0, 640, 480}, Back->Canvas(), {0, 0, 640, 480});
    }
    void ShowVisual(int32_t Stage, int32_t Flags) override { Visuals.push_back({Stage, Flags}); }
    void GoTitleClick() override { ++TitleClicks; }
    void EndGameClick() override { ++EndGameClicks; }
    void SetAnimCtrl(bool Enabled) override { AnimCtrl = Enabled; }
    void SetGameMenuItem(int32_t Item, bool Enabled) override { MenuItems[Item] = Enabled; }
    void PostStartStage(int32_t Stage) override { Posted.push_back(Stage); }

    TWindow& Window;
    CountingSurface Surface;
    TCanvas Canvas;
    std::unique_ptr<TBitmapX> Back;
    std::vector<int32_t> Cursors;
    int32_t Repaints = 0;
    std::vector<std::unique_ptr<TBitmapX>> Shots;  // the back buffer at each repaint
    std::vector<std::pair<int32_t, int32_t>> Visuals;
    int32_t TitleClicks = 0, EndGameClicks = 0;
    bool AnimCtrl = false;
    std::map<int32_t, bool> MenuItems;
    std::vector<int32_t> Posted;
};

// The TColor of a pixel (red in the low byte).
inline uint32_t PixelOf(TBitmapX& B, int32_t X, int32_t Y)
{
    const uint8_t* P = B.Row(Y) + 3 * X;
    return uint32_t(P[2]) | uint32_t(P[1]) << 8 | uint32_t(P[0]) << 16;
}

// Whether the W x H block of A at (AX, AY) equals that of B at (BX, BY), pixels of
// the colour key in B excepted when Keyed.
inline bool SameBlock(TBitmapX& A, int32_t AX, int32_t AY, TBitmapX& B, int32_t BX, int32_t BY, int32_t W,
                      int32_t H, bool Keyed)
{
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t Src = PixelOf(B, BX + x, BY + y);
            if (Keyed && Src == 0xFF00FF)
                continue;
            if (PixelOf(A, AX + x, AY + y) != Src) {
                ADD_FAILURE() << "first difference at (" << x << ", " << y << "): " << std::hex << PixelOf(A, AX + x, AY + y)
                              << " for " << Src;
                return false;
            }
        }
    return true;
}

// The headless base with the built archive, a fake form and a stage whose save
// file lies in a scratch folder.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameArchive = std::make_unique<TSAF>(MIRVO_SAF_PATH);
        ASSERT_TRUE(GameArchive->Valid());
        Host = std::make_unique<FakeHost>(*Base.Window);
    }
    void TearDown() override
    {
        GameStage.reset();
        Host.reset();
        GameArchive.reset();
    }
    TStage& MakeStage()
    {
        GameStage = std::make_unique<TStage>(*Host, Dir.File("HIST.DAT"));
        GameStage->Random.seed(7);
        return *GameStage;
    }
    // Writes M as a map file for a test play or replay and names it the stage's map file.
    std::string MapFile(const TStageMap& M)
    {
        const std::string Name = Dir.Write("TEST.NBP", EncodeStageMap(M));
        GameStage->MapFileName = Name;
        return Name;
    }
    // A test play of M started through the whole start sequence, the form's writes forgotten.
    TStage& TestPlay(const TStageMap& M)
    {
        TStage& S = MakeStage();
        MapFile(M);
        S.StartStage(StageFromFile, pmTestPlay, false);
        Host->Surface.Writes.clear();
        return S;
    }
    // How often the form was written in R.
    int32_t WritesOf(const TRect& R) const
    {
        return int32_t(std::count(Host->Surface.Writes.begin(), Host->Surface.Writes.end(), R));
    }

    HeadlessBase Base;
    ScratchDir Dir;
    std::unique_ptr<FakeHost> Host;
};
