#pragma once
#include <string>

// The program's folder with a trailing "/"; set by BaseStartUp.
extern std::string ExeDir;

// Start-up of the base library: cursors, FlagBoard, ExeDir, the display and timer
// checks. Runs once; a second call while started does nothing.
void BaseStartUp();
// The reverse; after it BaseStartUp may run again.
void BaseShutDown();
