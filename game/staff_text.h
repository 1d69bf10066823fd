#pragma once
#include <string_view>
#include <vector>

// The lines of the staff-roll text up to the line ":END" (or to its end): CR LF,
// LF and CR each end a line.
std::vector<std::string_view> StaffLines(std::string_view Text);
