/*
 * Builds the full path of a music track's file under ExeDir.
 */
#include "base/music_names.h"
#include "base/startup.h"

namespace {
// Slot 0 is never read, so a track value indexes the table directly.
const char* const MusicFiles[6] = {
    "",
    "VOREL061(TITLE).ogg",
    "VOREL053(OPENING).ogg",
    "VOREL009(PLAYING).ogg",
    "VOREL023(Rule).ogg",
    "VOREL528(ENDING).ogg",
};
}

std::string MusicFileName(int32_t Track) {
    if (Track < mtTitle || Track > mtEnding) return {};
    return ExeDir + MusicFiles[Track];
}
