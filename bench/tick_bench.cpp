// The cost of the picture and of the timer ticks of the largest run a 20-arc
// graph allows, each set against a warm memset of one picture-sized bitmap:
// the same bitmap every time, already in the cache, which is the floor of
// anything that touches every pixel. After the table it prints the two ratios
// that carry over between machines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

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

std::size_t PictureBytes(const TBitmap& bitmap) {
  return static_cast<std::size_t>(bitmap.BytesPerLine()) *
         static_cast<std::size_t>(bitmap.Height());
}

// The reference: memset over the same bitmap again and again.
void BM_WarmMemset(benchmark::State& bench) {
  TBitmap bitmap(kPictureWidth, kPictureHeight);
  for (auto _ : bench) {
    std::memset(bitmap.Row(0), 0xFF, PictureBytes(bitmap));
    benchmark::DoNotOptimize(bitmap.Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WarmMemset);

// The bitmap's own fill, white, over the same bitmap: what the picture's
// background costs.
void BM_WarmFill(benchmark::State& bench) {
  TBitmap bitmap(kPictureWidth, kPictureHeight);
  for (auto _ : bench) {
    bitmap.Fill(clWhite);
    benchmark::DoNotOptimize(bitmap.Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WarmFill);

// The whole picture halfway through the run, every pixel drawn from nothing
// into the same bitmap from the looks of its arcs and vertices, as the model
// draws its first picture and any picture whose every part changed.
void BM_Picture(benchmark::State& bench) {
  GrafModel model;
  LoadDense(model);
  ToMidRun(model, CountTicks() / 2);
  const PictureLooks looks = LooksOf(model.Graph(), model.Search());
  const TImageList glyphs = MakeNumberGlyphs();
  TBitmap picture(kPictureWidth, kPictureHeight);
  for (auto _ : bench) {
    DrawGraf(looks, glyphs, picture, {0, 0, kPictureWidth, kPictureHeight});
    benchmark::DoNotOptimize(picture.Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Picture);

// The same picture with its looks worked out from the graph and the whole
// search tree, as DrawGraf does for a caller that keeps nothing.
void BM_PictureFromTheTree(benchmark::State& bench) {
  GrafModel model;
  LoadDense(model);
  ToMidRun(model, CountTicks() / 2);
  const TImageList glyphs = MakeNumberGlyphs();
  TBitmap picture(kPictureWidth, kPictureHeight);
  for (auto _ : bench) {
    DrawGraf(model.Graph(), model.Search(), glyphs, picture);
    benchmark::DoNotOptimize(picture.Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PictureFromTheTree);

// The tick halfway through: one step and the picture drawn again where it
// changed.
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
// Each timed tick costs a few microseconds against a millisecond of untimed
// set-up, so the iterations are fixed rather than left to the library's
// reckoning by timed time, which would run for minutes.
BENCHMARK(BM_Tick)->Iterations(2000);

// Every tick with its picture, and the finishing tick's second one, as the
// window draws them; the start of the run is counted in.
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

// "Длины дуг" after the densest run: every tick of its history drawn again
// with the other labels, and the picture's change shown.
void BM_LengthsAfterTheRun(benchmark::State& bench) {
  GrafModel model;
  LoadDense(model);
  model.Start(DepthPath());
  while (model.Running()) {
    model.Tick();
  }
  model.Redraw();
  for (auto _ : bench) {
    model.SetShowLengths(!model.ShowLengths());
    benchmark::DoNotOptimize(model.Redraw().Bits());
  }
  bench.counters["ticks"] = model.HistoryLength();
}
BENCHMARK(BM_LengthsAfterTheRun)->Unit(benchmark::kMillisecond);

// The console's table, and beside it the seconds per iteration of every
// repetition, by benchmark, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.error_occurred || run.iterations == 0) {
        continue;
      }
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Iteration) {
        Repetitions[name].push_back(seconds);
      } else if (run.aggregate_name == "median") {
        Medians[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
  }

  // The median of the repetitions, or the reported median when only the
  // aggregates came through; negative when the benchmark did not run.
  double Median(const std::string& name) const {
    if (const auto found = Repetitions.find(name); found != Repetitions.end()) {
      std::vector<double> values = found->second;
      std::sort(values.begin(), values.end());
      const std::size_t n = values.size();
      return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    if (const auto found = Medians.find(name); found != Medians.end()) {
      return found->second;
    }
    return -1;
  }

 private:
  std::map<std::string, std::vector<double>> Repetitions;
  std::map<std::string, double> Medians;
};

void PrintRatio(const char* figure, double value, double reference, const char* goal) {
  if (value < 0 || reference <= 0) {
    return;
  }
  std::printf("%-62s %6.2f  (%.2f us against %.2f us; goal %s)\n", figure, value / reference,
              value * 1e6, reference * 1e6, goal);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double memset = reporter.Median("BM_WarmMemset");
  const double run = reporter.Median("BM_WholeRun");
  std::printf("\nAgainst a warm memset of the %d x %d bitmap (medians):\n", kPictureWidth,
              kPictureHeight);
  PrintRatio("the whole picture from nothing", reporter.Median("BM_Picture"), memset, "<= 3");
  PrintRatio("the core tick, mean over the densest run (456 ticks)",
             run < 0 ? run : run / CountTicks(), memset, "<= 0.5");
  PrintRatio("the bitmap's white fill", reporter.Median("BM_WarmFill"), memset, "1");
  PrintRatio("the whole picture with its looks from the whole tree",
             reporter.Median("BM_PictureFromTheTree"), memset, "");
  PrintRatio("the tick halfway through", reporter.Median("BM_Tick"), memset, "");
  return 0;
}
