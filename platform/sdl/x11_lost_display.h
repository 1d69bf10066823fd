#pragma once

// A display that goes away under the program (the X server ended, the connection
// dropped) ends it at once through EndAtOnce, with its last save: Xlib would call
// exit() from inside whatever call noticed it, with the other threads running on.
void EndOnLostDisplay();
