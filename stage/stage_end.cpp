/*
 * Ends a stage. It closes a test play's replay, records a normal stage's steps and best score,
 * shows the result screen and its animation, saves, and posts the next stage. Demo, test play and
 * replay leave early through the host's title and end-game handlers. ResultScreen and
 * ResultAnimation draw into the back buffer and push to the form with timed waits, which a key or
 * click can cut short.
 */
#include <algorithm>
#include "base/archive.h"
#include "base/music_names.h"
#include "base/timers.h"
#include "base/waits.h"
#include "base/wave_sound.h"
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_helpers.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "platform/core/application.h"
#include "platform/core/message_box.h"
#include "sound/music.h"
#include "stage/frame_tables.h"
#include "stage/stage.h"

namespace {

void PlaySound(const char* Name) { PlayArchiveSound(GameArchive.get(), Name, false, true, false); }

TRect APart(int32_t P)
{
    const int32_t X = (P % APartsPerRow) * PartWidth, Y = (P / APartsPerRow) * PartHeight;
    return {X, Y, X + PartWidth, Y + PartHeight};
}

}  // namespace

void TStage::CloseReplay(bool Discard)
{
    // Only a test play with an open recorder has anything to close.
    if (PlayMode != pmTestPlay || !ReplayStream)
        return;
    if (Discard) {
        ReplayStream->Drop();
    } else {
        std::string Message;
        if (!ReplayStream->Finish(HistoryLen - 1, StepCount, StageScore, MapFileName, Message))
            ShowMessage(Message);
    }
    // Recorder is nulled and ReplayStream freed, so any later call returns at the check above.
    Recorder = nullptr;
    ReplayStream.reset();
}

void TStage::EndStage(bool Discard)
{
    ClearKeyArmed = 0;
    Host.ChangeCursor(2, true);
    HandleMessages();
    if (PlayMode == pmDemo) {
        GameMode = gmBusy;
        Host.ChangeCursor(2, false);
        Host.GoTitleClick();
        if (Application().OnIdle) {
            bool Done = true;
            Application().OnIdle(Done);
        }
        return;
    }
    CloseReplay(Discard);
    if (PlayMode == pmTestPlay || PlayMode == pmReplay) {
        GameMode = gmBusy;
        Host.EndGameClick();
        return;
    }
    // A stage number outside Records ends here, without a result screen or a save.
    if (StageNo < 0 || StageNo >= int32_t(Records.size()))
        return;
    PlayMusic(MusicFileName(mtEnding), true, 100);
    TStageRecord& Record = Records[StageNo];
    StoreMoves(Record, History, StepCount);
    // A higher score replaces the best steps along with it, and an equal score lowers the steps if
    // they are fewer. With a best of 500/40, 500/35 gives 500/35 and 600/50 gives 600/50.
    if (Record.BestScore < StageScore) {
        Record.BestSteps = StepCount;
        Record.BestScore = StageScore;
    }
    if (Record.BestScore == StageScore && StepCount < Record.BestSteps)
        Record.BestSteps = StepCount;
    GameMode = gmBusy;
    SetAnimCtrl(false);

    ResultScreen();
    Host.ChangeCursor(1, true);
    HandleMessages();
    ResultAnimation();
    // After the last stage, the 320x100 panel at (160, 360) is shown alone on black, stretched to
    // 640x200 at row 140.
    if (StageNo >= StageCount) {
        const std::unique_ptr<TBitmapX> Last = Back().CopyToNew({160, 360, 480, 460});
        Back().FillRect({0, 0, 640, 480}, 0, nullptr);
        PlaySound("BELL");
        Back().Canvas().CopyRect({0, 140, 640, 340}, Last->Canvas(), {0, 0, 320, 100});
        CanvasPatternDissolve(Form(), 0, 0, Back(), 9, 50, nullptr);
        WaitForInput(false);
    }
    Host.ChangeCursor(2, true);
    SaveHistory();
    WaitRelease(true, false, true);
    StopMusic();
    // A visual map value above 15 shows a visual, passed the stage number negated.
    if (VisualMap[StageNo] > 15)
        Host.ShowVisual(-StageNo, VisualMap[StageNo]);
    StageNo += 1;
    Host.ChangeCursor(2, false);
    PlayMusic(MusicFileName(mtPlaying), true, 100);
    // StageNo is advanced before the next stage is posted.
    Host.PostStartStage(StageNo);
}

