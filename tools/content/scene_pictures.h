#pragma once
#include <cstdint>
#include <vector>

#include "tools/content/contact_sheet.h"

// The story told in scenes before and after stages: the scene pictures Vis_SSSi
// (before stage SSS) and VisPSSSi (after it), each with its text pages Txt_SSSi_p and
// TxtPSSSi_p, 640 x 480 on black with the text in the band the game darkens (y 300..446).
std::vector<TNamedPicture> ScenePictures();

// VISUALMAP: a byte per stage 0..20, bit i for scene i before the stage, bit 4 + i for
// scene i after it. Throws when a scene lies past LastStage, comes after stage 0 or
// leaves a gap in the numbers of its stage's scenes.
std::vector<uint8_t> VisualMapBytes(int LastStage);
