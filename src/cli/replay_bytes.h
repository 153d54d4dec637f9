#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/picture_deltas.h"
#include "cli/run_result.h"
#include "model/graph_history.h"
#include "search/run_setup.h"

namespace grafwalk::cli {

// A replay made in memory, to be written or handed over as it is.
struct ReplayBytes {
  SetupResult Setup = SetupResult::Started;  // anything else: the run was refused
  // Why the replay could not be made, such as the GIF encoder's reason.
  std::optional<std::string> Failure;
  std::string Bytes;

  bool Made() const { return Setup == SetupResult::Started && !Failure; }
};

// Turns a finished run and its pictures into a replay's bytes; returns why it
// could not.
using ReplayMaker = std::function<std::optional<std::string>(
    const RunResult& run, const PictureDeltas& pictures, std::string& bytes)>;

// Runs inputs on graph as grafwalk-cli runs a file holding graph
// (RunOnGraph), and has make turn the run into bytes.
ReplayBytes MakeReplay(const GraphTables& graph, const RunInputs& inputs, bool lengths,
                       const ReplayMaker& make);

// The replay page, byte for byte what grafwalk-cli --html writes for a file
// holding graph and the same run options. Nothing here writes a file.
ReplayBytes ReplayPageBytes(const GraphTables& graph, const RunInputs& inputs, bool lengths);

// The name offered for a replay of the graph kept at graphFile: the file's
// own name with extension (".gif", ".html") in place of its last one, in its
// folder; "replay" and extension for a graph kept in no file.
std::string ReplayFileName(const std::string& graphFile, std::string_view extension);

}  // namespace grafwalk::cli
