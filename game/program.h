#pragma once
#include <string>

// The unit start-up of the shell: opens GameArchive (MIRVO.SAF in ExeDir) and seeds
// the random generator. The base library must have started.
void GameFormStartUp();
void GameFormShutDown();
// Why GameArchive cannot be played from (missing, or a directory or entry past its
// end), as the player is told; empty when it can.
std::string ArchiveProblem();

// The whole program on the installed backend: start-up, the colour-depth check, the
// single instance, the main form and its message loop, the teardown. Returns the exit status.
int RunGame(int Argc, const char* const* Argv);

class TSingleInstance;

// The single-instance lock of the running game, while its form lives.
extern TSingleInstance* GameInstance;

// The quit's very first step: a game started from now on waits for this one's lock
// instead of giving up.
void MarkGameEnding();
// The quit's step once the window has gone, before the teardown's waits: the last
// save, then the single-instance lock given up, so that a game started now runs on
// the saved file. A save refused makes the exit status 1. Touches no display: it is
// also the last save of an end at once (unattended_end.h).
void SaveAndReleaseLock();
