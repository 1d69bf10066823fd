#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "graphics/core/bitmap.h"
#include "platform/core/geometry.h"
#include "stage/core/hist_file.h"
#include "stage/core/replay_file.h"
#include "stage/core/rules.h"
#include "stage/game_mode.h"
#include "stage/stage_host.h"

// Screen geometry of the board: a cell is 36 pixels square, its part 36x48.
constexpr int32_t CellSize = 36;
constexpr int32_t PartWidth = 36, PartHeight = 48, StripHeight = 12;
constexpr int32_t StatusBarTop = 444;

// The stage engine: the running game of the puzzle on top of the rules, with its
// parts pictures, its drawing into the host's back buffer, its animations on the
// form, the stage start and end, and the save file.
class TStage : public TStageRules {
public:
    // Loads the parts pictures and the stage data from GameArchive and reads
    // HistFileName (created when missing); HistoryOk tells whether it was good.
    TStage(TStageHost& Host, std::string HistFileName);
    ~TStage();
    TStage(const TStage&) = delete;
    TStage& operator=(const TStage&) = delete;

    int32_t LastStage = 0;
    int32_t StartScore = 0;
    int32_t Options = 0;
    std::string Author;  // bytes of the map, Shift-JIS
    std::vector<uint8_t> VisualMap;
    uint8_t StepPose = 0;
    int32_t BoardOffsetX = 0;
    int16_t NonPerfect = 0;
    std::unique_ptr<TBitmapX> BParts, AParts, Bomb6464, PlayStage, Numeric, Numeric2, Numeric3, Numeric4, Key;
    std::unique_ptr<TReplayRecorder> ReplayStream;  // the open replay temp file of a test play
    int32_t DataVersion = 0;
    int32_t StageCount = 0;
    uint8_t HistoryOk = 0;
    int32_t StageNo = 1;
    uint8_t ClearKeyArmed = 0;
    std::vector<TStageRecord> Records;
    std::array<int32_t, HighScoreSlots> HighScores{};
    // The map file of a test play or replay (the first command-line parameter).
    std::string MapFileName;
    std::string HistFileName;
    // Random(n) of the result screen.
    std::mt19937 Random{std::random_device{}()};

    bool ReplayOpen() const { return ReplayStream && ReplayStream->ReplayOpen(); }
    void ResetCounters();

    // Save file.
    bool LoadHistory();
    // False when the save was refused (a message says why).
    bool SaveHistory();
    // The run's last save: the file is written when it was read, and never again
    // by this object (another run may own it from now on). False when refused.
    bool CloseHistory();

    // Start and end of a stage.
    void StartStage(int32_t No, TPlayMode Mode, bool SkipScenes);
    void EntranceAnimation();
    void EndStage(bool Discard);
    // A test play's recording finished as the replay file beside the map (or dropped);
    // nothing once it is closed.
    void CloseReplay(bool Discard);
    void ResultAnimation();

    // Moves, with their animations; the stage's end follows a step onto the open exit.
    void MoveRight() { Move(dirRight); }
    void MoveLeft() { Move(dirLeft); }
    void MoveUp() { Move(dirUp); }
    void MoveDown() { Move(dirDown); }
    void Move(TDirection Dir);
    void Undo();
    void BackOne();
    void Abandon();
    // The debug clear key: the clear of the stage with its animation, before EndStage(True).
    bool ClearStage();

    // Idle player and mouse steering.
    void Idle();
    void IdleAnimTick();
    int32_t MouseDirection() const;
    void MouseStep();

    // Drawing into the back buffer, from the live board.
    void DrawBoard();
    void RedrawBoard(bool Repaint);
    void DrawNextPreview();
    void DrawPreviewCell(int32_t X, int32_t Y);
    void DrawCell(int32_t X, int32_t Y, bool WithPlayer);
    void DrawCellTop(int32_t X, int32_t Y);
    void DrawCellBottom(int32_t X, int32_t Y);
    void DrawAnimFrame(int32_t X, int32_t Y, int32_t Kind, int32_t Frame);
    void DrawBombFrame(int32_t X, int32_t Y, int32_t K);
    void DrawCounters(bool Flush);
    int32_t PopupNumber(int32_t X, int32_t Y, int32_t Value);

    void DrawStageNumber(int32_t X, int32_t Y, int32_t Value);
    void DrawStatusStageNo(int32_t X, int32_t Y, int32_t Value);
    void DrawResultNumber(int32_t X, int32_t Y, int32_t Value);
    void DrawTotalScore(int32_t X, int32_t Y, int32_t Value, bool Additive);
    void DrawStageScore(int32_t X, int32_t Y, int32_t Value);
    void DrawStepCount(int32_t X, int32_t Y, int32_t Value);
    void DrawBestSteps(int32_t X, int32_t Y, int32_t Value);

private:
    bool LoadMap();
    TBitmapX& Back();
    TCanvas& Form();
    // Copies R of the back buffer onto the form, clipped to the screen.
    void CopyToForm(const TRect& R);
    TRect PartRect(int32_t X, int32_t Y) const;
    void DrawPart(const TBitmapX& Sheet, int32_t Frame, int32_t X, int32_t Y);
    // What the drawing routines show: the live board, or a board of a move's animation.
    void ShowLive();
    void DrawCountersOf(int32_t Total, int32_t Score, bool Flush);
    void SetAnimCtrl(bool Enabled);
    void SyncMenuItems();

    // Animations of a move.
    void WalkAnimation(const TMoveResult& R);
    void PushAnimation(const TMoveResult& R);
    void GetKeyAnimation(const TMoveResult& R);
    // The clear's frames, bonus and pause; true when a key or click cut the pause short.
    bool ClearAnimation(const TMoveResult& R);
    void DropAnimation(const TMoveResult& R);
    void ExplodeAnimation(const TMoveResult& R);
    void DrawExplosionFrame(int32_t X, int32_t Y, int32_t Frame, int32_t Points, int32_t Rise);
    void ChainBanner(int32_t Chain, int32_t Total);
    void DrawInPlace(int32_t X, int32_t Y, int32_t Frame);
    void ResultScreen();
    void RulesScreens();

    TStageHost& Host;
    TBoard Scene{};
    int32_t SceneX = 0, SceneY = 0;
    bool HistoryClosed = false;
};

// The game's one stage engine, made and freed by the main form.
extern std::unique_ptr<TStage> GameStage;
