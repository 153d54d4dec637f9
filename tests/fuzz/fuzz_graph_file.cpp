// Any bytes as a graph file: the load, a save and a second load must agree,
// the picture and a run on whatever was loaded must stay within bounds, and
// the picture, redrawn where it changed, must be the whole one: after the
// early ticks and the last one, after the click that clears the marks, after
// a second run straight over the first one's marks and after "Очистить".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "graph/graph_file.h"
#include "model/graf_model.h"
#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "platform/ini_file.h"

using namespace grafwalk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GrafModel model;
  model.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
  TIniFile saved = TIniFile::FromText(model.SaveText());
  GraphStore reloaded;
  LoadGraph(reloaded, saved);
  if (reloaded.Top != model.Graph().Top || reloaded.Arc != model.Graph().Arc) {
    std::abort();
  }
  model.Redraw();

  // One run of the kind the first byte picks, from the first two vertices.
  const std::uint8_t kind = size > 0 ? data[0] : 0;
  RunInputs inputs;
  inputs.Task = (kind & 1) != 0 ? RunTask::Traversal : RunTask::PathSearch;
  inputs.Order = (kind & 2) != 0 ? RunOrder::DepthFirst : RunOrder::BreadthFirst;
  inputs.Criterion = (kind & 4) != 0 ? PathCriterion::ByArcLength : PathCriterion::ByVertexCount;
  int first = 0;
  int second = 0;
  for (int n = 1; n <= kMaxSlot; ++n) {
    if (!IsVertexOccupied(model.Graph(), n)) {
      continue;
    }
    if (first == 0) {
      first = n;
    } else if (second == 0) {
      second = n;
    }
  }
  inputs.StartText = std::to_string(first);
  inputs.EndText = std::to_string(second);
  static const TImageList glyphs = MakeNumberGlyphs();
  const auto checkPicture = [&] {
    if (!(model.Redraw() == DrawGraf(model.Graph(), model.Search(), glyphs))) {
      std::abort();
    }
  };
  // Every tick is checked while they are few; a long run only at its end.
  constexpr int kCheckedTicks = 48;
  const auto run = [&] {
    for (int tick = 1; model.Running() && tick < 200000; ++tick) {
      const TickRecord record = model.Tick();
      // Ticks are numbered from 1, and only the last one finishes.
      if (record.Number != tick || record.Finished == model.Running()) {
        std::abort();
      }
      if (tick <= kCheckedTicks || record.Finished) {
        checkPicture();
      }
    }
    if (model.Running()) {
      std::abort();  // every run of 20 vertices and 20 arcs ends
    }
  };
  if (model.Start(inputs) == SetupResult::Started) {
    run();
    // The second run goes from the second vertex, over the first one's marks.
    inputs.StartText.swap(inputs.EndText);
    inputs.Order =
        inputs.Order == RunOrder::DepthFirst ? RunOrder::BreadthFirst : RunOrder::DepthFirst;
    if ((kind & 8) != 0 && model.Start(inputs) == SetupResult::Started) {
      run();
    }
    struct NoQuestions : EditBoundary {
      void GrafRefresh() override {}
      bool AskYesNo(const std::string&, const std::string&) override { return false; }
    } boundary;
    model.MouseDown(TMouseButton::mbLeft, 1, 1, PointerPlace::OverPicture, boundary);
    model.MouseUp(TMouseButton::mbLeft, 1, 1, PointerPlace::OverPicture, boundary);
    checkPicture();
  }
  model.Clear();
  checkPicture();
  return 0;
}
