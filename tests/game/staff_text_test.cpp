/*
 * Checks StaffLines on a table of texts. CR LF, a lone LF and a lone CR each end a line, and an
 * empty line is kept. The roll stops at a line that is exactly :END, and nothing after it is read.
 * Text without the mark yields every line, and empty text yields none.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/staff_text.h"

namespace {

TEST(StaffText, EachLineBreakEndsALineAndEndStopsTheRoll) {
    using L = std::vector<std::string>;
    struct {
        const char* Name;
        std::string Text;
        L Lines;
    } const Cases[] = {
        {"CR LF", "@Staff\r\nAnn\r\n:END\r\n", {"@Staff", "Ann"}},
        {"LF", "@Staff\nAnn\n:END\n", {"@Staff", "Ann"}},
        {"CR", "@Staff\rAnn\r:END\r", {"@Staff", "Ann"}},
        {"mixed", "A\nB\r\nC\rD\n:END", {"A", "B", "C", "D"}},
        {"an empty line stays a line", "A\r\n\r\nB\r\n:END", {"A", "", "B"}},
        {"nothing after the end", "A\n:END\nB\n", {"A"}},
        {"no end mark", "A\r\nB", {"A", "B"}},
        {"empty", "", {}},
        {"the mark only as a whole line", "A:END\n :END\n:END", {"A:END", " :END"}},
    };
    for (const auto& C : Cases) {
        L Got;
        // StaffLines yields string_views, and each one is copied into a std::string so the whole
        // list can be compared at once.
        for (std::string_view Line : StaffLines(C.Text)) Got.emplace_back(Line);
        EXPECT_EQ(Got, C.Lines) << C.Name;
    }
}

} // namespace
