/*
 * Takes the first reason against writing, in the order refused set-up, failed replay, path being
 * the graph file, and tries the write only when none holds. An empty graphFile skips the
 * comparison.
 */
#include "cli/replay_file.h"

#include "cli/output_file.h"

namespace grafwalk::cli {

std::optional<std::string> WriteReplay(const std::string& path, const ReplayBytes& replay,
                                       const std::string& graphFile) {
  std::optional<std::string> reason;
  if (replay.Setup != SetupResult::Started) {
    reason = SetupMessage(replay.Setup);
  } else if (replay.Failure) {
    reason = replay.Failure;
  } else if (!graphFile.empty() && SameFile(path, graphFile)) {
    reason = "it is the graph file";
  } else {
    reason = WriteOutputReason(path, replay.Bytes);
  }
  if (reason) {
    return "Unable to write to " + path + ": " + *reason;
  }
  return std::nullopt;
}

}  // namespace grafwalk::cli
