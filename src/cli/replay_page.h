#pragma once

#include <string>

#include "cli/picture_deltas.h"
#include "cli/run_result.h"

namespace grafwalk::cli {

// The one JSON object that the page's script reads: what was run, every
// tick, the lines the model shows beside the picture at every tick, the
// pictures and the result. pictures.Deltas() holds the picture
// before the first tick and then one picture per tick of the run.
std::string ReplayData(const RunResult& run, const PictureDeltas& pictures);

// The whole page: replay.html with its style, its script and the data put in.
std::string ReplayPage(const RunResult& run, const PictureDeltas& pictures);

}  // namespace grafwalk::cli
