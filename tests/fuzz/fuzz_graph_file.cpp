// Any bytes as a graph file: the load, a save and a second load must agree,
// and the picture and a run on whatever was loaded must stay within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "graph/graph_file.h"
#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "platform/ini_file.h"
#include "search/headless_boundary.h"
#include "search/run_driver.h"
#include "search/run_setup.h"

using namespace grafwalk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TIniFile ini = TIniFile::FromText(text);
  GraphStore store;
  LoadGraph(store, ini);

  WriteGraph(store, ini);
  TIniFile again = TIniFile::FromText(ini.Text());
  GraphStore reloaded;
  LoadGraph(reloaded, again);
  if (reloaded.Top != store.Top || reloaded.Arc != store.Arc) {
    std::abort();
  }

  static const TImageList glyphs = MakeNumberGlyphs();
  SearchState state;
  DrawGraf(store, state, glyphs);

  // One run of the kind the first byte picks, from the first two vertices.
  RunInputs inputs;
  inputs.Traversal = size > 0 && (data[0] & 1) != 0;
  inputs.DepthFirst = size > 0 && (data[0] & 2) != 0;
  inputs.ByArcLength = size > 0 && (data[0] & 4) != 0;
  int first = 0;
  int second = 0;
  for (int n = 1; n <= kMaxSlot; ++n) {
    if (!IsVertexOccupied(store, n)) {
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
  HeadlessBoundary host;
  if (StartRun(state, store, inputs, host) == SetupResult::Started) {
    for (int tick = 0; host.TimerRunning() && tick < 200000; ++tick) {
      RunTick(state, store, host);
    }
    if (host.TimerRunning()) {
      std::abort();  // every run of 20 vertices and 20 arcs ends
    }
    DrawGraf(store, state, glyphs);
  }
  return 0;
}
