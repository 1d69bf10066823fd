#include <climits>
#include <string>
#include "platform/core/safe_file.h"
#include "board_picture.h"
#include "stage/core/hist_file.h"
#include "stage/core/map_source.h"
#include "stage_fixture.h"

namespace {

class StageStart : public StageTest {
protected:
    int32_t SavedLastStage()
    {
        THistFile Hist;
        Hist.DataVersion = GameStage->DataVersion;
        Hist.StageCount = GameStage->StageCount;
        std::string Message;
        EXPECT_TRUE(LoadHistory(Dir.File("HIST.DAT"), Hist, Message)) << Message;
        return Hist.LastStage;
    }
};

// Only the player's own stages move the continue point; the demo, a test play, a
// replay and a map file that is refused leave it, in memory and in the saved file.
TEST_F(StageStart, OnlyNormalPlayMovesTheContinuePoint)
{
    struct {
        const char* Name;
        int32_t No;
        TPlayMode Mode;
        bool GoodMap;
        int32_t LastStage;
    } const Cases[] = {
        {"normal", 3, pmNormal, true, 3},
        {"demo", StageDemo, pmDemo, true, 5},
        {"test play", StageFromFile, pmTestPlay, true, 5},
        {"replay", StageFromFile, pmReplay, true, 5},
        {"refused map", StageFromFile, pmTestPlay, false, 5},
    };
    for (const auto& C : Cases) {
        TStage& S = MakeStage();
        S.LastStage = 5;
        S.SaveHistory();
        if (C.GoodMap)
            MapFile(picture::Map({"#####", "#@.G#", "#####"}));
        else
            S.MapFileName = Dir.Write("BAD.NBP", std::vector<uint8_t>(40, 7));
        S.StartStage(C.No, C.Mode, true);
        EXPECT_EQ(Host->EndGameClicks, C.GoodMap ? 0 : 1) << C.Name;
        EXPECT_EQ(S.LastStage, C.LastStage) << C.Name;
        GameStage.reset();
        MakeStage();
        EXPECT_EQ(SavedLastStage(), C.LastStage) << C.Name;
        EXPECT_EQ(GameStage->LastStage, C.LastStage) << C.Name;
        GameStage.reset();
        Host = std::make_unique<FakeHost>(*Base.Window);
    }
}

// A test play or replay of a map that cannot be read shows that one message (the
// replay's temp file is not tried first: its folder is no better) and ends the game.
TEST_F(StageStart, AMapThatCannotBeReadIsTheOnlyThingTold)
{
    std::string Deep = Dir.Path.string();
    while (Deep.size() <= PATH_MAX)
        Deep += "/" + std::string(200, 'd');
    const struct {
        std::string Map;
        TPlayMode Mode;
    } Cases[] = {{Deep + "/deep.NBP", pmTestPlay}, {Dir.File("gone.NBP"), pmTestPlay}, {Dir.File("gone.NBP"), pmReplay}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Map.substr(C.Map.size() - 20));
        TStage& S = MakeStage();
        Base.Backend.MessageBoxes.clear();
        S.MapFileName = C.Map;
        S.StartStage(StageFromFile, C.Mode, false);
        EXPECT_EQ(Host->EndGameClicks, 1);
        EXPECT_FALSE(S.ReplayOpen());
        ASSERT_EQ(Base.Backend.MessageBoxes.size(), 1u);
        const std::string& Text = Base.Backend.MessageBoxes[0].Text;
        EXPECT_EQ(Text.rfind(ShownPath(C.Map.substr(C.Map.rfind('/') + 1)) + "は、読めませんでした。\r", 0), 0u) << Text;
        EXPECT_EQ(Text.find("Version"), std::string::npos) << Text;
        GameStage.reset();
        Host = std::make_unique<FakeHost>(*Base.Window);
    }
    EXPECT_EQ(Dir.Files(), std::vector<std::string>{"HIST.DAT"});
}

