#pragma once
#include <vector>

#include "stage/core/stage_map.h"
#include "tools/content/contact_sheet.h"
#include "tools/safpack/saf_writer.h"

// The pictures of the screens outside a stage: splash (logo, MARLEK), title with its
// buttons (MVTEST), high scores (hiscore, hsdeco), staff roll (STAFF), stage select
// (STAGER and a thumbnail MMAPnnn of every stage), in-game menu (GameMENU, ONOFF).
// Stages are the maps 0..N; PlayPictures are the play pictures the thumbnails are drawn from.
std::vector<TNamedPicture> ShellPictures(const std::vector<TStageMap>& Stages,
                                         const std::vector<TNamedPicture>& PlayPictures);

// The staff roll's text STAFFTXT: lines ending in CR LF, headings marked with "@", ":END" last.
TSafSource StaffText();
