/*
 * Shows the staff roll. Back is cleared and the STAFF picture is drawn, then each line of the
 * STAFFTXT entry is drawn, centred, one line every 200 ms. A line starting with '@' is a heading,
 * drawn in the heading font after a wider gap. The finished roll stays up to 8 seconds or until
 * input.
 */
#include <string_view>

#include "base/archive.h"
#include "base/timers.h"
#include "base/waits.h"
#include "game/game_form.h"
#include "game/staff_text.h"
#include "graphics/core/bitmap.h"
#include "graphics/core/text.h"

namespace {
constexpr int32_t GlyphWidth = 9;
constexpr int32_t FirstLineTop = 80, HeadingGap = 22, LineGap = 18;
}

void TGame::ShowStaffRoll() {
    Back->FillRect({0, 0, 640, 480}, 0, nullptr);
    ChangeCursor(2, true);
    if (auto Staff = TBitmapX::CreateFromArchive(GameArchive.get(), "STAFF")) Back->PutBitmap(0, 0, *Staff, dmNormal, nullptr);
    auto Text = TBitmapX::CreateFromResource("MANW9E", "RKBMP");
    auto Heading = TBitmapX::CreateFromResource("MANG9E", "RKBMP");
    uint32_t Size = 0;
    const auto Roll = GameArchive->LoadEntry("STAFFTXT", Size);
    // A missing entry gives an empty view, so no lines are drawn.
    const std::string_view All = Roll ? std::string_view(reinterpret_cast<const char*>(Roll->data()), Roll->size())
                                      : std::string_view();
    int32_t Y = FirstLineTop;
    for (const std::string_view Line : StaffLines(All)) {
        Repaint();
        const int32_t L = int32_t(Line.size());
        if (!Line.empty() && Line[0] == '@') {
            Y += HeadingGap;
            // The centre is 320 less half the text width at 9 px per glyph, with the '@' not
            // counted. For example, "@ABC" gives L 4, (3 × 9) / 2 = 13, so x is 307.
            DrawBitmapText(*Back, *Heading, 320 - ((L - 1) * GlyphWidth) / 2, Y, Line.substr(1), dmNormal, 0, 0, nullptr);
        } else {
            Y += LineGap;
            DrawBitmapText(*Back, *Text, 320 - (L * GlyphWidth) / 2, Y, Line, dmNormal, 0, 0, nullptr);
        }
        Delay(200, true);
    }
    Repaint();
    ChangeCursor(1, true);
    DelayOrInput(8000);
    ChangeCursor(1, false);
}
