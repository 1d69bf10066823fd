/*
 * Applies the rules of one stage to the boards and counters of TStageRules. A move reads the cell
 * ahead and, for a push, the one beyond; each step goes through RecordStep, which moves the
 * player, charges the step cost and logs the direction. A piece pushed onto floor is checked by
 * CheckMatch, whose marked cells Explode spreads through bombs in waves and scores. PlaceMap and
 * BeginPlay must come before the first move.
 */
#include "stage/core/rules.h"
#include <algorithm>
#include <limits>
#include "stage/core/blast.h"

namespace {

struct TMoveStep {
    int32_t DX, DY;
    TFacing Facing;
};

// Indexed by TDirection, so dirRight to dirDown must stay 0 to 3 in this order; Move refuses
// larger values before indexing.
constexpr TMoveStep MoveSteps[4] = {
    {+1, 0, fcRight},  // dirRight
    {-1, 0, fcLeft},   // dirLeft
    {0, -1, fcUp},     // dirUp
    {0, +1, fcDown},   // dirDown
};

// Neighbours in the order the matching and the bombs look at them: down, up, right, left.
constexpr int32_t NeighbourDX[4] = {0, 0, +1, -1};
constexpr int32_t NeighbourDY[4] = {+1, -1, 0, 0};

// The step cost never takes a score below zero: 12 becomes 7 and 3 becomes 0.
int32_t LessStepCost(int32_t Score) { return std::max(Score - StepCost, 0); }

}  // namespace

void TStageRules::PlaceMap(const TLoadedMap& Map)
{
    Board[blLive] = Map.Board;
    PlayerX = UndoX = PrevX = Map.PlayerX;
    PlayerY = UndoY = PrevY = Map.PlayerY;
    ExitX = Map.ExitX;
    ExitY = Map.ExitY;
    Difficulty = Map.Difficulty;
    if (PlayMode == pmTestPlay || PlayMode == pmReplay)
        Board[blTrail].fill(0);
}

// ResetPlay runs first so the snapshot holds zeroed counters; an Undo before any push then returns
// to the start board.
void TStageRules::BeginPlay()
{
    ResetPlay();
    SnapshotBoard(true);
}

void TStageRules::ResetPlay()
{
    StageScore = 0;
    StepCount = 0;
    HistoryLen = 1;
    UndoHistoryLen = 1;
    KeyTaken = 0;
    UndoKeyTaken = 0;
    Facing = fcDown;
    PrevFacing = fcDown;
    IdleTicks = 0;
    Perfect = 0;
    Cleared = false;
    UndoOffered = false;
    BackOneOffered = false;
    if (PlayMode == pmTestPlay)
        Board[blTrail][CellIndex(PlayerX, PlayerY)] = 1;
}

TMoveResult TStageRules::Move(TDirection Dir)
{
    TMoveResult R;
    R.Dir = Dir;
    R.FromX = R.ToX = PlayerX;
    R.FromY = R.ToY = PlayerY;
    TBoard& Live = Board[blLive];
    CopyBoard(Live, R.Before);
    // A cleared stage or an unknown direction changes nothing, not even the facing, and returns
    // three copies of the board.
    if (Cleared || Dir > dirDown) {
        R.Outcome = Cleared ? moEnded : moBlocked;
        CopyBoard(Live, R.Stepped);
        CopyBoard(Live, R.After);
        return R;
    }
    const TMoveStep& Step = MoveSteps[Dir];
    // Facing and UndoOffered change before the cell ahead is known, so a blocked move still turns
    // the player.
    PrevFacing = Facing;
    Facing = Step.Facing;
    UndoOffered = true;

    const int32_t NX = PlayerX + Step.DX, NY = PlayerY + Step.DY;
    // Unchecked indexing: the loader keeps enterable, pushable and hole codes off the outer ring,
    // so this cell and a pushed object's landing cell stay on the board.
    const uint8_t Next = Live[CellIndex(NX, NY)];
    switch (Next) {
    case ccGoal:
        RecordStep(Step.DX, Step.DY, Dir);
        R.Outcome = moGoal;
        break;
    case ccFloor:
    case ccExit:
        RecordStep(Step.DX, Step.DY, Dir);
        BackOneOffered = true;
        R.Outcome = moWalk;
        break;
    case ccKey:
        BackOneOffered = false;
        KeyTaken = 1;
        RecordStep(Step.DX, Step.DY, Dir);
        GetKey(R);
        // When no closed exit was found, GetKey has already made this cell an exit wall, so only a
        // closed exit becomes the goal.
        if (Live[CellIndex(ExitX, ExitY)] == ccExit)
            Live[CellIndex(ExitX, ExitY)] = ccGoal;
        Live[CellIndex(PlayerX, PlayerY)] = ccFloor;
        R.Outcome = moKey;
        break;
    default: {
        // Anything neither enterable nor pushable blocks: the player stays, and Outcome remains
        // moBlocked.
        if (!IsPushable(Next))
            break;
        const int32_t BX = NX + Step.DX, BY = NY + Step.DY;
        const uint8_t Beyond = Live[CellIndex(BX, BY)];
        if (Beyond != ccFloor && Beyond != ccHole)
            break;
        // Snapshot and undo position are taken before anything changes, so Undo returns to just
        // before this push.
        SnapshotBoard(true);
        Live[CellIndex(NX, NY)] = ccFloor;
        UndoX = PlayerX;
        UndoY = PlayerY;
        UndoHistoryLen = HistoryLen;
        R.Object = Next;
        R.ObjectX = BX;
        R.ObjectY = BY;
        if (Beyond == ccFloor) {
            Live[CellIndex(BX, BY)] = Next;
            RecordStep(Step.DX, Step.DY, Dir);
            R.Outcome = moPush;
        } else {
            RecordStep(Step.DX, Step.DY, Dir);
            Live[CellIndex(BX, BY)] = ccFloor;
            R.Outcome = moDrop;
        }
        BackOneOffered = false;
        break;
    }
    }
    R.ToX = PlayerX;
    R.ToY = PlayerY;
    R.StageScoreAfterStep = StageScore;
    R.TotalScoreAfterStep = TotalScore;
    CopyBoard(Live, R.Stepped);
    if (R.Outcome == moPush && IsPiece(R.Object))
        R.Exploded = CheckMatch(R.ObjectX, R.ObjectY, R.Explosion);
    else if (R.Outcome == moGoal)
        R.Perfect = ClearStage();
    CopyBoard(Live, R.After);
    return R;
}

