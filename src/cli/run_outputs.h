#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/run_output.h"
#include "platform/bitmap.h"

namespace grafwalk::cli {

// --png FILE: the picture after the run; also what --picture-only draws.
class PngOutput : public RunOutput {
 public:
  explicit PngOutput(std::string path) : Path(std::move(path)) {}
  bool NeedsLastPicture() const override { return true; }
  [[nodiscard]] std::optional<std::string> Write(const TBitmap& picture) const;
  [[nodiscard]] std::optional<std::string> Finish(const RunResult& result,
                                                  const RunPictures& pictures) override;

 private:
  std::string Path;
};

// The outputs that options ask for, in the order they finish: the files,
// then what goes to out, so that a failed write prints no result.
std::vector<std::unique_ptr<RunOutput>> MakeOutputs(const Options& options, std::ostream& out);

// "DIR/0007.png", as --frames names the picture after tick 7.
std::string FrameName(const std::string& dir, int tick);

// Why an output that options name would write over the graph file (the same
// file, by any of its names); nullopt when none would.
std::optional<std::string> GraphFileClash(const Options& options);

}  // namespace grafwalk::cli