// Behind the running stage lies the next stage's board, dimmed and not centred.
TEST_F(StageStart, ThePreviewShowsTheNextStage)
{
    TStage& S = MakeStage();
    S.StartStage(0, pmNormal, true);
    TStageMap Next;
    std::string Message;
    ASSERT_TRUE(ReadArchiveMap(*GameArchive, "Map001", Next, Message)) << Message;
    const TBoard Preview = PreviewBoard(Next);
    auto Want = TBitmapX::CreateBlank(640, 480, 0, false);
    for (int32_t y = InnerTop; y <= InnerBottom; ++y)
        for (int32_t x = InnerLeft; x <= InnerRight; ++x)
            if (const uint8_t Code = Preview[CellIndex(x, y)])
                Want->BlitKeyed(x * 36 - 40, y * 36 - 36,
                                {(Code & 15) * 36, (Code / 16) * 48, (Code & 15) * 36 + 36, (Code / 16) * 48 + 48},
                                *S.BParts);
    Want->Brightness({0, 0, 640, 444}, 40, false, nullptr);

    // Compared where the running stage draws nothing: outside the parts of its cells.
    std::vector<bool> Covered(640 * 444, false);
    for (int32_t y = InnerTop; y <= InnerBottom; ++y)
        for (int32_t x = InnerLeft; x <= InnerRight; ++x)
            if (S.Board[blLive][CellIndex(x, y)] != ccVoid || (x == S.PlayerX && y == S.PlayerY))
                for (int32_t py = std::max(0, y * 36 - 36); py < y * 36 + 12; ++py)
                    for (int32_t px = x * 36 + S.BoardOffsetX - 40; px < x * 36 + S.BoardOffsetX - 4; ++px)
                        if (px >= 0 && px < 640)
                            Covered[size_t(py * 640 + px)] = true;
    ASSERT_NE(S.BoardOffsetX, 0) << "the first stage is centred";
    int32_t Compared = 0, Differ = 0;
    for (int32_t py = 0; py < 444; ++py)
        for (int32_t px = 0; px < 640; ++px)
            if (!Covered[size_t(py * 640 + px)]) {
                ++Compared;
                Differ += PixelOf(*Host->Back, px, py) != PixelOf(*Want, px, py);
            }
    EXPECT_GT(Compared, 100000);
    EXPECT_EQ(Differ, 0);
    // The start position is still the first undo snapshot.
    EXPECT_TRUE(S.UndoValid);
    EXPECT_EQ(S.Board[blUndo], S.Board[blLive]);
}

// After the clear (and, in a test play, the key or click that ends the trail's
// showing) the stage waits 500 ms, or until a key or click, before it ends.
TEST_F(StageStart, TheClearPausesHalfASecondBeforeTheStageEnds)
{
    struct {
        int32_t SecondClick;  // ms after the first; 0: none
        uint64_t Pause;
    } const Cases[] = {{0, 500}, {200, 200}};
    for (const auto& C : Cases) {
        TStage& S = TestPlay(picture::Map({"######", "#@G1.#", "######"}));
        const uint64_t Start = Base.Now();
        const uint64_t Click = Start + 5000;
        Base.Backend.ScriptMouseDown(Click, TMouseButton::mbLeft, 10, 10);
        Base.Backend.ScriptMouseUp(Click + 10, TMouseButton::mbLeft, 10, 10);
        if (C.SecondClick) {
            Base.Backend.ScriptMouseDown(Click + uint64_t(C.SecondClick), TMouseButton::mbLeft, 10, 10);
            Base.Backend.ScriptMouseUp(Click + uint64_t(C.SecondClick) + 10, TMouseButton::mbLeft, 10, 10);
        }
        S.MoveRight();
        ASSERT_TRUE(S.Cleared);
        EXPECT_FALSE(S.Perfect);
        EXPECT_EQ(Host->EndGameClicks, 1);
        EXPECT_GE(Base.Now() - Click, C.Pause);
        EXPECT_LT(Base.Now() - Click, C.Pause + 20);
        GameStage.reset();
        Host = std::make_unique<FakeHost>(*Base.Window);
    }
}

}  // namespace
