#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/picture_deltas.h"
#include "cli/replay_page.h"
#include "model/tick_record.h"

namespace grafwalk::cli {

// Gathers a run's pictures for --gif and --html, and writes both at the end.
class ReplayOutput {
 public:
  explicit ReplayOutput(const Options& options) : Choice(options) {}

  bool Wanted() const { return !Choice.GifFile.empty() || !Choice.HtmlFile.empty(); }

  // The picture before the first tick, then the picture after every tick.
  void AddPicture(const TBitmap& picture);

  // Returns the first failure, if any.
  [[nodiscard]] std::optional<std::string> Write(const ReplayRun& run,
                                                 const std::vector<TickRecord>& ticks,
                                                 const ReplayResult& result) const;

 private:
  const Options& Choice;
  PictureDeltas Pictures;
  std::optional<std::string> Failure;
};

}  // namespace grafwalk::cli
