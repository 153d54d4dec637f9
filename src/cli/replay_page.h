#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/picture_deltas.h"
#include "model/tick_record.h"
#include "search/run_setup.h"

namespace grafwalk::cli {

// What was run, for the page's title.
struct ReplayRun {
  RunInputs Inputs;
  int StartTop = 0;
  int EndTop = 0;  // 0 in a traversal
};

// What the last tick shows: the values that --json prints.
struct ReplayResult {
  std::vector<int> Order;
  std::vector<int> Path;
  int Length = 0;
  int Count = 0;
};

// The one JSON object that the page's script reads. pictures.Deltas() holds
// the picture before the first tick and then one picture per tick record.
std::string ReplayData(const ReplayRun& run, const PictureDeltas& pictures,
                       const std::vector<TickRecord>& ticks, const ReplayResult& result);

// The whole page: replay.html with its style, its script and the data put in.
std::string ReplayPage(const ReplayRun& run, const PictureDeltas& pictures,
                       const std::vector<TickRecord>& ticks, const ReplayResult& result);

// Writes text to a file as it is; returns the failure, if any.
[[nodiscard]] std::optional<std::string> WriteTextFile(const std::string& text,
                                                       const std::string& path);

}  // namespace grafwalk::cli
