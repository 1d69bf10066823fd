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

// The quit's first step once the window has gone, before the teardown's waits: the
// last save, then the single-instance lock given up, so that a game started now
// runs on the saved file.
void SaveAndReleaseLock();
