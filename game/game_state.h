#pragma once
#include <cstdint>
#include "game/btn_menu.h"
#include "platform/core/geometry.h"

// The game shell's state, all of the main thread.
extern bool DemoPlaying;            // the demo stage runs
extern bool TitleCycle;             // the title timeout alternates high scores and demo/staff roll
extern int32_t LastSelectedStage;   // the stage the stage select shows first
extern bool FirstTitle;             // the first title of the run dissolves in blocks
extern uint32_t DemoStepOffset;     // offset of the entry DEMOSTEP in the archive file
extern uint32_t DemoStepSize;       // and its length: the demo reads no step past it
extern TPoint DragStart;            // where the left button was last pressed
extern bool DragArmed;              // a left press may still start a window drag

// The three button menus; the game changes their enabled items between runs.
extern TBtnMenu TitleBtnMenu;
extern TBtnMenu StageBtnMenu;
extern TBtnMenu GameBtnMenu;

// Puts every shell state above back to its start value (program start, tests).
void ResetGameState();
