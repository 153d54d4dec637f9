#include "cli/tick_loop.h"

#include <algorithm>

#include "graph/graph_file.h"
#include "platform/ini_file.h"

namespace grafwalk::cli {

RunEnd RunAndShow(GrafModel& model, const RunInputs& inputs,
                  const std::vector<std::unique_ptr<RunOutput>>& outputs) {
  const auto any = [&](bool (RunOutput::*needs)() const) {
    return std::any_of(outputs.begin(), outputs.end(), [&](const std::unique_ptr<RunOutput>& output) {
      return (*output.*needs)();
    });
  };
  const bool deltas = any(&RunOutput::NeedsDeltas);
  const bool everyPicture = deltas || any(&RunOutput::NeedsEveryPicture);

  RunEnd end;
  PictureDeltas pictures;
  // The replays begin with the graph as drawn, before the run marks anything.
  if (deltas) {
    if ((end.Failure = pictures.Add(model.Redraw()))) {
      return end;
    }
  }
  end.Setup = model.Start(inputs);
  if (end.Setup != SetupResult::Started) {
    return end;
  }
  RunResult result;
  result.Inputs = inputs;
  result.StartTop = model.Search().StartTop;
  result.EndTop = model.Search().EndTop;
  result.Order.push_back(result.StartTop);
  result.AtStart = model.ShownFacts().value_or(RunFacts{});
  for (const std::unique_ptr<RunOutput>& output : outputs) {
    if ((end.Failure = output->Begin())) {
      return end;
    }
  }
  // A run of 20 vertices and 20 arcs is bounded; the cap only guards the loop.
  constexpr std::size_t kTickCap = 1 << 22;
  while (model.Running() && result.Ticks.size() < kTickCap) {
    TickRecord record = model.Tick();
    const TBitmap* picture = everyPicture ? &model.Redraw() : nullptr;
    if (deltas) {
      // The model's redraw box is larger than the tight box of changed
      // pixels that a replay keeps; it only narrows the comparison.
      if ((end.Failure = pictures.Add(*picture, model.LastChange()))) {
        return end;
      }
    }
    for (const std::unique_ptr<RunOutput>& output : outputs) {
      if ((end.Failure = output->AfterTick(record, picture))) {
        return end;
      }
    }
    const RunFacts* facts = model.NewestFacts();
    result.Add(std::move(record), facts != nullptr ? *facts : RunFacts{});
  }
  if (result.Ticks.empty() || !result.Ticks.back().Finished) {
    result.Tree = TreeArcs(model.Search());
  }
  const RunPictures shown{any(&RunOutput::NeedsLastPicture) ? &model.Redraw() : nullptr, pictures};
  for (const std::unique_ptr<RunOutput>& output : outputs) {
    if ((end.Failure = output->Finish(result, shown))) {
      return end;
    }
  }
  return end;
}

RunEnd RunOnGraph(const GraphTables& graph, const RunInputs& inputs, bool lengths,
                  const std::vector<std::unique_ptr<RunOutput>>& outputs) {
  // Through a file's text, so that the model holds just what it would read
  // from a file holding the graph.
  GraphStore store;
  PutTables(store, graph);
  TIniFile file = TIniFile::FromText("");
  WriteGraph(store, file);
  GrafModel model;
  model.LoadText(file.Text());
  model.SetShowLengths(lengths);
  return RunAndShow(model, inputs, outputs);
}

}  // namespace grafwalk::cli
