#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/headless_run.h"
#include "cli/png_file.h"
#include "cli/replay_output.h"
#include "graph/graph_file.h"
#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"

namespace {

using namespace grafwalk;

std::string Joined(const std::vector<int>& values, bool json) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += (i == 0 ? "" : json ? "," : " ") + std::to_string(values[i]);
  }
  return text;
}

std::vector<int> BestPathOf(const SearchState& state) {
  std::vector<int> path;
  for (int k = 0; k < state.BestCount && k < kMaxSlot; ++k) {
    path.push_back(state.BestPath[k]);
  }
  return path;
}

void PrintReport(const cli::Options& options, const cli::RunReport& report,
                 const SearchState& state) {
  const bool pathSearch = !options.Inputs.Traversal;
  const std::vector<std::pair<int, int>> tree = cli::TreePairs(state);
  if (options.Json) {
    std::string treeText;
    for (std::size_t i = 0; i < tree.size(); ++i) {
      treeText += (i == 0 ? "[" : ",[") + std::to_string(tree[i].first) + "," +
                  std::to_string(tree[i].second) + "]";
    }
    std::cout << "{\"ticks\":" << report.Ticks << ",\"order\":[" << Joined(report.Order, true)
              << "],\"tree\":[" << treeText << "]";
    if (pathSearch) {
      std::cout << ",\"path\":[" << Joined(BestPathOf(state), true)
                << "],\"length\":" << state.BestLength << ",\"count\":" << state.BestCount;
    }
    std::cout << "}\n";
    return;
  }
  std::cout << "ticks: " << report.Ticks << "\n";
  std::cout << "order: " << Joined(report.Order, false) << "\n";
  std::cout << "tree:";
  for (const auto& [parent, child] : tree) {
    std::cout << " " << parent << "-" << child;
  }
  std::cout << "\n";
  if (pathSearch) {
    std::cout << "path:";
    for (int v : BestPathOf(state)) {
      std::cout << " " << v;
    }
    std::cout << "\nlength: " << state.BestLength << "\ncount: " << state.BestCount << "\n";
  }
}

std::string FrameName(const std::string& dir, int tick) {
  std::string number = std::to_string(tick);
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
  return (std::filesystem::path(dir) / (number + ".png")).string();
}

int Run(const cli::Options& options) {
  GraphStore store;
  LoadGraph(store, options.GraphFile);
  SearchState state;
  const TImageList glyphs = MakeNumberGlyphs();

  if (options.PictureOnly) {
    if (!cli::WritePng(DrawGraf(store, state, glyphs), options.PngFile)) {
      std::cerr << "grafwalk-cli: cannot write " << options.PngFile << "\n";
      return 1;
    }
    return 0;
  }

  if (!options.FramesDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.FramesDir, ec);
  }
  cli::ReplayOutput replay(options);
  if (replay.Wanted()) {
    replay.AddPicture(DrawGraf(store, state, glyphs));
  }
  bool framesFailed = false;
  const cli::RunReport report = cli::RunHeadless(state, store, options.Inputs, [&](int tick) {
    if (!options.FramesDir.empty() && !framesFailed &&
        !cli::WritePng(DrawGraf(store, state, glyphs), FrameName(options.FramesDir, tick))) {
      framesFailed = true;
    }
    if (replay.Wanted()) {
      replay.AddPicture(DrawGraf(store, state, glyphs));
    }
  });
  if (report.Setup != SetupResult::Started) {
    std::cerr << report.RefusalMessage << "\n";
    return 3;
  }
  if (framesFailed) {
    std::cerr << "grafwalk-cli: cannot write the frames into " << options.FramesDir << "\n";
    return 1;
  }
  if (!options.PngFile.empty() && !cli::WritePng(DrawGraf(store, state, glyphs), options.PngFile)) {
    std::cerr << "grafwalk-cli: cannot write " << options.PngFile << "\n";
    return 1;
  }
  if (replay.Wanted()) {
    const cli::ReplayRun run{options.Inputs, state.StartTop, state.EndTop};
    const cli::ReplayResult result{report.Order, BestPathOf(state), state.BestLength,
                                   state.BestCount};
    if (const auto failure = replay.Write(run, report.Records, result)) {
      std::cerr << "grafwalk-cli: " << *failure << "\n";
      return 1;
    }
  }
  if (options.Trace) {
    for (const std::string& line : report.TickLines) {
      std::cout << line << "\n";
    }
  }
  PrintReport(options, report, state);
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
