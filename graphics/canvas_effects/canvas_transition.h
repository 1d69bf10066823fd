/*
 * Declares the canvas transitions: the kind codes, the dispatcher CanvasTransition, and one
 * routine per kind. The dispatcher takes any part of a picture and hands each routine a whole
 * picture to draw at (X, Y). Kind codes are fixed values with gaps; the dispatcher also accepts 9,
 * 30 and 31 as aliases of other kinds. The blend routines show their frames through a step runner
 * and close the effect's skip window when they finish.
 */
#pragma once
#include <cstdint>
#include "graphics/core/bitmap.h"
#include "graphics/core/canvas.h"

// Animated ways to show a picture straight onto a canvas (in the game, the window).
enum TCanvasTransition : uint8_t {
    // Puts the picture in one go between starting and waiting on a timer slot for Ms.
    ctTimedPut = 0,
    // Clamps Steps to 0 to 30 and shows Steps + 1 frames along a fade ramp, then pauses for Ms and
    // puts the whole picture.
    ctFadeIn = 4,
    // The value 30 runs the same routine.
    ctColumns = 5,
    // Switches pixels in a fixed order over 16 frames when Steps is 9 or more, otherwise over 8.
    ctPatternDissolve = 6,
    ctIrisOpen = 7,
    // The value 9 runs the same routine.
    ctRandomBlocks = 8,
    ctBlindsRight = 11,
    ctBlindsLeft = 12,
    ctBlindsDown = 13,
    ctBlindsRowsOut = 14,
    ctBlindsUp = 15,
    ctBlindsColumnsIn = 16,
    ctBlindsRowsIn = 17,
    ctRandomRows = 18,
    ctRandomColumns = 19,
    ctBandsInterleave = 20,
    ctBandsTwoPass = 21,
    // Keeps the canvas area as it was before the first frame and crosses from it toward the
    // picture along the same ramp as ctFadeIn.
    ctCrossFade = 22,
    // Steps is passed on as the percent, and odd frames are skipped. A percent of 5 or less draws
    // nothing. A percent whose 31 * Percent / 100 reaches 31 runs a full cross-fade.
    ctBlendPercent = 23,
    ctFromCentre = 25,
    ctStretchFromCentre = 26,
    ctStretchFromLeft = 27,
    ctStretchFromRight = 28,
    // The value 31 runs the same routine.
    ctRows = 29,
    // Takes only a time, no step count.
    ctShards = 32,
};

// Shows the part SrcRect of Bitmap at (X, Y) with the transition Kind; False when Bitmap
// is empty. Steps < 1 or transitions off make it a plain put.
bool CanvasTransition(TCanvasTransition Kind, TCanvas& Canvas, int32_t X, int32_t Y, const TRect& SrcRect,
                      TBitmapX& Bitmap, int32_t Steps, int32_t Ms, TControl* Control);

// The transitions show the whole Bitmap (W x H) at (X, Y); they animate with or without
// a control and draw every frame onto the canvas.
void CanvasFadeIn(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                  TControl* Control);
void CanvasCrossFade(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                     TControl* Control);
// With Ms at 0 or transitions off, only the final frame n = Percent * 31 / 100 is shown. SkipOdd
// drops odd frames other than that last one.
void CanvasBlendPercent(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Percent, int32_t Ms,
                        bool SkipOdd, TControl* Control);
void CanvasPatternDissolve(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                           TControl* Control);
bool CanvasIrisOpen(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                    TControl* Control);
// The only routine with no Steps parameter.
void CanvasShards(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Ms, TControl* Control);
void CanvasRandomBlocks(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                        TControl* Control);

bool CanvasSpacedColumns(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                         TControl* Control);
bool CanvasSpacedRows(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                      TControl* Control);
bool CanvasBlindsRight(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                       TControl* Control);
bool CanvasBlindsLeft(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                      TControl* Control);
bool CanvasBlindsDown(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                      TControl* Control);
bool CanvasBlindsRowsOut(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                         TControl* Control);
bool CanvasBlindsUp(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                    TControl* Control);
bool CanvasBlindsColumnsIn(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                           TControl* Control);
bool CanvasBlindsRowsIn(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                        TControl* Control);
void CanvasRandomRows(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                      TControl* Control);
void CanvasRandomColumns(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                         TControl* Control);
bool CanvasBandsInterleave(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                           TControl* Control);
bool CanvasBandsTwoPass(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                        TControl* Control);
bool CanvasFromCentre(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                      TControl* Control);
bool CanvasStretchFromCentre(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                             TControl* Control);
bool CanvasStretchFromLeft(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                           TControl* Control);
bool CanvasStretchFromRight(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                            TControl* Control);
