/*
 * Tests what happens between moves: Idle stands the player up after a push, IdleAnimTick starts
 * the waiting animation, and MouseDirection and MouseStep turn the global MousePos into a step.
 * Place draws the board once with RedrawBoard(true) and each test clears the write log, so every
 * later form write can be counted exactly and matched against the AParts sheet.
 */
#include "board_picture.h"
#include "stage_fixture.h"

namespace {

// Fixture that, unlike the drawing tests, places the map in normal play with the stage number set
// to StageCount.
class StageIdle : public StageTest {
protected:
    TStage& Place(const TStageMap& M)
    {
        TStage& S = MakeStage();
        TLoadedMap L;
        std::string Message;
        EXPECT_TRUE(LoadStageMap(M, "test", L, Message)) << Message;
        S.PlayMode = pmNormal;
        S.StageNo = S.StageCount;
        S.PlaceMap(L);
        S.BeginPlay();
        // The board is drawn before the test starts, so later writes come only from the calls
        // under test.
        S.RedrawBoard(true);
        return S;
    }
    static TRect APart(int32_t P) { return {(P % 10) * 36, (P / 10) * 48, 0, 0}; }
};

TEST_F(StageIdle, IdleStepStandsThePlayerUpAfterAPush)
{
    TStage& S = Place(picture::Map({"######", "#@1..#", "######"}));
    S.MoveRight();
    EXPECT_EQ(S.StepPose, 1);
    Host->Surface.Writes.clear();
    // The player now stands at (2, 1), so its part runs from x = 2 * 36 - 40 = 32 to 68 and from y
    // = 1 * 36 - 36 = 0 to 48.
    S.Idle();
    EXPECT_EQ(S.StepPose, 0);
    ASSERT_EQ(Host->Surface.Writes.size(), 1u);
    EXPECT_EQ(Host->Surface.Writes[0], (TRect{32, 0, 68, 48}));  // the player's part at (2, 1)
    const TRect F = APart(115 + fcRight);
    EXPECT_TRUE(SameBlock(*Host->Back, 32, 0, *S.AParts, F.Left, F.Top, 36, 36, true));
    S.Idle();
    EXPECT_EQ(Host->Surface.Writes.size(), 1u) << "nothing to do once standing";
}

TEST_F(StageIdle, AWalkLeavesThePlayerStanding)
{
    TStage& S = Place(picture::Map({"#####", "#@..#", "#####"}));
    S.MoveRight();
    EXPECT_EQ(S.StepPose, 0);
    Host->Surface.Writes.clear();
    S.Idle();
    EXPECT_TRUE(Host->Surface.Writes.empty());
}

TEST_F(StageIdle, WaitingAnimationStartsAfter200Ticks)
{
    TStage& S = Place(picture::Map({"#####", "#...#", "#.@.#", "#####"}));
    S.Facing = fcLeft;
    Host->Surface.Writes.clear();
    // Two hundred ticks change neither the facing nor the form.
    for (int i = 0; i < 200; ++i)
        S.IdleAnimTick();
    EXPECT_EQ(S.Facing, fcLeft);
    EXPECT_TRUE(Host->Surface.Writes.empty());
    S.IdleAnimTick();  // 201: turns to face the viewer, odd: nothing drawn
    EXPECT_EQ(S.Facing, fcDown);
    EXPECT_TRUE(Host->Surface.Writes.empty());
    S.IdleAnimTick();  // 202: frame (202 div 2) mod 4 = 1 -> part 140
    ASSERT_EQ(Host->Surface.Writes.size(), 1u);
    EXPECT_EQ(Host->Surface.Writes[0], (TRect{32, 36, 68, 84}));
    const TRect F = APart(140);
    EXPECT_TRUE(SameBlock(*Host->Back, 32, 36, *S.AParts, F.Left, F.Top, 36, 36, true));
    S.IdleAnimTick();
    S.IdleAnimTick();  // 204: frame 2 -> part 141
    EXPECT_EQ(Host->Surface.Writes.size(), 2u);
    const TRect G = APart(141);
    EXPECT_TRUE(SameBlock(*Host->Back, 32, 36, *S.AParts, G.Left, G.Top, 36, 36, true));
    // Any move sets the idle counter back to zero.
    S.MoveUp();
    EXPECT_EQ(S.IdleTicks, 0);
}

TEST_F(StageIdle, MouseDirectionFromTheMiddleOfThePlayer)
{
    TStage& S = Place(picture::Map({"#######", "#.....#", "#.....#", "#..@..#", "#.....#", "#######"}));
    // The player's part at (3, 3): (68, 72)-(104, 120), middle (86, 96).
    struct {
        TPoint Mouse;
        int32_t Want;
    } const Cases[] = {
        {{68, 72}, -1},   {{103, 119}, -1}, {{104, 96}, dirRight}, {{67, 96}, dirLeft},
        {{86, 71}, dirUp}, {{86, 120}, dirDown}, {{130, 140}, dirDown}, {{42, 52}, dirUp},
        {{300, 100}, dirRight}, {{0, 90}, dirLeft}, {{120, 60}, dirUp},
    };
    for (const auto& C : Cases) {
        MousePos = C.Mouse;
        EXPECT_EQ(S.MouseDirection(), C.Want) << C.Mouse.X << "," << C.Mouse.Y;
    }
}

TEST_F(StageIdle, MouseStepMovesTowardThePointerAndNotOnThePlayer)
{
    TStage& S = Place(picture::Map({"#####", "#...#", "#.@.#", "#####"}));
    // The player at (2, 2) covers x 32 to 68 and y 36 to 84.
    MousePos = {50, 60};  // on the player's part
    GameMode = gmBusy;
    S.MouseStep();
    EXPECT_EQ(S.StepCount, 0);
    // Even with the pointer on the player, the call sets the game mode to playing and enables the
    // animation control.
    EXPECT_EQ(GameMode, gmPlaying);
    EXPECT_TRUE(Host->AnimCtrl);
    MousePos = {200, 60};
    // (200, 60) lies to the player's right, so one step moves the player to x 3.
    S.MouseStep();
    EXPECT_EQ(S.PlayerX, 3);
    EXPECT_EQ(S.StepCount, 1);
}

}  // namespace
