#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph_store.h"

namespace grafwalk {

class TIniFile;

// The graph file in use: "default.ini" in the executable's folder, or the one
// command-line argument, unchanged, when there is exactly one.
std::string ResolveIniFileName(std::string_view executableFolder,
                               const std::vector<std::string>& arguments);

// Fills slots 1 to 20 of both tables from the file; anything missing or
// malformed reads as 0. Never fails.
void LoadGraph(GraphStore& store, TIniFile& ini);
void LoadGraph(GraphStore& store, const std::string& iniFileName);

// Writes all 80 keys. On failure the file is as it was and the message
// "Unable to write to <path>" comes back.
void WriteGraph(const GraphStore& store, TIniFile& ini);
[[nodiscard]] std::optional<std::string> SaveGraph(const GraphStore& store,
                                                   const std::string& iniFileName);

}  // namespace grafwalk