void TStageRules::GetKey(TMoveResult& R)
{
    const TBoard& Live = Board[blLive];
    bool ClosedExit = false;
    for (int x = InnerLeft; x <= InnerRight && !ClosedExit; ++x)
        for (int y = InnerTop; y <= InnerBottom && !ClosedExit; ++y)
            ClosedExit = Live[CellIndex(x, y)] == ccExit;
    if (ClosedExit) {
        R.ExitOpening = true;
    } else {
        Board[blLive][CellIndex(ExitX, ExitY)] = ccExitWall;
        R.ExitShown = true;
    }
}

void TStageRules::RecordStep(int32_t DX, int32_t DY, uint8_t Dir)
{
    PrevX = PlayerX;
    PrevY = PlayerY;
    PrevStepCount = StepCount;
    PrevStageScore = StageScore;
    PrevTotalScore = TotalScore;
    PlayerX += DX;
    PlayerY += DY;
    StepCount += 1;
    TotalScore = LessStepCost(TotalScore);
    StageScore = LessStepCost(StageScore);
    // The first step goes to History[1] and to the recorder as index 0. Steps from index 4095 on
    // are counted but not stored.
    const int32_t Index = HistoryLen;
    if (Index < HistorySize)
        History[Index] = Dir & 15;
    HistoryLen += 1;
    IdleTicks = 0;
    if (PlayMode == pmTestPlay) {
        Board[blTrail][CellIndex(PlayerX, PlayerY)] = 1;
        if (Recorder)
            Recorder->RecordStep(Index - 1, Dir);
    }
}

// Saving copies the board and counters into the undo layer; restoring copies them back and clears
// UndoValid, so each snapshot serves one Undo.
void TStageRules::SnapshotBoard(bool Save)
{
    if (Save) {
        CopyInner(Board[blLive], Board[blUndo]);
        UndoValid = 1;
        UndoKeyTaken = KeyTaken;
        UndoStageScore = StageScore;
        UndoTotalScore = TotalScore;
        UndoStepCount = StepCount;
    } else {
        CopyInner(Board[blUndo], Board[blLive]);
        UndoValid = 0;
        KeyTaken = UndoKeyTaken;
        StageScore = UndoStageScore;
        TotalScore = UndoTotalScore;
        StepCount = UndoStepCount;
    }
}

bool TStageRules::Undo()
{
    if (!UndoValid || Cleared)
        return false;
    SnapshotBoard(false);
    PlayerX = PrevX = UndoX;
    PlayerY = PrevY = UndoY;
    // Steps from the push on are dropped, and the next step overwrites them. Facing is not
    // restored.
    HistoryLen = UndoHistoryLen;
    UndoOffered = false;
    BackOneOffered = false;
    return true;
}

bool TStageRules::BackOne()
{
    if (!BackOneOffered || Cleared)
        return false;
    // Only one step can be taken back, since the Prev values hold just the last step; only walks
    // offer it.
    BackOneOffered = false;
    PlayerX = PrevX;
    PlayerY = PrevY;
    Facing = PrevFacing;
    HistoryLen -= 1;
    StepCount = PrevStepCount;
    StageScore = PrevStageScore;
    TotalScore = PrevTotalScore;
    return true;
}

void TStageRules::Abandon()
{
    if (PlayMode == pmTestPlay && Recorder)
        Recorder->Drop();
    TotalScore = 0;
}

