#pragma once
#include <array>
#include <cstdint>
#include "stage/core/board.h"
#include "stage/core/cell_codes.h"
#include "stage/core/map_loader.h"

constexpr int32_t HistorySize = 4095;   // History[1..4094] hold steps
constexpr int32_t StepCost = 5;
constexpr int32_t PerfectBonus = 1000;

// Board layers of the stage: the live board, the undo copy (which holds the next
// stage's preview until the first snapshot), and the trail of a test play.
enum TBoardLayer { blLive = 0, blUndo = 1, blTrail = 2 };

// Receives every step of a test play.
class TStepRecorder {
public:
    virtual ~TStepRecorder() = default;
    // Step number Index (0-based) went in direction Dir. After undo and back-one
    // the next step comes with the index where the play stands again.
    virtual void RecordStep(int32_t Index, uint8_t Dir) = 0;
    // The test play is left: nothing of it is kept.
    virtual void Drop() = 0;
};

enum TMoveOutcome : uint8_t {
    moBlocked,  // nothing moved; the player only turned
    moWalk,     // onto floor or a closed exit
    moKey,      // onto the key
    moGoal,     // onto the open exit: the stage is cleared
    moPush,     // a piece or bomb pushed onto floor
    moDrop,     // a piece or bomb pushed into a hole; both are gone
    moEnded,    // the stage was cleared before; nothing happens
};

struct TExplosion {
    int32_t Waves = 0;  // wave frames; the last holds no cells
    int32_t Chain = 0;  // bomb passes that carried the blast on; a chain banner from 2
    int32_t Total = 0;  // points of every blasted inner cell
    // The codes of the cells while they explode: the board before the blast,
    // with a hidden exit shown as its exit wall.
    TBoard Blasting;
};

// What one move did, with the boards between its stages, for the animations.
// The waves of an explosion stand in TStageRules::BlastGrid until the next match.
struct TMoveResult {
    TMoveOutcome Outcome = moBlocked;
    TDirection Dir = dirRight;
    int32_t FromX = 0, FromY = 0;      // the player's cell when the move began
    int32_t ToX = 0, ToY = 0;          // and when it ended
    uint8_t Object = ccVoid;           // the pushed piece or bomb
    int32_t ObjectX = 0, ObjectY = 0;  // the cell beyond: where it came to rest or dropped
    bool ExitOpening = false;          // the key opens a closed exit (drawn opening)
    bool ExitShown = false;            // the key shows the exit wall instead (no closed exit)
    bool Exploded = false;
    bool Perfect = false;
    int32_t StageScoreAfterStep = 0, TotalScoreAfterStep = 0;  // after the step cost, before points
    TBoard Before;   // the live board when the move began
    TBoard Stepped;  // after the walk, key, push or drop, before any explosion
    TBoard After;    // when the move ended
    TExplosion Explosion;  // when Exploded
};

// The rules of play on one stage: no drawing, no timing, no files.
class TStageRules {
public:
    TPlayMode PlayMode = pmNormal;
    int32_t ExitX = 0, ExitY = 0;
    uint8_t KeyTaken = 0;
    uint8_t Perfect = 0;
    std::array<uint8_t, HistorySize> History{};
    int32_t StepCount = 0;
    int32_t StageScore = 0;
    int32_t PrevStepCount = 0, PrevStageScore = 0, PrevTotalScore = 0;
    int32_t Facing = fcDown;
    int32_t PlayerX = 0, PlayerY = 0;
    int32_t UndoX = 0, UndoY = 0;
    int32_t PrevX = 0, PrevY = 0;
    int32_t PrevFacing = fcDown;
    int32_t IdleTicks = 0;
    std::array<TBoard, 3> Board{};
    int32_t Difficulty = dfNormal;
    TBlastGrid BlastGrid{};
    uint8_t UndoValid = 0;
    uint8_t UndoKeyTaken = 0;
    int32_t UndoStageScore = 0, UndoTotalScore = 0, UndoStepCount = 0, UndoHistoryLen = 1;
    int32_t HistoryLen = 1;
    int32_t TotalScore = 0;
    // The in-game menu's undo and back-one items; back-one is allowed only while offered.
    bool UndoOffered = false;
    bool BackOneOffered = false;
    bool Cleared = false;
    TStepRecorder* Recorder = nullptr;  // test play only; none when the replay file could not be made

    // Puts a loaded map on the live board with the player on its start; a test
    // play or replay starts with an empty trail.
    void PlaceMap(const TLoadedMap& Map);
    // Starts play on the placed map: ResetPlay, then the first undo snapshot.
    void BeginPlay();
    // Counters of the stage at zero, both menu items off; the start cell joins a
    // test play's trail. Layer 2 is left as it is.
    void ResetPlay();

    TMoveResult Move(TDirection Dir);
    TMoveResult MoveRight() { return Move(dirRight); }
    TMoveResult MoveLeft() { return Move(dirLeft); }
    TMoveResult MoveUp() { return Move(dirUp); }
    TMoveResult MoveDown() { return Move(dirDown); }

    void RecordStep(int32_t DX, int32_t DY, uint8_t Dir);
    void SnapshotBoard(bool Save);
    // Back to the moment before the last push; false when there is no snapshot.
    bool Undo();
    // Takes back the last plain walk; false when not offered.
    bool BackOne();
    void Abandon();
    // The player stands on the open exit (or the debug clear key): the perfect-clear
    // bonus when no piece or bomb is left. Returns Perfect.
    bool ClearStage();
    // Looks for a match around the piece at (X, Y) and explodes it.
    bool CheckMatch(int32_t X, int32_t Y, TExplosion& Out);

private:
    void GetKey(TMoveResult& R);
    // Marked: the cells the match marked, in the order it marked them.
    void Explode(std::array<int16_t, BoardCells>& Marked, int Count, TExplosion& Out);
    void AddPoints(int32_t Points);

    bool FBlastGridClear = true;  // BlastGrid holds no wave since it was last cleared
};
