#pragma once

// The trace program: the replay of a map (Argv[1]) with its replay file (Argv[2]),
// played as the game plays it, on the headless backend with the virtual clock. The
// screen is saved before the first step and after every step, as BMP files named
// after the map and numbered by step, in TraceBMP22 beside the program. Returns the
// exit status: 0 when the replay reached the exit, 1 otherwise, with a message on stderr.
int RunTrace(int Argc, const char* const* Argv);
