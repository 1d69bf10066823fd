/*
 * Declares the transition values and the methods that show a new picture on a target bitmap with
 * them. Transition is the entry point: it clips SourceRect to the source and does the immediate
 * values (plain copy, add, multiply, invert) itself. It hands the animated values to the blends
 * or, through the dispatch, to the effect methods declared below, on a scratch copy of the part
 * when it must. The archive variants load the named picture first, and most paths end with
 * EndEffectSkip, which closes the skip window.
 */
#pragma once
#include <cstdint>
#include <string>
#include "graphics/core/bitmap.h"

// Only named by reference in the archive methods, so a forward declaration is enough here.
class TSAF;

// Animated ways to show a new image (the source) on a bitmap.
enum TTransition : uint8_t {
    // With no control, with NoTransitions or with Steps <= 0, Transition copies the part at once;
    // otherwise it copies it, repaints and then waits on a timer started for Ms.
    trNone = 0,
    // Add, multiply and invert are put in one pass with no frames, and Steps and Ms are not read
    // for them.
    trAdd = 1,
    trXor = 2,
    trMultiply = 3,
    // When the source is not the target, Transition runs the fade in straight on the clipped part
    // through BlendOnPart, without a scratch copy.
    trFadeIn = 4,
    trColumns = 5,
    trPatternDissolve = 6,
    // Iris and shards take a writable source, so Transition runs them only on its scratch copy of
    // the part, never on the caller's picture.
    trIris = 7,
    trRandomBlocks = 8,
    trBlockDissolve = 9,
    trDiagonalBlend = 10,
    trBlindsRight = 11,
    trBlindsLeft = 12,
    trBlindsDown = 13,
    trBlindsRowsOut = 14,
    trBlindsUp = 15,
    trBlindsColumnsIn = 16,
    trBlindsRowsIn = 17,
    trRandomRows = 18,
    trRandomColumns = 19,
    trBandsInterleave = 20,
    trBandsTwoPass = 21,
    trCrossFade = 22,
    // Steps is read as a percentage here, giving level Percent * 31 / 100 of 31. For example, 50 %
    // gives level 15, shown through levels 0, 2 ... 14, 15 when Ms > 0. A percentage of 2 or less
    // draws nothing, and 100 or more becomes a cross-fade.
    trBlendPercent = 23,
    trHalfBlend = 24,
    trFromCentre = 25,
    trStretchFromCentre = 26,
    trStretchFromLeft = 27,
    trStretchFromRight = 28,
    trRows = 29,
    trBlendColumns = 30,
    trBlendRows = 31,
    trShards = 32,
    trSlideFromLeft = 33,
    trSlideFromRight = 34,
    trSlideFromTop = 35,
    trSlideFromBottom = 36,
    trInvert = 37,
};

// Shows the archive entry Name at (X, Y) with the effect.
void TransitionFromArchive(TBitmapX& Target, int32_t X, int32_t Y, TSAF& Archive, const std::string& Name,
                           TTransition Effect, int32_t Steps, int32_t Ms, TControl* Control);
// The same for the part SourceRect of the entry's image.
void TransitionFromArchiveRect(TBitmapX& Target, int32_t X, int32_t Y, const TRect& SourceRect, TSAF& Archive,
                               const std::string& Name, TTransition Effect, int32_t Steps, int32_t Ms,
                               TControl* Control);
// Shows the part SourceRect of Source at (X, Y) with the effect.
bool Transition(TBitmapX& Target, int32_t X, int32_t Y, const TRect& SourceRect, const TBitmapX& Source,
                TTransition Effect, int32_t Steps, int32_t Ms, TControl* Control);

// Puts Source over the target with BlitHalf, then repaints the control and closes the skip window,
// all in one pass.
bool PutHalfBlend(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, TControl* Control);
bool ShowSprite(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, TControl* Control);

// The effects show the whole Source (W x H) at (X, Y). Without a control each puts the
// source at once; a skip puts it whole.
bool FadeIn(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
            TControl* Control);
// Unlike FadeIn, keeps the target area as it was before the first frame and crosses from that
// toward Source. It runs over Steps + 1 frames, with Steps held to 0..30.
bool CrossFade(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
               TControl* Control);
// Blends the area Percent % of the way toward Source and stays there.
bool BlendPercent(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Percent, int32_t Ms,
                  bool SkipOdd, TControl* Control);
// Steps only picks the pattern: 9 or more gives 16 frames, and less gives 8.
bool PatternDissolve(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control);
bool Iris(TBitmapX& Target, int32_t X, int32_t Y, TBitmapX& Source, int32_t Steps, int32_t Ms, TControl* Control);
bool RandomBlocks(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                  TControl* Control);
void BlockDissolve(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t BlockSize, int32_t Ms,
                   int32_t Passes, TControl* Control);
bool DiagonalBlend(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                   TControl* Control);
bool Shards(TBitmapX& Target, int32_t X, int32_t Y, TBitmapX& Source, int32_t Ms, TControl* Control);

// Steps is the line spacing D, giving 2 D frames, so 4 gives 8. Zero puts the source at once, and
// a negative value draws nothing.
bool SpacedColumns(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                   TControl* Control);
bool SpacedRows(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                TControl* Control);
bool BlendColumns(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                  TControl* Control);
bool BlendRows(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
               TControl* Control);
// The blinds take Steps below 1 as 8.
bool BlindsRight(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                 TControl* Control);
bool BlindsLeft(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                TControl* Control);
bool BlindsDown(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                TControl* Control);
bool BlindsUp(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
              TControl* Control);
bool BlindsRowsOut(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                   TControl* Control);
bool BlindsColumnsIn(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control);
bool BlindsRowsIn(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                  TControl* Control);
// Steps is the band thickness in rows or columns, 8 when it is 0 or less, and the bands come in
// random order.
bool RandomRows(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                TControl* Control);
bool RandomColumns(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                   TControl* Control);
bool ColumnsFromCentre(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                       TControl* Control);
bool BandsInterleave(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control);
bool BandsTwoPass(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                  TControl* Control);
bool StretchFromLeft(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control);
bool StretchFromRight(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                      TControl* Control);
bool StretchFromCentre(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                       TControl* Control);
bool SlideFromLeft(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                   TControl* Control);
bool SlideFromRight(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                    TControl* Control);
bool SlideFromTop(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                  TControl* Control);
bool SlideFromBottom(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control);
