/*
 * Finds the place of a graph file's history and reads or saves it there. HistoryOwner turns a path
 * into the owner, HistoryFilePath turns the owner into a file name, and the other two functions
 * work on that file.
 */
#include "model/history_file.h"

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file_bytes.h"

namespace grafwalk {

namespace fs = std::filesystem;

namespace {

// A hundred changes take about 100 KB; this leaves room for a long name.
constexpr std::size_t kHistoryLimit = std::size_t{1} << 20;

// Makes folder and each missing folder above it, each open to the user alone,
// as data folders are made.
bool MakeFolders(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code ec;
  // Climbs from folder to the first one that exists. With only "/a" present, "/a/b/c" collects
  // "/a/b/c" and then "/a/b"; the loop below makes them in reverse, parents first.
  for (fs::path at = folder; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
    if (ec) {
      return false;
    }
    missing.push_back(at);
    // A root is its own parent, so without this stop the climb would not end.
    if (at == at.parent_path()) {
      break;
    }
  }
  for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
    // create_directory also returns false when the folder has appeared in the meantime, which is
    // fine as long as it is a folder.
    if (!fs::create_directory(*made, ec) && !fs::is_directory(*made, ec)) {
      return false;
    }
    fs::permissions(*made, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  return fs::is_directory(folder, ec);
}

}  // namespace

std::string HistoryOwner(const std::string& graphPath) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(fs::path(graphPath), ec);
  // For a relative path of which nothing exists, weakly_canonical may return a relative one; the
  // fallback then makes it absolute.
  if (!ec && resolved.is_absolute()) {
    return resolved.string();
  }
  const fs::path absolute = fs::absolute(fs::path(graphPath), ec);
  return ec ? graphPath : absolute.lexically_normal().string();
}

std::string HistoryFilePath(std::string_view folder, std::string_view owner) {
  return (fs::path(folder) / "history" / (NameHash(owner) + ".txt")).string();
}

std::optional<std::string> ReadHistoryFile(const std::string& path) {
  std::string bytes;
  if (ReadFileBytes(path, kHistoryLimit, bytes).Status != FileReadStatus::Read) {
    return std::nullopt;
  }
  return bytes;
}

bool KeepHistoryFile(const std::string& path, std::string_view text) {
  return MakeFolders(fs::path(path).parent_path()) && SaveFileBytes(path, text);
}

}  // namespace grafwalk
