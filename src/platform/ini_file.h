// TIniFile: an INI file on disk, read on first use into an IniText and saved with its writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_bytes.h"
#include "platform/ini_text.h"

namespace grafwalk {

using IniReadStatus = FileReadStatus;
using IniReadResult = FileReadResult;

// An INI file that a save changes only in the values written: every other
// byte stays as the person who edited it left it, line ends and a UTF-8
// byte-order mark included. LF, CR LF, CR CR LF and a lone CR all end a line.
// Section and key names match regardless of ASCII letter case; of duplicate
// sections or keys the first one counts. The rules are those of IniText; the
// read and the save are ReadFileBytes and SaveFileBytes.
class TIniFile {
 public:
  // A larger file is not read at all: it counts as unreadable.
  static constexpr std::size_t MaxFileSize = std::size_t{1} << 20;

  // Touches no file: the file is read on first use.
  explicit TIniFile(std::string path);

  // An INI text held in memory only, read by the same rules as a file;
  // UpdateFile() on it writes nothing.
  static TIniFile FromText(std::string_view text);

  // How reading the file went; reads it now if nothing has yet. A missing or
  // unreadable file reads as empty.
  const IniReadResult& ReadResult();

  // Gives defaultValue for a missing file, section or key, or a value that is
  // not an integer.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue);

  // Changes the text in memory; UpdateFile() puts it on disk. A key added to
  // a section goes after its last key, a section added goes at the end, and
  // an added line ends as the file's first line does (LF in a new file).
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  // Puts the text as written on disk. A file that could not be read, or that
  // the user may not write, is never written over. The new text replaces the
  // file in one rename when that keeps its owner, group, permission bits and
  // links; otherwise the file is written in place. On failure the message
  // "Unable to write to <path>" comes back.
  [[nodiscard]] std::optional<std::string> UpdateFile();

  std::string Text();

 private:
  void EnsureRead();

  std::string Path;
  bool InMemory = false;
  bool ReadDone = false;
  bool Changed = false;
  IniReadResult ReadState;
  IniText Ini;
};

}  // namespace grafwalk
