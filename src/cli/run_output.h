#pragma once

#include <optional>
#include <string>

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

// What one option writes or prints of a run, or what a replay keeps of it.
// The tick loop feeds every output from the same run: Begin once the run has
// started, AfterTick after each tick, Finish after the last one. A failure
// ("cannot write PATH: REASON") stops the run's outputs there.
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

}  // namespace grafwalk::cli
