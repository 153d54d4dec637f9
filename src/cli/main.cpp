/*
 * Turns the command line into one run and an exit status: 0 for success, 1 for a failed read,
 * write or exception, 2 for wrong options, 3 for a refused set-up. main parses the arguments and
 * hands a real run to Run, which loads the graph and then either writes a single picture or plays
 * the run into its outputs.
 */
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/output_file.h"
#include "cli/run_outputs.h"
#include "cli/tick_loop.h"
#include "model/graf_model.h"

namespace {

using namespace grafwalk;

int Run(const cli::Options& options) {
  // Tested before the graph is read or an output is made, so that this refusal comes with nothing
  // written.
  if (const auto clash = cli::GraphFileClash(options)) {
    std::cerr << "grafwalk-cli: " << *clash << "\n\n" << cli::kUsage;
    return 2;
  }
  GrafModel model;
  model.SetShowLengths(options.Lengths);
  // Never writing, grafwalk-cli has no first start: a graph it cannot read
  // is an error, not an empty graph to run on.
  if (const LoadResult load = model.LoadFile(options.GraphFile); load.Status != LoadStatus::Read) {
    std::cerr << "grafwalk-cli: cannot read " << options.GraphFile << ": " << load.Reason << "\n";
    return 1;
  }

  // The picture shows the graph as loaded; no set-up or tick takes place.
  if (options.PictureOnly) {
    if (const auto failure = cli::PngOutput(options.PngFile).Write(model.Redraw())) {
      std::cerr << "grafwalk-cli: " << *failure << "\n";
      return 1;
    }
    return 0;
  }

  // What goes to standard output waits until every file is written.
  std::ostringstream printed;
  const cli::RunEnd end = cli::RunOnGraph(TablesOf(model.Graph()), options.Inputs,
                                          model.ShowLengths(), cli::MakeOutputs(options, printed));
  if (end.Setup != SetupResult::Started) {
    std::cerr << SetupMessage(end.Setup) << "\n";
    return 3;
  }
  // A run that failed prints nothing: the collected text goes out only when there is no failure so
  // far.
  std::optional<std::string> failure = end.Failure;
  if (!failure) {
    failure = cli::WriteStandardOutput(printed.str());
  }
  if (failure) {
    std::cerr << "grafwalk-cli: " << *failure << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const cli::ParseResult parsed = cli::ParseOptions(arguments);
  int status = 0;
  switch (parsed.Status) {
    case cli::ParseStatus::Help:
      std::cout << cli::kUsage;
      break;
    case cli::ParseStatus::Version:
      std::cout << "grafwalk-cli " << GRAFWALK_VERSION << "\n";
      break;
    case cli::ParseStatus::Error:
      std::cerr << "grafwalk-cli: " << parsed.Error << "\n\n" << cli::kUsage;
      return 2;
    case cli::ParseStatus::Run:
      try {
        status = Run(parsed.Parsed);
      } catch (const std::exception& error) {
        std::cerr << "grafwalk-cli: " << error.what() << "\n";
        return 1;
      }
      break;
  }
  // The help and version texts may still sit in the stream's buffer, so a full disk can show up
  // only here. Run's own text went straight to the file descriptor.
  if (!std::cout.flush()) {
    std::cerr << "grafwalk-cli: cannot write the standard output\n";
    return 1;
  }
  return status;
}