void TStage::ResultScreen()
{
    Back().FillRect({0, 0, 640, 480}, 0, nullptr);
    const std::unique_ptr<TBitmapX> Result = TBitmapX::CreateFromArchive(GameArchive.get(), "RESULT");
    Back().PutBitmap(160, 35, *Result, dmNormal, nullptr);
    // A nonzero Options sets the blinds' second timing value to 20 instead of 2.
    CanvasBlindsDown(Form(), 0, 0, Back(), 20, Options ? 20 : 2, nullptr);

    // Each result line plays its sound, draws, repaints, then waits until 500 ms after its start.
    const auto Line = [&](const char* Sound, auto Draw) {
        const int32_t Timer = StartTimer(500);
        PlaySound(Sound);
        Draw();
        Host.Repaint();
        WaitTimer(Timer, true);
    };
    Line("WAVC", [&] { DrawStageNumber(330, 80, StageNo); });
    Line("WAVD", [&] { DrawResultNumber(224, 225, StepCount); });
    Line("WAVE", [&] { DrawResultNumber(224, 315, StageScore); });
    if (Perfect && NonPerfect == 0)
        Line("WAVF", [&] {
            const std::unique_ptr<TBitmapX> Flag = TBitmapX::CreateFromArchive(GameArchive.get(), "FLAG");
            Back().PutBitmap(180, 315, *Flag, dmNormal, nullptr);
        });
    PlaySound(Perfect || NonPerfect != 0 ? "WAVG" : "BELL");

    // The total rolls up in steps scaled to its size. For 45000: Step is 1000, j runs 0..45, and
    // each frame shows a random value in j*1000..j*1000+999. Each frame lasts 10 ms because 45000
    // exceeds 30000. The exact total is drawn afterwards.
    if (TotalScore >= 3000) {
        const int32_t Step = TotalScore < 100000 ? 1000 : TotalScore < 1000000 ? 10000 : 100000;
        const int32_t Fast = TotalScore < 100000 ? 30000 : TotalScore < 1000000 ? 150000 : 1500000;
        for (int32_t j = 0; j <= TotalScore / Step; ++j) {
            const int32_t Timer = StartTimer(TotalScore > Fast ? 10 : 20);
            DrawResultNumber(224, 410, int32_t(Random() % uint32_t(Step)) + j * Step);
            CanvasTransition(ctTimedPut, Form(), 224, 410, {224, 410, 224 + 192, 410 + 40}, Back(), 1, 0, nullptr);
            WaitTimer(Timer, true);
        }
    }
    DrawResultNumber(224, 410, TotalScore);
    Host.Repaint();
}

void TStage::ResultAnimation()
{
    // Each frame puts a copy of a back buffer region, with the part drawn doubled on it, onto the
    // form. The back buffer stays unchanged, and each frame covers the previous one where they
    // overlap.
    const auto Frame = [&](int32_t X, int32_t Y, int32_t W, int32_t H, int32_t PX, int32_t PY, int32_t Part) {
        const std::unique_ptr<TBitmapX> Copy = Back().CopyToNew({X, Y, X + W, Y + H});
        Copy->BlitDouble(PX, PY, APart(Part), *AParts);
        PutBitmapOnCanvas(Form(), X, Y, *Copy, nullptr);
    };
    if (!Perfect) {
        constexpr int16_t Waiting[4] = {140, 140, 141, 141};
        // Without a perfect clear, the waiting player cycles for at most 51 ticks of 200 ms, and
        // input ends it early.
        for (int32_t f = 0; f < 51; ++f) {
            const int32_t Timer = StartTimer(200);
            Frame(440, 120, 72, 96, 0, 0, Waiting[f % 4]);
            if (WaitTimerOrInput(Timer, true))
                return;
        }
        return;
    }
    // Rows 4..7 (the push poses) are chosen when Random() % 100 is above 50, that is 49 values in
    // 100. Otherwise rows 0..3 are used.
    const int32_t V = Random() % 100 > 50 ? 4 : 0;
    const int32_t D = int32_t(Random() % 4);
    const int32_t Across = int32_t(Random() % 408), Along = int32_t(Random() % 568);
    struct TCrossing {
        int32_t From, To, Unit, W, H, PX, PY, Ms, Row;
        bool Horizontal;
    };
    const TCrossing Ways[4] = {
        {128, -16, 5, 77, 96, 0, 0, 50, 3, true},
        {-14, 129, 5, 77, 96, 5, 0, 50, 2, true},
        {120, -24, 4, 72, 100, 0, 0, 40, 1, false},
        {-22, 120, 4, 72, 100, 0, 4, 40, 0, false},
    };
    const TCrossing& C = Ways[D];
    const int32_t Row = C.Row + V;
    const int32_t Dir = C.To > C.From ? 1 : -1;
    int32_t n = 0;
    // k steps by one from From to To, and the sprite sits at Unit*k. For way 0, x runs from 640
    // down to -80 in 145 frames of 50 ms.
    for (int32_t k = C.From;; k += Dir, ++n) {
        const int32_t Timer = StartTimer(C.Ms);
        const int32_t Part = CrossingFrames[Row][n % CrossingFrameCount[Row]];
        if (C.Horizontal)
            Frame(C.Unit * k, Across, C.W, C.H, C.PX, C.PY, Part);
        else
            Frame(Along, C.Unit * k, C.W, C.H, C.PX, C.PY, Part);
        if (WaitTimerOrInput(Timer, true) || k == C.To)
            return;
    }
}
