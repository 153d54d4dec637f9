// The cost of one timer tick of the largest run a 20-arc graph allows, set
// against the floor of filling one picture-sized bitmap and against the 5 ms
// that the timer leaves between ticks.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "model/graf_model.h"
#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"

namespace {

using namespace grafwalk;

// bench/dense.ini: seven vertices on a circle, joined by 20 of the 21
// possible arcs (all but 5-6), so that a depth-first path search from 1 to 7
// tries the most paths. The window's benchmark runs the same file.
void LoadDense(GrafModel& model) {
  if (model.LoadFile(GRAFWALK_DENSE_INI).Status != LoadStatus::Read) {
    throw std::runtime_error("cannot read " GRAFWALK_DENSE_INI);
  }
}

RunInputs DepthPath() {
  RunInputs inputs;
  inputs.StartText = "1";
  inputs.EndText = "7";
  inputs.Criterion = PathCriterion::ByArcLength;
  return inputs;
}

int CountTicks() {
  GrafModel model;
  LoadDense(model);
  model.Start(DepthPath());
  int ticks = 0;
  while (model.Running()) {
    model.Tick();
    ++ticks;
  }
  return ticks;
}

// Starts the run on model and ticks it halfway, without pictures.
void ToMidRun(GrafModel& model, int half) {
  model.Start(DepthPath());
  for (int i = 0; i < half; ++i) {
    model.Tick();
  }
}

void BM_FillFloor(benchmark::State& bench) {
  for (auto _ : bench) {
    TBitmap bitmap(kPictureWidth, kPictureHeight, clWhite);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}
BENCHMARK(BM_FillFloor);

void BM_Picture(benchmark::State& bench) {
  GrafModel model;
  LoadDense(model);
  ToMidRun(model, CountTicks() / 2);
  // The whole picture from nothing, as the first picture and every replay
  // frame of grafwalk-cli are drawn; a tick draws only what it changed.
  const TImageList glyphs = MakeNumberGlyphs();
  TBitmap picture(kPictureWidth, kPictureHeight);
  for (auto _ : bench) {
    DrawGraf(model.Graph(), model.Search(), glyphs, picture);
    benchmark::DoNotOptimize(picture.Bits());
  }
}
BENCHMARK(BM_Picture);

void BM_Tick(benchmark::State& bench) {
  const int half = CountTicks() / 2;
  GrafModel model;
  LoadDense(model);
  for (auto _ : bench) {
    bench.PauseTiming();
    ToMidRun(model, half);
    // The picture as it stood before the tick, which then draws what it changed.
    model.Redraw();
    bench.ResumeTiming();
    benchmark::DoNotOptimize(model.Tick().Number);
    benchmark::DoNotOptimize(model.Redraw().Bits());
  }
}
BENCHMARK(BM_Tick);

// Every tick with its picture, and the finishing tick's second one, as the
// window draws them.
void BM_WholeRun(benchmark::State& bench) {
  GrafModel model;
  LoadDense(model);
  int ticks = 0;
  for (auto _ : bench) {
    model.Start(DepthPath());
    ticks = 0;
    while (model.Running()) {
      if (model.Tick().Finished) {
        benchmark::DoNotOptimize(model.Redraw().Bits());
      }
      benchmark::DoNotOptimize(model.Redraw().Bits());
      ++ticks;
    }
  }
  bench.counters["ticks"] = ticks;
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
