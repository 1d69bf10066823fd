#pragma once
#include <string>

#include "tools/content/raster.h"

// Writes a picture as an 8-bit RGB PNG; transparent pixels become Transparent.
void WritePng(const std::string& Path, const TImage& Img, TRgba Transparent);
