#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/keys.h"
#include "tests/game/game_fixture.h"

namespace {

// Scenes wait for the player once each (stages 6 and 0 have no pictures after them,
// nor stage 6 before it, so each shows nothing and has no text page); clicks 2 s
// apart tell how many were shown. The scenes after a stage come with its whole
// visual-map byte, above 15, which tells them apart after stage 0 (-0).
TEST(Scenes, OnlyTheScenesUpToTheFirstClearBitAreShown) {
    struct {
        int32_t Stage, Flags, Shown;
    } Cases[] = {{6, 0x05, 1},  {6, 0x03, 2},  {6, 0x00, 0},  {-6, 0x10, 1},
                 {-6, 0x70, 3}, {-6, 0x01, 0}, {0, 0x10, 1},  {0, 0x30, 2}};
    for (const auto& C : Cases) {
        GameFixture F;
        for (uint64_t N = 0; N < 4; ++N) {
            F.Backend.ScriptMouseDown(F.Now() + 1000 + 2000 * N, TMouseButton::mbLeft, 10, 10);
            F.Backend.ScriptMouseUp(F.Now() + 1030 + 2000 * N, TMouseButton::mbLeft, 10, 10);
        }
        F.Form->ShowVisual(C.Stage, C.Flags);
        EXPECT_EQ(F.Backend.ScriptedLeft(), size_t(2 * (4 - C.Shown))) << C.Stage << " " << C.Flags;
    }
}

// A screen the back buffer should come to hold: an archive picture, or a scene with
// its band darkened and a text page added.
struct TExpected {
    std::string Name;
    std::unique_ptr<TBitmapX> Picture;
};

TExpected Plain(const std::string& Name) { return {Name, TBitmapX::CreateFromArchive(GameArchive.get(), Name)}; }

TExpected WithPage(const std::string& Scene, const std::string& Page) {
    TExpected E = Plain(Scene);
    E.Name += " + " + Page;
    E.Picture->DarkenHalf({0, 300, 640, 446}, false, nullptr);
    E.Picture->PutBitmap(0, 0, *TBitmapX::CreateFromArchive(GameArchive.get(), Page), dmAdd, nullptr);
    return E;
}

bool Holds(GameFixture& F, const TBitmapX& P) {
    for (int32_t Y = 0; Y < 480; ++Y)
        if (std::memcmp(F.Back().Row(Y), P.Row(Y), 640 * 3) != 0) return false;
    return true;
}

// A new game from the title: the welcome and rules screens, then the opening scenes
// with their text pages, each shown whole until a key, then the first stage.
TEST(Scenes, ANewGameShowsTheRulesAndTheOpeningScenesBeforeTheFirstStage) {
    GameFixture F;
    ASSERT_EQ(GameStage->VisualMap[0] & 15, 3);
    std::vector<TExpected> Screens;
    for (const char* Name : {"Welcome", "Rules1", "Rules2", "Vis_0000"}) Screens.push_back(Plain(Name));
    Screens.push_back(WithPage("Vis_0000", "Txt_0000_0"));
    Screens.push_back(WithPage("Vis_0000", "Txt_0000_1"));
    Screens.push_back(Plain("Vis_0001"));
    Screens.push_back(WithPage("Vis_0001", "Txt_0001_0"));
    for (const TExpected& E : Screens) ASSERT_EQ(E.Picture->PixWidth, 640) << E.Name;

    size_t Shown = 0;
    std::vector<TStep> Steps;
    Steps.push_back({[] { return GameMode == gmMenu; }, [&] {
                         F.Press(VK_DOWN, 50);
                         F.Press(VK_RETURN, 300);
                     }});
    for (const TExpected& E : Screens)
        Steps.push_back({[&] { return F.Backend.ScriptedLeft() == 0 && GameMode != gmPlaying && Holds(F, *E.Picture); },
                         [&] {
                             ++Shown;
                             F.Press(VK_RETURN, 700);
                         }});
    Steps.push_back({[] { return GameMode == gmPlaying && GameStage->StageNo == 0; }});
    EXPECT_TRUE(RunSteps(F, Steps, 120000)) << "stopped before " << (Shown < Screens.size() ? Screens[Shown].Name : "play");
    EXPECT_EQ(Shown, Screens.size());
}

// After the last stage the closing scenes run through to black.
TEST(Scenes, TheClosingScenesShowAfterTheLastStage) {
    GameFixture F;
    const int32_t Last = GameStage->StageCount;
    ASSERT_EQ(GameStage->VisualMap[Last], 0x30);
    std::vector<TExpected> Screens;
    Screens.push_back(Plain("VisP0200"));
    Screens.push_back(WithPage("VisP0200", "TxtP0200_0"));
    Screens.push_back(Plain("VisP0201"));
    Screens.push_back(WithPage("VisP0201", "TxtP0201_0"));
    Screens.push_back(WithPage("VisP0201", "TxtP0201_1"));
    size_t Shown = 0;
    std::vector<TStep> Steps;
    for (const TExpected& E : Screens)
        Steps.push_back({[&] { return F.Backend.ScriptedLeft() == 0 && Holds(F, *E.Picture); }, [&] {
                             ++Shown;
                             F.Press(VK_RETURN, 300);
                         }});
    size_t Next = 0;
    const uint64_t Until = F.Now() + 60000;
    TWindowTimer Watch(5);
    Watch.OnTimer = [&] {
        while (Next < Steps.size() && Steps[Next].When()) Steps[Next++].Do();
        if (F.Now() > Until) throw TStopRun{};
    };
    Watch.SetEnabled(true);
    try {
        F.Form->ShowVisual(-Last, GameStage->VisualMap[Last]);
    } catch (const TStopRun&) {
    }
    Watch.SetEnabled(false);
    EXPECT_EQ(Shown, Screens.size());
    for (TPoint P : {TPoint{320, 100}, TPoint{320, 400}, TPoint{100, 340}})
        EXPECT_EQ(F.BackPixel(P.X, P.Y), 0u) << "the scenes end faded to black";
}

} // namespace
