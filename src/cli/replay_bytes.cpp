/*
 * Makes a replay in memory by running the graph with a single output, KeptReplay, which passes the
 * finished run and its picture deltas to a maker. MakeReplay gathers the set-up result, failure
 * and bytes; ReplayPageBytes is the same with the HTML page as maker.
 */
#include "cli/replay_bytes.h"

#include <memory>
#include <vector>

#include "cli/replay_page.h"
#include "cli/run_output.h"
#include "cli/tick_loop.h"

namespace grafwalk::cli {

namespace {

// Keeps what the maker makes of the run at its finish.
class KeptReplay : public RunOutput {
 public:
  // Keeps references only, so the maker and the string must outlive the run.
  KeptReplay(const ReplayMaker& make, std::string& bytes) : Make(make), Bytes(bytes) {}
  bool NeedsDeltas() const override { return true; }
  std::optional<std::string> Finish(const RunResult& result, const RunPictures& pictures) override {
    return Make(result, pictures.Deltas, Bytes);
  }

 private:
  const ReplayMaker& Make;
  std::string& Bytes;
};

}  // namespace

ReplayBytes MakeReplay(const GraphTables& graph, const RunInputs& inputs, bool lengths,
                       const ReplayMaker& make) {
  ReplayBytes replay;
  std::vector<std::unique_ptr<RunOutput>> outputs;
  outputs.push_back(std::make_unique<KeptReplay>(make, replay.Bytes));
  const RunEnd end = RunOnGraph(graph, inputs, lengths, outputs);
  replay.Setup = end.Setup;
  replay.Failure = end.Failure;
  // A maker may have written part of its bytes before it failed; they are dropped, so a replay not
  // made has none.
  if (!replay.Made()) {
    replay.Bytes.clear();
  }
  return replay;
}

ReplayBytes ReplayPageBytes(const GraphTables& graph, const RunInputs& inputs, bool lengths) {
  return MakeReplay(graph, inputs, lengths,
                    [](const RunResult& run, const PictureDeltas& pictures, std::string& bytes) {
                      bytes = ReplayPage(run, pictures);
                      // An empty optional reports success.
                      return std::optional<std::string>();
                    });
}

// With ".gif", "a/b.tar.gz" becomes "a/b.tar.gif", and an empty name "replay.gif". In "a.b/graph"
// the last dot belongs to the folder, so nothing is cut and the result is "a.b/graph.gif".
std::string ReplayFileName(const std::string& graphFile, std::string_view extension) {
  const std::size_t slash = graphFile.rfind('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  std::string name = graphFile;
  if (nameAt == name.size()) {
    name += "replay";
  } else if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > nameAt) {
    // A name that begins with its only dot, such as ".graph", has no extension.
    name.erase(dot);
  }
  return name.append(extension);
}

}  // namespace grafwalk::cli
