#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/run_output.h"
#include "model/graf_model.h"
#include "model/graph_history.h"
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

// The same on a model of its own that holds graph as a graph file holds it,
// and nothing else: what grafwalk-cli runs on, and what every replay that a
// front end makes is made from, so that they are one and the same run.
// lengths: whether the picture shows the arcs' lengths.
RunEnd RunOnGraph(const GraphTables& graph, const RunInputs& inputs, bool lengths,
                  const std::vector<std::unique_ptr<RunOutput>>& outputs);

}  // namespace grafwalk::cli
