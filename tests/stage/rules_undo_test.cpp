/*
 * Tests Undo, BackOne, step recording and Abandon on TStageRules. Undo restores the board
 * snapshot, which in each test here is the position before the first push or the start, together
 * with the key, the scores and a shortened history. BackOne returns one walking step only, and is
 * refused after a push, a drop, the key, an undo, or at the start. MemoryRecorder keeps the
 * recorded bytes in memory, so the tests can check that the recording follows every rewind and
 * replays to the same end.
 */
#include <gtest/gtest.h>
#include "board_picture.h"

using namespace picture;

namespace {

const std::initializer_list<std::string_view> BombRoom = {"#######", "#...w.#", "#@1.B1#", "#...w.#", "#######"};

TEST(Undo, BringsBackWhatTheExplosionTookAndTheScores)
{
    TStageRules S;
    Start(S, Map(BombRoom));
    // The scores are set first and the snapshot is retaken, so getting 50 and 80 back shows that
    // Undo restores the scores too.
    S.StageScore = 50;
    S.TotalScore = 80;
    S.SnapshotBoard(true);
    const TBoard Start = S.Board[blLive];
    ASSERT_TRUE(S.Move(dirRight).Exploded);
    ASSERT_TRUE(S.Undo());
    EXPECT_EQ(S.Board[blLive], Start);
    EXPECT_EQ(S.PlayerX, 1);
    // PrevX is reset along with the position.
    EXPECT_EQ(S.PrevX, 1);
    EXPECT_EQ(S.StageScore, 50);
    EXPECT_EQ(S.TotalScore, 80);
    EXPECT_EQ(S.StepCount, 0);
    EXPECT_EQ(S.HistoryLen, 1);
    EXPECT_FALSE(S.UndoOffered);
    EXPECT_FALSE(S.Undo()) << "a second undo does nothing";
    EXPECT_EQ(S.Board[blLive], Start);
}

TEST(Undo, BeforeAnyPushGoesBackToTheStart)
{
    TStageRules S;
    Start(S, Map({"#####", "#@..#", "#...#", "#####"}));
    Play(S, "RRD");
    ASSERT_TRUE(S.Undo());
    EXPECT_EQ(S.PlayerX, 1);
    EXPECT_EQ(S.PlayerY, 1);
    EXPECT_EQ(S.StepCount, 0);
    EXPECT_EQ(S.HistoryLen, 1);
    EXPECT_EQ(S.Facing, fcDown) << "facing is left as it is";
}

TEST(Undo, KeyTakenAfterThePushIsPutBack)
{
    TStageRules S;
    Start(S, Map({"######", "#@1..#", "#K..E#", "######"}));
    // R pushes the 1, L walks back, and D takes the key, which turns the closed exit into the
    // goal.
    Play(S, "RLD");
    EXPECT_EQ(S.KeyTaken, 1);
    EXPECT_EQ(S.Board[blLive][CellIndex(4, 2)], ccGoal);
    ASSERT_TRUE(S.Undo());
    EXPECT_EQ(S.KeyTaken, 0);
    // Undo also puts the key back and closes the exit again.
    EXPECT_EQ(Show(S, 6, 4), (std::vector<std::string>{"######", "#@1..#", "#K..E#", "######"}));
}

TEST(Undo, StepsAfterThePushAreOverwrittenInTheHistory)
{
    TStageRules S;
    Start(S, Map({"######", "#@1..#", "#....#", "######"}));
    Play(S, "RDL");
    ASSERT_TRUE(S.Undo());
    // The new D is written at index 1, so the R, D and L from before the undo no longer count in
    // HistoryLen.
    Play(S, "D");
    EXPECT_EQ(S.HistoryLen, 2);
    EXPECT_EQ(S.History[1], dirDown);
}

TEST(BackOne, ReturnsToThePreviousCellWithItsFacingAndCounters)
{
    TStageRules S;
    Start(S, Map({"#####", "#@..#", "#...#", "#####"}));
    // Two steps take 100 down to 90, and going back one step returns its 5.
    S.StageScore = S.TotalScore = 100;
    Play(S, "RD");
    ASSERT_TRUE(S.BackOne());
    EXPECT_EQ(S.PlayerX, 2);
    EXPECT_EQ(S.PlayerY, 1);
    // The facing restored is the one held on the previous cell, right, not the down of the step
    // taken back.
    EXPECT_EQ(S.Facing, fcRight);
    EXPECT_EQ(S.StepCount, 1);
    EXPECT_EQ(S.HistoryLen, 2);
    EXPECT_EQ(S.StageScore, 95);
    EXPECT_EQ(S.TotalScore, 95);
    EXPECT_EQ(S.UndoValid, 1) << "the undo snapshot stays";
    EXPECT_FALSE(S.BackOne()) << "one step only";
}

struct NotOfferedCase {
    const char* Name;
    const char* Moves;
    bool UndoFirst;
};

TEST(BackOne, NotOfferedAfterPushKeyUndoOrAtTheStart)
{
    const NotOfferedCase Cases[] = {
        {"start", "", false}, {"push", "DR", false}, {"drop", "RD", false},
        {"key", "RR", false}, {"undo", "DR", true}, {"walk then undo", "D", true},
    };
    for (const NotOfferedCase& C : Cases) {
        TStageRules S;
        // D then R pushes the 1, R then D drops it into the hole, and R R takes the key. The walk
        // then undo case undoes a plain walk, which still clears the offer.
        Start(S, Map({"######", "#@.K.#", "#.1..#", "#.O..#", "######"}));
        Play(S, C.Moves);
        if (C.UndoFirst) {
            ASSERT_TRUE(S.Undo()) << C.Name;
        }
        // Saved so the test can show that a refused BackOne leaves the position and the step count
        // as they were.
        const int32_t X = S.PlayerX, Y = S.PlayerY, Steps = S.StepCount;
        EXPECT_FALSE(S.BackOneOffered) << C.Name;
        EXPECT_FALSE(S.BackOne()) << C.Name;
        EXPECT_EQ(S.PlayerX, X) << C.Name;
        EXPECT_EQ(S.PlayerY, Y) << C.Name;
        EXPECT_EQ(S.StepCount, Steps) << C.Name;
    }
}

// A replay file held in memory, written where the recorder is told.
class MemoryRecorder : public TStepRecorder {
public:
    std::vector<uint8_t> Bytes;
    bool Dropped = false;
    // Index is zero-based and may point back into bytes already written after an undo or back-one,
    // which are then overwritten. A write past the end pads any gap with 0xEE.
    void RecordStep(int32_t Index, uint8_t Dir) override
    {
        if (Bytes.size() <= size_t(Index))
            Bytes.resize(size_t(Index) + 1, 0xEE);
        Bytes[size_t(Index)] = Dir;
    }
    // Only sets a flag for the tests to read.
    void Drop() override { Dropped = true; }
};

TEST(Recording, FollowsUndoAndBackOneSoTheReplayEndsWhereThePlayEnded)
{
    const auto Room = Map({"#######", "#@.1..#", "#..2O.#", "#.....#", "#######"});
    MemoryRecorder File;
    TStageRules S;
    S.Recorder = &File;
    Start(S, Room, pmTestPlay);
    Play(S, "DRRR");  // walk, walk, push 2 into the hole, walk
    ASSERT_TRUE(S.BackOne());
    Play(S, "UR");  // up, then push 1 right
    ASSERT_TRUE(S.Undo());
    Play(S, "DRR");

    // History[0] holds no move, so Length is the number of moves the play kept.
    const int32_t Length = S.HistoryLen - 1;
    ASSERT_EQ(Length, S.StepCount);
    // The buffer may be longer than Length, keeping bytes from rewound steps, so only its first
    // Length bytes are compared.
    ASSERT_GE(File.Bytes.size(), size_t(Length));
    for (int32_t i = 0; i < Length; ++i)
        EXPECT_EQ(File.Bytes[size_t(i)], S.History[size_t(i) + 1]) << i;

    TStageRules Replay;
    // A fresh play in pmReplay mode, with no recorder and driven only by the recorded bytes, must
    // reach the same board, position and step count.
    Start(Replay, Room, pmReplay);
    for (int32_t i = 0; i < Length; ++i)
        Replay.Move(TDirection(File.Bytes[size_t(i)]));
    EXPECT_EQ(Replay.Board[blLive], S.Board[blLive]);
    EXPECT_EQ(Replay.PlayerX, S.PlayerX);
    EXPECT_EQ(Replay.PlayerY, S.PlayerY);
    EXPECT_EQ(Replay.StepCount, S.StepCount);
}

TEST(Recording, OnlyTestPlayRecordsAndMarksTheTrail)
{
    const auto Room = Map({"#####", "#@..#", "#####"});
    for (TPlayMode Mode : {pmNormal, pmDemo, pmReplay, pmTestPlay}) {
        MemoryRecorder File;
        TStageRules S;
        S.Recorder = &File;
        Start(S, Room, Mode);
        Play(S, "RR");
        const bool Test = Mode == pmTestPlay;
        // Only pmTestPlay writes step bytes and marks the start and end cells in the blTrail
        // layer; the other modes leave both untouched even with a recorder set.
        EXPECT_EQ(File.Bytes.size(), Test ? 2u : 0u) << int(Mode);
        EXPECT_EQ(S.Board[blTrail][CellIndex(1, 1)], Test ? 1 : 0) << int(Mode);
        EXPECT_EQ(S.Board[blTrail][CellIndex(3, 1)], Test ? 1 : 0) << int(Mode);
    }
}

TEST(Recording, TestPlayWithoutAReplayFileStillPlays)
{
    TStageRules S;
    // No recorder is set, so moving and Abandon must both work without one.
    Start(S, Map({"#####", "#@.G#", "#####"}), pmTestPlay);
    EXPECT_EQ(Play(S, "RR").Outcome, moGoal);
    S.Abandon();
}

TEST(Abandon, DropsTheRecordingAndTheTotal)
{
    MemoryRecorder File;
    TStageRules S;
    S.Recorder = &File;
    Start(S, Map({"#####", "#@..#", "#####"}), pmTestPlay);
    S.TotalScore = 500;
    S.Abandon();
    EXPECT_TRUE(File.Dropped);
    // Abandon drops the recording and also resets the total score to 0.
    EXPECT_EQ(S.TotalScore, 0);
}

}  // namespace
