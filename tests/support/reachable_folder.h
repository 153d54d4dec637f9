#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_as.h"

namespace grafwalk::test {

// A fresh folder that the unprivileged user of RunAs can enter, for copies
// of a program and of the files it reads. The checkout, and the build in it,
// may lie where that user cannot go (under /root, in a 0700 folder or a 0700
// home), and a program run from there would fail with "Permission denied"
// before it read anything.
class ReachableFolder {
 public:
  ReachableFolder() {
    std::string name =
        (std::filesystem::temp_directory_path() / "grafwalk-reachable-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
      ADD_FAILURE() << "cannot make " << name;
      return;
    }
    Path = name;
    // Whatever the umask: the other user enters and reads, and writes nothing.
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
  }
  ~ReachableFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  ReachableFolder(const ReachableFolder&) = delete;
  ReachableFolder& operator=(const ReachableFolder&) = delete;

  // Whether the unprivileged user can enter the folder: not when the
  // temporary folder itself is out of that user's reach.
  bool Reachable() const {
    return RunAs(User::Unprivileged, [&] {
             return ::access(Path.c_str(), X_OK) == 0 ? std::string("yes") : std::string("no");
           }) == "yes";
  }

  // A copy of file in the folder, readable by all and executable when file is.
  std::filesystem::path Copy(const std::filesystem::path& file) const {
    namespace fs = std::filesystem;
    const fs::path copy = Path / file.filename();
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read;
    if ((fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none) {
      perms |= fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    }
    fs::permissions(copy, perms);
    return copy;
  }

  // The sanitizers' options for a program run from the folder, as words for
  // the shell to put before the command: LeakSanitizer's suppressions file,
  // when one is named, lies in the checkout too and is read from a copy.
  std::string Environment() const {
    const char* options = std::getenv("LSAN_OPTIONS");
    if (options == nullptr) {
      return "";
    }
    std::string text = options;
    const std::string key = "suppressions=";
    const std::size_t at = text.find(key);
    if (at == std::string::npos || (at > 0 && text[at - 1] != ':')) {
      return "";
    }
    const std::size_t begin = at + key.size();
    const std::size_t end = std::min(text.find(':', begin), text.size());
    const std::string file = text.substr(begin, end - begin);
    if (std::filesystem::exists(file)) {
      text.replace(begin, end - begin, Copy(file).string());
    }
    std::string word = "'";
    for (const char c : text) {
      word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return "LSAN_OPTIONS=" + word + "' ";
  }

  std::filesystem::path Path;
};

}  // namespace grafwalk::test
