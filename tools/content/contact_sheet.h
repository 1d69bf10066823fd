#pragma once
#include <string>
#include <vector>

#include "stage/core/stage_map.h"
#include "tools/content/raster.h"

struct TNamedPicture {
    std::string Name;
    TImage Img;
};

// A 640 x 480 play screen drawn from the pictures as the game lays them out:
// the board of Map with the player on its start cell and the status bar.
TImage PlayScreen(const TStageMap& Map, const std::vector<TNamedPicture>& Pictures);

// Every picture under its name and size, transparent pixels left magenta, and the
// play screen on top.
TImage ContactSheet(const std::vector<TNamedPicture>& Pictures, const TImage& Screen);
