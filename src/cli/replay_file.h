#pragma once

#include <optional>
#include <string>

#include "cli/replay_bytes.h"

namespace grafwalk::cli {

// Writes replay at path as grafwalk-cli writes its files (WriteOutput: all of
// it or nothing), and never over graphFile, the graph's own file, by any of
// its names. When it cannot, returns what the window shows: "Unable to write
// to PATH: REASON", as it words its other failed writes.
[[nodiscard]] std::optional<std::string> WriteReplay(const std::string& path,
                                                     const ReplayBytes& replay,
                                                     const std::string& graphFile);

}  // namespace grafwalk::cli
