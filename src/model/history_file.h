// Where a graph file's history of changes is kept, and reading and keeping it there.
#pragma once

// Where a graph file's history is kept between runs of the program.

#include <optional>
#include <string>
#include <string_view>

namespace grafwalk {

// What a graph file's history is kept under: the file's absolute path, with
// its symbolic links resolved as far as they lead, so that two names of one
// file share one history. The path as given when it cannot be resolved.
std::string HistoryOwner(const std::string& graphPath);

// The file in folder (the user's data folder) that keeps owner's history:
// "history/" and a hash of owner, which the history itself names.
std::string HistoryFilePath(std::string_view folder, std::string_view owner);

// The text of a history file; nullopt when there is none or it cannot be
// read, or when it is larger than any history is.
std::optional<std::string> ReadHistoryFile(const std::string& path);

// Puts text in the history file at path, as a graph file is saved, making
// its folders (open to the user alone) when they are missing; false when it
// could not.
bool KeepHistoryFile(const std::string& path, std::string_view text);

}  // namespace grafwalk