bool TStageRules::ClearStage()
{
    IdleTicks = 0;
    const TBoard& Live = Board[blLive];
    // Any pushable code left in the inner area denies the perfect bonus of 1000.
    bool Left = false;
    for (int x = InnerLeft; x <= InnerRight && !Left; ++x)
        for (int y = InnerTop; y <= InnerBottom && !Left; ++y)
            Left = IsPushable(Live[CellIndex(x, y)]);
    Perfect = !Left;
    if (Perfect)
        AddPoints(PerfectBonus);
    Cleared = true;
    return Perfect;
}

void TStageRules::AddPoints(int32_t Points)
{
    // Summed in 64 bits and capped at INT32_MAX: 2147483000 plus 1000 gives 2147483647.
    constexpr int64_t Most = std::numeric_limits<int32_t>::max();
    TotalScore = int32_t(std::min<int64_t>(int64_t(TotalScore) + Points, Most));
    StageScore = int32_t(std::min<int64_t>(int64_t(StageScore) + Points, Most));
}

bool TStageRules::CheckMatch(int32_t X, int32_t Y, TExplosion& Out)
{
    // Cleared lazily: the last explosion's waves stay for the animation until the next check.
    if (!FBlastGridClear)
        BlastGrid.fill(0);
    FBlastGridClear = true;
    const TBoard& Live = Board[blLive];
    const uint8_t Code = Live[CellIndex(X, Y)];
    if (!IsPiece(Code))
        return false;
    // Whether the cell beyond the neighbour lies on the board, per direction.
    const bool FarInside[4] = {Y <= 11, Y >= 2, X <= 17, X >= 2};
    std::array<int16_t, BoardCells> Marked;
    int Count = 0;
    const auto Mark = [&](int32_t Cell, int32_t Wave) {
        if (BlastGrid[Cell] == 0)
            Marked[Count++] = int16_t(Cell);
        BlastGrid[Cell] = Wave;
    };
    for (int d = 0; d < 4; ++d) {
        const int32_t N = CellIndex(X + NeighbourDX[d], Y + NeighbourDY[d]);
        if (Live[N] == Code) {
            Mark(CellIndex(X, Y), 1);
            Mark(N, 1);
        } else if (FarInside[d]) {
            const int32_t F = CellIndex(X + 2 * NeighbourDX[d], Y + 2 * NeighbourDY[d]);
            // A pushed piece at (5,5), a match middle at (5,6) and the same piece at (5,7) give
            // wave 1, 2, 1.
            if (Live[F] == Code && IsMatchMiddle(Live[N])) {
                Mark(CellIndex(X, Y), 1);
                Mark(N, 2);
                Mark(F, 1);
            }
        }
    }
    if (Count == 0)
        return false;
    FBlastGridClear = false;
    Explode(Marked, Count, Out);
    return true;
}

void TStageRules::Explode(std::array<int16_t, BoardCells>& Marked, int Count, TExplosion& Out)
{
    TBoard& Live = Board[blLive];

    // Bombs carry the blast on, one wave per pass, from the bombs of wave 2 on.
    int32_t Wave = 2;
    int First = 0;  // the cells of the wave in hand start here; earlier ones are older waves
    for (;;) {
        const int End = Count;
        int New = 0;
        // Each pass looks only at the cells the previous pass added; the first pass takes the
        // matched cells of wave 2.
        for (int m = First; m < End; ++m) {
            const int32_t Cell = Marked[m];
            const int32_t X = Cell / BoardHeight, Y = Cell % BoardHeight;
            if (BlastGrid[Cell] != Wave || !IsInner(X, Y) || Live[Cell] != ccBomb)
                continue;
            for (int d = 0; d < 4; ++d) {
                const int32_t N = CellIndex(X + NeighbourDX[d], Y + NeighbourDY[d]);
                // A cell is marked only while its wave is 0, so each cell enters Marked once and
                // Count never exceeds BoardCells.
                if (IsDestructible(Live[N]) && BlastGrid[N] == 0) {
                    BlastGrid[N] = Wave + 1;
                    Marked[Count++] = int16_t(N);
                    ++New;
                }
            }
        }
        First = End;
        ++Wave;
        if (New == 0)
            break;
    }
    // Wave ends one past the last wave with cells: with no bomb spreading, Waves is 3 and Chain is
    // 0; one bomb pass gives 4 and 1.
    Out.Waves = Wave;
    Out.Chain = Wave - 3;

    CopyBoard(Live, Out.Blasting);
    int32_t Total = 0;
    for (int m = 0; m < Count; ++m) {
        const int32_t Cell = Marked[m];
        const int32_t X = Cell / BoardHeight, Y = Cell % BoardHeight;
        // Marked cells on the outer ring are neither scored nor changed.
        if (!IsInner(X, Y))
            continue;
        Total += WavePoints(BlastGrid[Cell]);
        uint8_t Code = Live[Cell];
        // Before the key is taken, a break wall on the exit cell is shown and blasted as the exit
        // wall.
        if (!KeyTaken && X == ExitX && Y == ExitY && Code == ccBreakWall)
            Code = Out.Blasting[Cell] = ccExitWall;
        Live[Cell] = CodeAfterBlast(Code, KeyTaken);
    }
    Out.Total = Total;
    AddPoints(Total);
}
