#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/run_outputs.h"
#include "model/graf_model.h"
#include "search/run_setup.h"

namespace grafwalk::cli {

struct RunEnd {
  SetupResult Setup = SetupResult::Started;  // anything else: nothing ran or was written
  std::optional<std::string> Failure;        // the output that failed, if one did
};

// Starts a run of inputs on model and ticks it to its end, back to back,
// feeding every output from this one loop: the run's result is gathered once,
// and the picture is drawn only when an output needs it.
RunEnd RunAndShow(GrafModel& model, const RunInputs& inputs,
                  const std::vector<std::unique_ptr<RunOutput>>& outputs);

}  // namespace grafwalk::cli
