#pragma once
#include "platform/core/surface.h"

// Whether any byte of A's rows is a byte of B's: two surfaces of one picture, whether the
// same object or another one over its rows. An effect that reads a picture while it writes
// a surface copies the picture first where they share.
bool RowsOverlap(TPixelSurface& A, TPixelSurface& B);
