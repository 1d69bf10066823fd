#pragma once

// Whether the editor has a display to open: one named in DISPLAY or
// WAYLAND_DISPLAY, or a platform the user chose in QT_QPA_PLATFORM. Says on
// stderr when it has none.
bool DisplayNamed();

// Until DisplayOpened, Qt failing to open the window system ends the editor with
// a line on stderr and status 1 instead of an abort.
void CatchDisplayFailure();
void DisplayOpened();
