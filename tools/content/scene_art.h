#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/player.h"
#include "tools/content/raster.h"

// Pieces of drawing shared by the rules pages and the story scenes.

// Text in the dot font, each dot Scale x Scale, with an outline of R pixels (none
// when R is 0); X is the left edge, or the centre when Centre.
void SceneText(TImage& I, const std::string& S, int X, int Y, int Scale, const TPaint& Fill, TRgba Edge, int R,
               bool Centre = false);

// The player sprite in a pose, enlarged F times.
TImage Mirvo(const TPose& P, int F);

// A row of board cells as the board draws them, 36 x 48 each; the player stands on
// cell PlayerAt (none when negative) facing Face.
TImage CellRow(const std::vector<uint8_t>& Codes, int PlayerAt, TFace Face = TFace::Right, TArms Arms = TArms::Side);

// A vertical gradient over the rectangle, drawn a pixel row at a time.
void Band(TPainter& P, double X0, double Y0, double X1, double Y1, TRgba Top, TRgba Bottom);

// A night sky from Top to Bottom colour over the whole painter, with stars above MaxY.
void NightSky(TPainter& P, TRgba Top, TRgba Bottom, int MaxY, int Seed);

// A shaded sphere of colour C: an orb of the tower's lamp.
void Orb(TPainter& P, double X, double Y, double R, TRgba C);

// The tower of the story: centred on CX, its foot at Base, the lamp room's top at Top;
// Lit 0..1 is how bright the lamp shines.
void Tower(TPainter& P, double CX, double Base, double Top, double Lit);

// Rolling hills over the bottom of the picture from Y down, in colour C.
void Hills(TPainter& P, double Y, TRgba C, int Seed);

// A row of small houses along the ground at Y; their windows lit when Lit.
void Town(TPainter& P, double X0, double X1, double Y, bool Lit, int Seed);
