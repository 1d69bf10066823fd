/*
 * Opens a stage. StartStage sets scores and play mode, plays the scenes (and before stage 0 the
 * rules screens), and loads the map. It then shows the start card with the stage number and a
 * banner, plays the player's fall through EntranceAnimation, and opens the board with an iris. A
 * map that fails to load ends the game through the host instead. Otherwise the stage ends up in
 * gmPlaying with the animation timer on.
 */
#include <string>
#include "base/archive.h"
#include "base/music_names.h"
#include "base/timers.h"
#include "base/waits.h"
#include "graphics/canvas_effects/canvas_helpers.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/core/text.h"
#include "graphics/transitions/transition.h"
#include "platform/core/message_box.h"
#include "sound/music.h"
#include "stage/stage.h"

namespace {

// Pixel width of one banner glyph, used to centre the banner on the 640-pixel screen.
constexpr int32_t BannerGlyphWidth = 9;

// The banner under the stage number: the author of the map, or the demo's mark.
std::string AuthorBanner(int32_t StageNo, const std::string& Author, int32_t& Length)
{
    // Numbers 999 and below name the map's author, StageFromFile names the test play, and any
    // other number shows the demo mark. Length leaves out the closing period, so the centring
    // ignores it.
    if (StageNo <= 999) {
        const std::string Text = "Stage constructor is " + Author;
        Length = int32_t(Text.size());
        return Text + ".";
    }
    if (StageNo == StageFromFile) {
        const std::string Text = "Now onto the TestPlay " + Author;
        Length = int32_t(Text.size());
        return Text + ".";
    }
    const std::string Text = "-DEMO*PLAY-";
    Length = int32_t(Text.size());
    return Text;
}

}  // namespace

void TStage::RulesScreens()
{
    // Each rules screen gives its picture's archive name and the step time and step count of its
    // cross-fade.
    struct TScreen {
        const char* Name;
        int32_t Ms, Steps;
    };
    constexpr TScreen Screens[] = {{"Welcome", 5, 32}, {"Rules1", 20, 16}, {"Rules2", 10, 16}};
    Host.ChangeCursor(2, true);
    for (const TScreen& S : Screens) {
        const std::unique_ptr<TBitmapX> Picture = TBitmapX::CreateFromArchive(GameArchive.get(), S.Name);
        Back().PutBitmap(0, 0, *Picture, dmNormal, nullptr);
        CanvasTransition(ctCrossFade, Form(), 0, 0, {0, 0, Back().PixWidth, Back().PixHeight}, Back(), S.Steps,
                         S.Ms, nullptr);
        Delay(200, true);
        Host.ChangeCursor(1, true);
        WaitForInput(false);
        Host.ChangeCursor(2, true);
    }
}

