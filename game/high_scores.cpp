/*
 * Draws the high-score screen into the back buffer: a dark fill and two archive pictures added on
 * top. Ten rows are each built off screen as a shaded panel with rank and score, copied into the
 * back buffer and revealed on the form one pixel line at a time. It then waits for input or a
 * timeout.
 */
#include "base/archive.h"
#include "base/timers.h"
#include "base/waits.h"
#include "game/game_form.h"
#include "graphics/core/bitmap.h"
#include "graphics/core/canvas.h"
#include "graphics/core/text.h"
#include "graphics/transitions/transition.h"
#include "stage/stage.h"

namespace {
constexpr TColor HiScoreBack = 0x00001E;  // RGB (30, 0, 0)
constexpr int32_t RowLeft = 170, RowWidth = 350, RowHeight = 34, FirstRowTop = 119, RowPitch = 35;
constexpr int32_t DigitGlyphs = 14;

// Packs red into the low byte and blue into the third, the order HiScoreBack uses.
constexpr TColor Rgb(int32_t R, int32_t G, int32_t B) { return TColor(R) | TColor(G) << 8 | TColor(B) << 16; }
}

void TGame::ShowHiScore() {
    ChangeCursor(2, true);
    Back->FillRect({0, 0, 640, 480}, HiScoreBack, this);
    TransitionFromArchive(*Back, 110, 10, *GameArchive, "hiscore", trAdd, 1, 0, nullptr);
    TransitionFromArchive(*Back, 0, 180, *GameArchive, "hsdeco", trAdd, 1, 0, this);
    Delay(100, true);
    auto Digits = TBitmapX::CreateFromArchive(GameArchive.get(), "Numeric3");
    for (int32_t I = 0; I < 10; ++I) {
        // Row tops run 119, 154 and so on to 434; the last row ends at 468.
        const int32_t Y = FirstRowTop + RowPitch * I;
        auto Row = Back->CopyToNew({RowLeft, Y, RowLeft + RowWidth, Y + RowHeight});
        TRect Inner;
        // The panel's colour shifts with the rank: row 0 is Rgb(40, 40, 230), row 9 is Rgb(184,
        // 40, 140).
        Row->DrawPanel({0, 0, RowWidth, RowHeight}, 0, Rgb(40 + 16 * I, 40, 230 - 10 * I), nullptr, Inner);
        // The rank uses 2 digits at x 50 and the score 8 digits at x 130 of the row.
        DrawBitmapNumber(*Row, *Digits, 50, 1, 2, I + 1, false, false, dmAdd, false, 0, 0, DigitGlyphs, nullptr);
        DrawBitmapNumber(*Row, *Digits, 130, 1, 8, GameStage->HighScores[size_t(I)], true, false, dmAdd, false, 0, 0,
                         DigitGlyphs, nullptr);
        Back->BlitCopy(RowLeft, Y, Row->BoundsRect, *Row, false);
        // Each pass copies one more line of the row to the form and waits for a timer slot of 5,
        // taking 34 waits per row.
        for (int32_t H = 1; H <= RowHeight; ++H) {
            const int32_t Slot = StartTimer(5);
            Canvas->CopyRect({RowLeft, Y, RowLeft + RowWidth, Y + H}, Row->Canvas(), Row->BoundsRect);
            WaitTimer(Slot, true);
        }
    }
    ChangeCursor(1, true);
    DelayOrInput(12000);
    ChangeCursor(1, false);
}
