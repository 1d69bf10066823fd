#pragma once
#include <vector>

#include "tools/content/contact_sheet.h"

// The screens before the first stage, 640 x 480 each: Welcome, then the rules of play
// in Rules1 (moving, holes, key and exit) and Rules2 (matches, bombs and chains, the
// menu's ways back).
std::vector<TNamedPicture> RulesPictures();
