#pragma once
#include <cstdint>
#include <string>

enum TMusicTrack : int32_t { mtTitle = 1, mtVisual = 2, mtPlaying = 3, mtRules = 4, mtEnding = 5 };

// ExeDir and the track's file name; empty for a value outside 1..5.
std::string MusicFileName(int32_t Track);
