#pragma once

// Copies the key table into FlagBoard; Full also polls numpad 0, 1, 3, 5, 7, 9, X and C.
void PollKeys(bool Full);
