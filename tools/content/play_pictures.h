#pragma once
#include "tools/content/raster.h"

// The pictures of the status bar, the digits and the texts around a stage.
TImage StatusBar();        // PlayStage, 640 x 36, the key slot empty
TImage StatusKey();        // Key, 32 x 32, drawn over the key slot at (487, 446)
TImage DigitStrip(int N);  // Numeric (N = 1), Numeric2 .. Numeric4: 14 glyphs side by side
TImage BannerFont();       // AN915: 95 glyphs of 9 x 15 on magenta
TImage StartTitle();       // START, 180 x 44
TImage ResultBoard();      // RESULT, 320 x 372
TImage PerfectFlag();      // FLAG, 40 x 40
TImage ChainLabel();       // RENSA, 80 x 30 with its alpha
