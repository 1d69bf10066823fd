/*
 * Builds the three 640 x 480 screens shown before play: a welcome scene and two pages of rules.
 * Each rules page starts from a gradient Backdrop and gets a Heading and a Footer. DrawRule then
 * lays out to three panels at Y 72, 200 and 328. Each panel holds a row of board cells, an arrow
 * and the row after, with text to the right. Rules2 also paints a small mock-up of the menu into
 * the third panel's frame. RulesPictures draws all three and returns them under their names.
 */
#include "tools/content/rules_pictures.h"

#include <string>

#include "stage/core/cell_codes.h"
#include "tools/content/palette.h"
#include "tools/content/scene_art.h"

namespace {

constexpr TRgba Black = Rgb(0, 0, 0);
constexpr TRgba White = Rgb(255, 255, 255);
constexpr TRgba Gold = Rgb(255, 214, 90);
constexpr TRgba Ink = Rgb(220, 226, 255);

// Both X values are 0, so the colour depends on Y alone, running from Top at Y0 to Bottom at Y1.
TPaint Vertical(int Y0, TRgba Top, int Y1, TRgba Bottom) { return Linear(0, Y0, Top, 0, Y1, Bottom); }

TImage Backdrop(TRgba Top, TRgba Bottom)
{
    TPainter P(640, 480);
    Band(P, 0, 0, 640, 480, Top, Bottom);
    return P.Resolve();
}

void Heading(TImage& I, const std::string& S)
{
    // The text is centred on x 320, half the screen width. The gradient runs over y 18..46 and the
    // outline is 2 pixels wide.
    SceneText(I, S, 320, 18, 4, Vertical(18, White, 46, Gold), Pal::Outline, 2, true);
}

void Footer(TImage& I)
{
    // R is 0, so no outline is drawn and the black Edge colour is never used.
    SceneText(I, "CLICK OR PRESS A KEY", 320, 458, 1, Solid(Rgb(170, 176, 210)), Black, 0, true);
}

// A white arrow pointing right, between a picture before and after.
TImage Arrow()
{
    // The shaft spans y 18..30 and the head's tip sits at (28, 24). This puts the arrow's middle
    // at half the 48-pixel height given for a cell row.
    TPainter P(30, 48);
    P.Polygon({{2, 18}, {16, 18}, {16, 10}, {28, 24}, {16, 38}, {16, 30}, {2, 30}}, Solid(White));
    return P.Resolve();
}

// One rule: a heading, an illustration (a row of cells, an arrow, the row after) on
// the left, and up to four lines of text on the right.
struct TRule {
    std::string Title;
    std::vector<uint8_t> Before;
    // The cell index passed to CellRow for the player; a negative value draws no player.
    int PlayerBefore;
    // When empty, DrawRule draws neither the arrow nor a second row.
    std::vector<uint8_t> After;
    int PlayerAfter;
    std::vector<std::string> Lines;
};

// The frame spans x 16..278. With three cells before (108 wide at 36 per cell), the arrow sits at
// x 134 and the row after at 166, ending at 274 inside the frame. The text column starts at 284,
// just past the frame.
void DrawRule(TImage& I, const TRule& R, int Y)
{
    SceneText(I, R.Title, 24, Y, 2, Solid(Gold), Pal::Outline, 1);
    TPainter Frame(262, 72);
    Frame.RoundRect(0, 0, 262, 72, 8, Solid(Rgb(10, 10, 20, 160)));
    I.Over(Frame.Resolve(), 16, Y + 22);
    // The row before shows the player pushing; the row after uses CellRow's default arms.
    const TImage First = CellRow(R.Before, R.PlayerBefore, TFace::Right, TArms::Push);
    I.Over(First, 24, Y + 34);
    if (!R.After.empty()) {
        I.Over(Arrow(), 26 + First.W, Y + 34);
        I.Over(CellRow(R.After, R.PlayerAfter, TFace::Right), 58 + First.W, Y + 34);
    }
    // Four lines at 20-pixel steps reach Y + 86, inside the frame that ends at Y + 94.
    int LineY = Y + 26;
    for (const std::string& L : R.Lines) {
        SceneText(I, L, 284, LineY, 2, Solid(Ink), Black, 0);
        LineY += 20;
    }
}

TImage Welcome()
{
    TPainter P(640, 480);
    NightSky(P, Rgb(40, 30, 90), Rgb(8, 10, 30), 300, 41);
    Hills(P, 400, Rgb(18, 20, 40), 2);
    // A lamp level of 0.3 gives a faint glow, brighter than the fully dark tower of the story's
    // first scene.
    Tower(P, 540, 420, 230, 0.3);
    TImage I = P.Resolve();
    TPose Pose;
    Pose.Arms = TArms::Cheer;
    // The sprite is enlarged three times and drawn over the already resolved sky.
    I.Over(Mirvo(Pose, 3), 90, 230);
    SceneText(I, "WELCOME TO", 320, 30, 3, Solid(Ink), Pal::Outline, 1, true);
    SceneText(I, "MIRVO!", 320, 60, 9, Vertical(60, Rgb(255, 250, 200), 123, Rgb(250, 150, 40)), Pal::Outline, 3,
              true);
    const char* const Lines[] = {"Climb the tower floor by floor.", "On every floor take the key,",
                                 "then step onto the open exit."};
    int Y = 160;
    for (const char* L : Lines) {
        SceneText(I, L, 320, Y, 2, Solid(White), Pal::Outline, 1, true);
        Y += 22;
    }
    Footer(I);
    return I;
}

TImage Rules1()
{
    TImage I = Backdrop(Rgb(30, 50, 90), Rgb(8, 12, 30));
    Heading(I, "HOW TO PLAY 1");
    // Panels are 128 pixels apart: 72, 200 and 328.
    DrawRule(I, {"MOVE", {ccFloor, ccFloor, ccFloor}, 0, {ccFloor, ccFloor, ccFloor}, 1,
                 {"The arrow keys move Mirvo", "a cell at a time. A left", "click takes a step toward", "the pointer."}},
             72);
    DrawRule(I, {"PUSH INTO HOLES", {ccFloor, ccPiece2, ccHole}, 0, {ccFloor, ccFloor, ccFloor}, 1,
                 {"Walk into a piece or bomb", "to push it. Pushed into a", "hole, it fills the hole and",
                  "both are gone."}},
             200);
    // PlayerBefore is -1, so the first row has no player; afterwards the player stands on the
    // middle cell, drawn as ccGoal.
    DrawRule(I, {"KEY AND EXIT", {ccKey, ccFloor, ccExit}, -1, {ccFloor, ccFloor, ccGoal}, 1,
                 {"Take the key and the exit", "opens. Step onto it to", "clear the floor. Some exits",
                  "hide in walls: blast them."}},
             328);
    Footer(I);
    return I;
}

TImage Rules2()
{
    TImage I = Backdrop(Rgb(70, 30, 60), Rgb(20, 8, 20));
    Heading(I, "HOW TO PLAY 2");
    // After is empty, so this panel shows a single row and no arrow.
    DrawRule(I, {"MATCH", {ccFloor, ccPiece1, ccFloor, ccPiece1}, 0, {}, -1,
                 {"Push a piece next to one of", "its colour and both blow up,", "with a block or piece that",
                  "lies between them."}},
             72);
    DrawRule(I, {"BOMBS AND CHAINS", {ccPiece3, ccBomb, ccPiece3, ccBomb, ccBlock}, -1, {}, -1,
                 {"A bomb caught in a blast", "goes off and blasts its four", "neighbours: bombs set off",
                  "bombs, and chains score more."}},
             200);
    // Both rows are empty. The frame's inside is instead filled by the menu mock-up drawn below at
    // (80, 350), which is Y + 22 for this panel.
    DrawRule(I, {"BACK ONE AND UNDO", {}, -1, {}, -1,
                 {"Shift or a right click opens", "the menu: BACK ONE takes", "back a step, UNDO goes back",
                  "to before the last push."}},
             328);
    // The mock-up is 120 x 72, the same height as a rule frame. It holds three slots, each 16
    // pixels tall and 20 apart.
    TPainter P(120, 72);
    P.RoundRect(0, 0, 120, 72, 8, Solid(Rgb(40, 46, 80)));
    for (int N = 0; N < 3; ++N)
        P.RoundRect(8, 8 + N * 20, 112, 24 + N * 20, 4, Solid(Rgb(24, 26, 50)));
    TImage Menu = P.Resolve();
    const char* const Items[] = {"RETRY", "BACK ONE", "UNDO"};
    for (int N = 0; N < 3; ++N)
        SceneText(Menu, Items[N], 14, 13 + N * 20, 1, Solid(White), Black, 0);
    I.Over(Menu, 80, 350);
    // Placed at y 436, above the footer at 458.
    SceneText(I, "No piece or bomb left: a PERFECT bonus!", 320, 436, 2, Solid(Gold), Pal::Outline, 1, true);
    Footer(I);
    return I;
}

} // namespace

// Every picture is drawn afresh on each call; the order is Welcome, Rules1, Rules2.
std::vector<TNamedPicture> RulesPictures()
{
    return {{"Welcome", Welcome()}, {"Rules1", Rules1()}, {"Rules2", Rules2()}};
}
