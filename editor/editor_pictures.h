#pragma once

// Registers the chip sheets PB and CHIP and the difficulty words LEVELWORDS as
// BITMAP resources (generated at build time from the game's board parts).
void RegisterEditorPictures();
