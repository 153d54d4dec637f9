// The graph file: which file is used, and the 80 keys read from it and written into it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph_store.h"

namespace grafwalk {

class TIniFile;

// Where the program runs, and the environment it was given.
struct ProgramPlace {
  std::string ExecutableFolder;
  // The folder the build installs programs into; empty when there is none.
  std::string InstallFolder;
  // $XDG_DATA_HOME and $HOME, empty when unset.
  std::string DataHome;
  std::string Home;
};

struct IniFileChoice {
  std::string Path;
  // The folder to make before the file is used; empty when there is none.
  std::string FolderToMake;
};

// "grafwalk" in the user's data folder: $XDG_DATA_HOME when that is an
// absolute path, ~/.local/share otherwise.
std::string UserDataFolder(const ProgramPlace& place);

// The graph file in use: the one command-line argument, unchanged, when there
// is exactly one. Otherwise "default.ini" in the executable's folder, unless
// that is the install folder, which is not the user's to write: then
// "default.ini" in UserDataFolder, made when missing.
IniFileChoice ChooseIniFile(const ProgramPlace& place, const std::vector<std::string>& arguments);
// The path alone, for a program run from executableFolder outside the
// install folder.
std::string ResolveIniFileName(std::string_view executableFolder,
                               const std::vector<std::string>& arguments);

enum class LoadStatus { Read, Missing, Unreadable };

struct LoadResult {
  LoadStatus Status = LoadStatus::Read;
  // Why the file is missing or unreadable, such as "Permission denied",
  // "not a regular file" or "larger than 1 MiB".
  std::string Reason;
};

// Fills slots 1 to 20 of both tables from the file; anything missing or
// malformed reads as 0, and so does everything when the file is missing or
// unreadable. The result tells which it was: a missing file is a first start,
// an unreadable one an error worth telling the user.
LoadResult LoadGraph(GraphStore& store, TIniFile& ini);
LoadResult LoadGraph(GraphStore& store, const std::string& iniFileName);

// Writes all 80 keys. A file that could not be read or that the user may not
// write is left as it is; on failure the message "Unable to write to <path>"
// comes back.
void WriteGraph(const GraphStore& store, TIniFile& ini);
[[nodiscard]] std::optional<std::string> SaveGraph(const GraphStore& store,
                                                   const std::string& iniFileName);

}  // namespace grafwalk
