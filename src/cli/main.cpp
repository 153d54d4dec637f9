#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/png_file.h"
#include "cli/replay_output.h"
#include "cli/run_report.h"
#include "model/graf_model.h"

namespace {

using namespace grafwalk;

std::string FrameName(const std::string& dir, int tick) {
  std::string number = std::to_string(tick);
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
  return (std::filesystem::path(dir) / (number + ".png")).string();
}

int Run(const cli::Options& options) {
  GrafModel model;
  // Never writing, grafwalk-cli has no first start: a graph it cannot read
  // is an error, not an empty graph to run on.
  if (const LoadResult load = model.LoadFile(options.GraphFile); load.Status != LoadStatus::Read) {
    std::cerr << "grafwalk-cli: cannot read " << options.GraphFile << ": " << load.Reason << "\n";
    return 1;
  }

  if (options.PictureOnly) {
    if (!cli::WritePng(model.Redraw(), options.PngFile)) {
      std::cerr << "grafwalk-cli: cannot write " << options.PngFile << "\n";
      return 1;
    }
    return 0;
  }

  if (!options.FramesDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.FramesDir, ec);
  }
  // The replays begin with the graph as drawn, before the run marks anything.
  cli::ReplayOutput replay(options);
  if (replay.Wanted()) {
    replay.AddPicture(model.Redraw());
  }
  const SetupResult setup = model.Start(options.Inputs);
  if (setup != SetupResult::Started) {
    std::cerr << SetupMessage(setup) << "\n";
    return 3;
  }
  bool framesFailed = false;
  const cli::RunReport report = cli::RunToEnd(model, [&](const TickRecord& record) {
    if (options.FramesDir.empty() && !replay.Wanted()) {
      return;
    }
    const TBitmap& picture = model.Redraw();
    if (!options.FramesDir.empty() && !framesFailed &&
        !cli::WritePng(picture, FrameName(options.FramesDir, record.Number))) {
      framesFailed = true;
    }
    replay.AddPicture(picture);
  });
  if (framesFailed) {
    std::cerr << "grafwalk-cli: cannot write the frames into " << options.FramesDir << "\n";
    return 1;
  }
  if (!options.PngFile.empty() && !cli::WritePng(model.Redraw(), options.PngFile)) {
    std::cerr << "grafwalk-cli: cannot write " << options.PngFile << "\n";
    return 1;
  }
  if (replay.Wanted()) {
    const cli::ReplayRun run{options.Inputs, model.Search().StartTop, model.Search().EndTop};
    const cli::ReplayResult result{{report.Order.begin(), report.Order.end()},
                                   {report.Best.Vertices.begin(), report.Best.Vertices.end()},
                                   report.Best.Length, report.Best.Count};
    if (const auto failure = replay.Write(run, report.Ticks, result)) {
      std::cerr << "grafwalk-cli: " << *failure << "\n";
      return 1;
    }
  }
  if (options.Trace) {
    for (const TickRecord& record : report.Ticks) {
      std::cout << cli::TraceLine(record) << "\n";
    }
  }
  const bool pathSearch = options.Inputs.Task == RunTask::PathSearch;
  std::cout << (options.Json ? cli::ReportJson(report, pathSearch)
                             : cli::ReportText(report, pathSearch));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const cli::ParseResult parsed = cli::ParseOptions(arguments);
  switch (parsed.Status) {
    case cli::ParseStatus::Help:
      std::cout << cli::kUsage;
      return 0;
    case cli::ParseStatus::Version:
      std::cout << "grafwalk-cli " << GRAFWALK_VERSION << "\n";
      return 0;
    case cli::ParseStatus::Error:
      std::cerr << "grafwalk-cli: " << parsed.Error << "\n\n" << cli::kUsage;
      return 2;
    case cli::ParseStatus::Run:
      break;
  }
  try {
    return Run(parsed.Parsed);
  } catch (const std::exception& error) {
    std::cerr << "grafwalk-cli: " << error.what() << "\n";
    return 1;
  }
}
