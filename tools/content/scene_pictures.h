#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/contact_sheet.h"
#include "tools/content/player.h"

// The story told in scenes before and after stages: the scene pictures Vis_SSSi
// (before stage SSS) and VisPSSSi (after it), each with its text pages Txt_SSSi_p and
// TxtPSSSi_p, 640 x 480 on black with the text in the band the game darkens (y 300..446).
std::vector<TNamedPicture> ScenePictures();

// Mirvo in a scene: his pose, enlarged Scale times, the sprite's top-left corner at (X, Y).
struct TFigure {
    TPose Pose;
    int Scale, X, Y;
};

// The scenes that put Mirvo over their setting, by name, with where they put him (one
// who stands in a board is drawn with it).
std::vector<std::pair<std::string, TFigure>> SceneHeroes();

// VISUALMAP: a byte per stage 0..20, bit i for scene i before the stage, bit 4 + i for
// scene i after it. Throws when a scene lies past LastStage, comes after stage 0 or
// leaves a gap in the numbers of its stage's scenes.
std::vector<uint8_t> VisualMapBytes(int LastStage);
