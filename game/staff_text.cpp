/*
 * Splits the text into views that point into Text itself, so they stay valid only while Text's
 * storage does.
 */
#include "game/staff_text.h"

#include <algorithm>

std::vector<std::string_view> StaffLines(std::string_view Text) {
    std::vector<std::string_view> Lines;
    size_t At = 0;
    while (At < Text.size()) {
        const size_t End = std::min(Text.find_first_of("\r\n", At), Text.size());
        const std::string_view Line = Text.substr(At, End - At);
        if (Line == ":END") break;
        Lines.push_back(Line);
        At = End;
        // A CR followed by an LF is taken together as one line end.
        if (At < Text.size() && Text[At] == '\r') ++At;
        if (At < Text.size() && Text[At] == '\n') ++At;
    }
    return Lines;
}
