/*
 * Undo and BackOne run their TStageRules action with the animation timer stopped, then redraw the
 * counters and board and turn off their menu items. Abandon gives up the stage, disarms the clear
 * key, drops a test play's recording and leaves the timer off.
 */
#include "stage/stage.h"

void TStage::Undo()
{
    if (!UndoValid)
        return;
    SetAnimCtrl(false);
    TStageRules::Undo();
    // If the key is no longer held, the key icon is covered with the status bar's own pixels from
    // PlayStage.
    if (!KeyTaken)
        Back().BlitCopy(486, 446, {486, 2, 486 + 33, 2 + 32}, *PlayStage, false);
    DrawStepCount(290, 448, StepCount);
    DrawCounters(false);
    RedrawBoard(true);
    // Both items stay off until the next move turns Undo on again.
    Host.SetGameMenuItem(GameMenuUndo, false);
    Host.SetGameMenuItem(GameMenuBackOne, false);
    SetAnimCtrl(true);
}

void TStage::BackOne()
{
    Host.SetGameMenuItem(GameMenuBackOne, false);
    SetAnimCtrl(false);
    TStageRules::BackOne();
    DrawStepCount(290, 448, StepCount);
    DrawCounters(false);
    RedrawBoard(true);
    SetAnimCtrl(true);
}

void TStage::Abandon()
{
    TStageRules::Abandon();
    ClearKeyArmed = 0;
    if (PlayMode == pmTestPlay) {
        // Recorder is cleared before the stream it points into is destroyed.
        Recorder = nullptr;
        ReplayStream.reset();
    }
    SetAnimCtrl(false);
}
