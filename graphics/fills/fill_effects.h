#pragma once
#include <cstdint>
#include "graphics/core/bitmap.h"

// Animated fills of a whole bitmap with one colour (or fades to black or white).
enum TFillEffect : uint8_t {
    feLines = 0,
    feFadeOut = 1,
    feFadeToWhite = 2,
    feRandomBlocks = 3,
    feBlockDissolve = 4,
    feDiagonalDarken = 5,
    fePatternToBlack = 7,
    feBlindsLeft = 8,
    feBlindsRight = 9,
    feBlindsDown = 10,
    feBlindsUp = 11,
    feRandomRows = 12,
    feRandomColumns = 13,
    feFromCentre = 14,
    feIrisOpen = 15,
    feIrisClose = 16,
    feShards = 17,
};

// Fills the whole bitmap with the effect (any other value draws the lines); without a
// control or with transitions off it fills at once.
void FillEffect(TBitmapX& Bitmap, TFillEffect Effect, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);

// The effects on a rectangle R of the bitmap. Steps is the grain (a frame count, a block,
// band or ring size), Ms the milliseconds a step; without a control each fills at once.
bool FillLines(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);
bool FadeOut(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TControl* Control);
bool FadeToWhite(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TControl* Control);
void FillRandomBlocks(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);
void FillBlockDissolve(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, int32_t Passes,
                       TControl* Control);
void DarkenDiagonals(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TControl* Control);
void FillPattern(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TControl* Control);
void FillBlindsLeft(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);
void FillBlindsRight(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);
void FillBlindsDown(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);
void FillBlindsUp(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);
void FillRandomRows(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);
void FillRandomColumns(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);
void FillFromCentre(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);
void FillIrisOpen(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control);
// Rings from the outside in down to ring LastRing; never cut short, and it runs its
// frames even without a control.
void FillIrisClose(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, int32_t LastRing,
                   TControl* Control);
void FillShards(TBitmapX& Bitmap, TRect R, int32_t Ms, TColor Colour, TControl* Control);