void TStage::StartStage(int32_t No, TPlayMode Mode, bool SkipScenes)
{
    Host.ChangeCursor(2, true);
    // A restart: the score goes back to its value at the stage's start, while stage, mode, scenes
    // and music stay as they are.
    if (No == -1) {
        TotalScore = StartScore;
    } else {
        StageNo = No;
        // The continue point follows the player's own stages only.
        if (Mode == pmNormal)
            LastStage = No;
        // Stage 0 starts a new game at score 0; the score on entry is kept as StartScore for a
        // restart.
        if (No == 0)
            TotalScore = 0;
        StartScore = TotalScore;
        PlayMode = Mode;
        // Scenes play only in normal mode, unless skipped, for a stage whose VisualMap entry has
        // any of its low four bits set.
        if (Mode == pmNormal && !SkipScenes && No >= 0 && No < int32_t(VisualMap.size()) &&
            (VisualMap[No] & 15) != 0) {
            if (No == 0) {
                PlayMusic(MusicFileName(mtRules), true, 100);
                RulesScreens();
            }
            Host.ShowVisual(No, VisualMap[No] & 15);
        }
        Host.ChangeCursor(2, true);
        // Demos keep whatever music is already playing.
        if (Mode != pmDemo)
            PlayMusic(MusicFileName(mtPlaying), true, 100);
    }
    Back().FillRect({0, 0, 640, 480}, 0, nullptr);
    // The start card stays up at least 500 ms, counted from before the map loads.
    const int32_t Shown = StartTimer(500);
    Author = "Unknown";
    if (!LoadMap()) {
        // On a failed load the card's timer is dropped and the game ends in busy mode.
        StopTimer(Shown);
        GameMode = gmBusy;
        Host.EndGameClick();
        return;
    }
    // Made once the map is known to be there, so that a map that cannot be read is the only thing told.
    if (No != -1 && Mode == pmTestPlay) {
        ReplayStream = std::make_unique<TReplayRecorder>();
        std::string Message;
        // When Create fails, the message is shown and the stream dropped, leaving Recorder null.
        if (!ReplayStream->Create(MapFileName, Message)) {
            ShowMessage(Message);
            ReplayStream.reset();
        }
        Recorder = ReplayStream.get();
    }
    const std::unique_ptr<TBitmapX> Start = TBitmapX::CreateFromArchive(GameArchive.get(), "START");
    Back().PutBitmap(230, 170, *Start, dmNormal, nullptr);
    DrawStageNumber(286, 220, StageNo);
    {
        int32_t Length = 0;
        const std::string Banner = AuthorBanner(StageNo, Author, Length);
        const std::unique_ptr<TBitmapX> Font = TBitmapX::CreateFromArchive(GameArchive.get(), "AN915");
        // Centred by (640 - 9 * Length) / 2: a 20-character banner starts at x 230.
        DrawBitmapText(Back(), *Font, (640 - BannerGlyphWidth * Length) / 2, 360, Banner, dmNormal, 0, 0, nullptr);
    }
    Host.Repaint();
    // Waits out the rest of the 500 ms, or until input.
    WaitTimerOrInput(Shown, true);

    EntranceAnimation();
    // The 300 ms opening runs while the play screen is built.
    const int32_t Opening = StartTimer(300);
    ResetPlay();
    Back().FillRect({0, 0, 640, StatusBarTop}, 0, nullptr);
    // The status bar is the top 36 rows of PlayStage, placed at StatusBarTop.
    Back().BlitCopy(0, StatusBarTop, {0, 0, 640, 36}, *PlayStage, false);
    DrawStatusStageNo(424, 448, StageNo);
    DrawStepCount(290, 448, 0);
    DrawCounters(false);
    DrawStageScore(184, 448, 0);
    // Best score and steps show only in normal play of a stage whose recorded best score is 1 or
    // more; otherwise both fields show dashes.
    if (PlayMode == pmNormal && StageNo >= 0 && StageNo < int32_t(Records.size()) &&
        Records[StageNo].BestScore >= 1) {
        DrawStageScore(184, 464, Records[StageNo].BestScore);
        DrawBestSteps(372, 464, Records[StageNo].BestSteps);
    } else {
        DrawBitmapNumber(Back(), *Numeric2, 184, 464, 7, 0, false, false, dmNormal, true, 0, 0, 14, nullptr);
        DrawBitmapNumber(Back(), *Numeric2, 372, 464, 4, 0, false, false, dmNormal, true, 0, 0, 14, nullptr);
    }
    StepPose = 0;
    // The board first: layer 2 holds the next stage's preview until the snapshot.
    DrawBoard();
    SnapshotBoard(true);
    Host.SetGameMenuItem(GameMenuBackOne, false);
    Host.SetGameMenuItem(GameMenuUndo, false);
    WaitTimer(Opening, true);
    // Options selects the slower iris timing.
    CanvasIrisOpen(Form(), 0, 0, Back(), 8, Options ? 30 : 2, nullptr);

    Host.ChangeCursor(2, false);
    GameMode = gmPlaying;
    SetAnimCtrl(true);
    StepPose = 0;
    // Demo and replay arm no clear key and show the waiting cursor; other modes arm it.
    if (Mode == pmDemo || Mode == pmReplay) {
        ClearKeyArmed = 0;
        Host.ChangeCursor(1, true);
    } else {
        ClearKeyArmed = 1;
    }
}

void TStage::EntranceAnimation()
{
    // A test play marks the starting cell in the trail layer that ClearAnimation lightens.
    if (PlayMode == pmTestPlay)
        Board[blTrail][CellIndex(PlayerX, PlayerY)] = 1;
    // The strip runs from the top of the screen to 12 pixels below the player's row.
    const int32_t Left = PlayerX * CellSize + BoardOffsetX - 40;
    const TRect Strip{Left, 0, Left + CellSize, PlayerY * CellSize + 12};
    const std::unique_ptr<TBitmapX> Work = Back().CopyToNew(Strip);
    const std::unique_ptr<TBitmapX> Clean = Back().CopyToNew(Strip);
    // Without a copy of the strip, the entrance is skipped.
    if (!Work)
        return;
    // Last is the step where the part reaches the player's row, falling 12 pixels a step; the loop
    // starts 5 steps higher.
    const int32_t Last = (PlayerY * CellSize - 36) / 12;
    for (int32_t i = -5; i <= Last; ++i) {
        const int32_t Timer = StartTimer(Options ? 40 : 1);
        // Falling frames cycle through 8 columns of the AParts row at y 96; the last step uses the
        // frame at x 288.
        const int32_t FX = i == Last ? 288 : ((i + 5) % 8) * CellSize;
        Work->BlitKeyed(0, i * 12, {FX, 96, FX + PartWidth, 96 + PartHeight}, *AParts);
        PutBitmapOnCanvas(Form(), Left, 0, *Work, nullptr);
        // Work is restored from Clean after each frame, so only one copy of the part shows.
        Work->BlitCopy(0, 0, Clean->BoundsRect, *Clean, false);
        WaitTimer(Timer, false);
    }
}
