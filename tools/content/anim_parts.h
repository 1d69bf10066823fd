#pragma once
#include "tools/content/raster.h"

// The AParts sheet: 36 x 48 frames, 10 to a row, frame p at ((p mod 10)*36, (p div 10)*48),
// 16 rows (frames 0..159).
TImage AnimPartsSheet();

// Bomb6464: ten 64 x 64 bursts side by side on black, drawn with a saturating add.
TImage BurstSheet();
