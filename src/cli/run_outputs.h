#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/picture_deltas.h"
#include "cli/run_result.h"
#include "model/tick_record.h"
#include "platform/bitmap.h"

namespace grafwalk::cli {

// What the tick loop keeps of the pictures for the outputs at the finish.
struct RunPictures {
  const TBitmap* Last = nullptr;  // after the finishing tick; null unless asked for
  const PictureDeltas& Deltas;    // empty unless asked for
};

// What one option writes or prints of a run. The tick loop feeds every
// output from the same run: Begin once the run has started, AfterTick after
// each tick, Finish after the last one. A failure ("cannot write PATH:
// REASON") stops the run's outputs there.
class RunOutput {
 public:
  virtual ~RunOutput() = default;

  // Whether AfterTick needs the picture after every tick.
  virtual bool NeedsEveryPicture() const { return false; }
  // Whether Finish reads the picture after the finish, or the deltas.
  virtual bool NeedsLastPicture() const { return false; }
  virtual bool NeedsDeltas() const { return false; }

  [[nodiscard]] virtual std::optional<std::string> Begin() { return std::nullopt; }
  // picture is null unless NeedsEveryPicture.
  [[nodiscard]] virtual std::optional<std::string> AfterTick(const TickRecord& record,
                                                             const TBitmap* picture);
  [[nodiscard]] virtual std::optional<std::string> Finish(const RunResult& result,
                                                          const RunPictures& pictures);
};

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
