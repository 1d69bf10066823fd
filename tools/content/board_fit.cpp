/*
 * Checks that a stage map's board, placed as the game places it, fits inside the 640-pixel window.
 * It returns a sentence naming the first cell that does not fit. Cells are scanned column by
 * column, so the cell it names is the first non-void one in that order.
 */
#include "tools/content/board_fit.h"

#include "stage/core/map_loader.h"

namespace {

constexpr int32_t CellPixels = 36, CellLeft = -40, WindowWidth = 640;

} // namespace

std::string BoardOffScreen(const TStageMap& Map)
{
    const int32_t Offset = Map.Header.CenterFlag == 0 ? CentringOffset(Map.Cells) : 0;
    for (int X = 0; X < BoardWidth; ++X)
        for (int Y = 0; Y < BoardHeight; ++Y) {
            if (Map.Cells[CellIndex(X, Y)] == ccVoid)
                continue;
            const std::string Cell = "cell (" + std::to_string(X) + ", " + std::to_string(Y) + ")";
            if (X < InnerLeft || X > InnerRight || Y < InnerTop || Y > InnerBottom)
                return Cell + " is outside the drawn columns 1-18 and rows 1-12";
            // Example: cell x 1 with offset 0 has Left 36 + 0 - 40 = -4 and Right 32, so it is
            // reported as leaving the window on the left.
            const int32_t Left = X * CellPixels + Offset + CellLeft, Right = Left + CellPixels;
            if (Left < 0 || Right > WindowWidth)
                return Cell + " is drawn at x " + std::to_string(Left) + ".." + std::to_string(Right) +
                       ", outside the window's 0.." + std::to_string(WindowWidth);
        }
    return {};
}
