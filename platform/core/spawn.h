#pragma once
#include <string>
#include <vector>

// Starts a program with an argument list (no shell in between) and returns without
// waiting for it; false when it could not be started.
bool StartProgram(const std::string& Path, const std::vector<std::string>& Args);
