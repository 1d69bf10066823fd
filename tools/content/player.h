#pragma once
#include "tools/content/raster.h"

// The player character, 36 x 48, on a transparent background.
enum class TFace { Down, Up, Right, Left };
enum class TArms { Side, Push, Up, Cheer };

struct TPose {
    TFace Face = TFace::Down;
    TArms Arms = TArms::Side;
    int Step = 0;        // -1, 0, 1: which leg is forward
    double Lift = 0;     // pixels the whole body is raised
    double Squash = 0;   // 0..1: crouched on landing
    bool Sleepy = false; // eyes closed
    double Lean = 0;     // pixels the upper body leans in the facing direction
};

TImage PlayerSprite(const TPose& P);
