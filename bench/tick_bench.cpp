// The cost of one timer tick of the largest run a 20-arc graph allows, set
// against the floor of filling one picture-sized bitmap and against the 5 ms
// that the timer leaves between ticks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "search/depth_step.h"
#include "search/headless_boundary.h"
#include "search/run_driver.h"
#include "search/run_setup.h"

namespace {

using namespace grafwalk;

// Seven vertices on a circle, joined by 20 of the 21 possible arcs (all but
// 5-6), so that a depth-first path search from 1 to 7 tries the most paths.
GraphStore Dense() {
  GraphStore store;
  for (int n = 1; n <= 7; ++n) {
    const double angle = 2 * 3.14159265358979 * (n - 1) / 7;
    store.Top[n] = {static_cast<std::int32_t>(216 + 140 * std::cos(angle)),
                    static_cast<std::int32_t>(168 + 140 * std::sin(angle))};
  }
  int slot = 1;
  for (int a = 1; a <= 7; ++a) {
    for (int b = a + 1; b <= 7; ++b) {
      if (!(a == 5 && b == 6)) {
        store.Arc[slot++] = {a, b};
      }
    }
  }
  return store;
}

// Draws every picture the run asks for, as the window would.
class NoWindow : public HeadlessBoundary {
 public:
  void GrafRefresh() override {
    if (Store != nullptr) {
      benchmark::DoNotOptimize(DrawGraf(*Store, *State, *Glyphs).Bits());
    }
  }

  const GraphStore* Store = nullptr;
  const SearchState* State = nullptr;
  const TImageList* Glyphs = nullptr;
};

RunInputs DepthPath() {
  RunInputs inputs;
  inputs.StartText = "1";
  inputs.EndText = "7";
  inputs.ByArcLength = true;
  return inputs;
}

int CountSteps(const GraphStore& store) {
  SearchState state;
  NoWindow host;
  StartRun(state, store, DepthPath(), host);
  int steps = 0;
  while (state.RunState != TRunState::rsDone) {
    DepthStep(state, store);
    ++steps;
  }
  return steps;
}

std::unique_ptr<TGraf> CopyTree(const TGraf& node, TGraf* parent, const TGraf* mark,
                                TGraf*& markCopy) {
  auto copy = std::make_unique<TGraf>();
  copy->Parent = parent;
  copy->ArcLen = node.ArcLen;
  copy->Depth = node.Depth;
  copy->TopNo = node.TopNo;
  copy->Near = node.Near;
  if (&node == mark) {
    markCopy = copy.get();
  }
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (node.Child[v]) {
      copy->Child[v] = CopyTree(*node.Child[v], copy.get(), mark, markCopy);
    }
  }
  return copy;
}

void CopyState(const SearchState& from, SearchState& to) {
  to.RunState = from.RunState;
  to.ByArcLength = from.ByArcLength;
  to.StartTop = from.StartTop;
  to.EndTop = from.EndTop;
  to.Level = from.Level;
  to.Visited = from.Visited;
  to.BestPath = from.BestPath;
  to.BestCount = from.BestCount;
  to.BestLength = from.BestLength;
  TGraf* current = nullptr;
  to.Root = CopyTree(*from.Root, nullptr, from.Current, current);
  to.Current = current;
}

// The run halfway through its steps.
SearchState MidRun(const GraphStore& store) {
  const int half = CountSteps(store) / 2;
  SearchState state;
  NoWindow host;
  StartRun(state, store, DepthPath(), host);
  for (int i = 0; i < half; ++i) {
    DepthStep(state, store);
  }
  return state;
}

void BM_FillFloor(benchmark::State& bench) {
  for (auto _ : bench) {
    TBitmap bitmap(kPictureWidth, kPictureHeight, clWhite);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}
BENCHMARK(BM_FillFloor);

void BM_Picture(benchmark::State& bench) {
  const GraphStore store = Dense();
  const SearchState state = MidRun(store);
  const TImageList glyphs = MakeNumberGlyphs();
  for (auto _ : bench) {
    benchmark::DoNotOptimize(DrawGraf(store, state, glyphs).Bits());
  }
}
BENCHMARK(BM_Picture);

void BM_Tick(benchmark::State& bench) {
  const GraphStore store = Dense();
  const SearchState middle = MidRun(store);
  const TImageList glyphs = MakeNumberGlyphs();
  SearchState state;
  for (auto _ : bench) {
    bench.PauseTiming();
    CopyState(middle, state);
    bench.ResumeTiming();
    DepthStep(state, store);
    benchmark::DoNotOptimize(DrawGraf(store, state, glyphs).Bits());
  }
}
BENCHMARK(BM_Tick);

void BM_WholeRun(benchmark::State& bench) {
  const GraphStore store = Dense();
  const TImageList glyphs = MakeNumberGlyphs();
  int ticks = 0;
  for (auto _ : bench) {
    SearchState state;
    NoWindow host;
    host.Store = &store;
    host.State = &state;
    host.Glyphs = &glyphs;
    StartRun(state, store, DepthPath(), host);
    ticks = 0;
    while (host.TimerRunning()) {
      RunTick(state, store, host);
      ++ticks;
    }
  }
  bench.counters["ticks"] = ticks;
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
