#pragma once

// Registers the program's own resources: the cursors, the WAVE sounds CLICK, CANCEL
// and NONOWAV, and the bitmap fonts MANW9E and MANG9E (type RKBMP).
void RegisterGameResources();
