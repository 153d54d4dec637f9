/*
 * Holds the text behind a lazy read: reads, writes and saves first call EnsureRead, which loads
 * the file once into an IniText. Writes alter only that text and set Changed, and UpdateFile saves
 * only when the flag is set.
 */
#include "platform/ini_file.h"

#include <utility>

namespace grafwalk {

TIniFile::TIniFile(std::string path) : Path(std::move(path)) {}

TIniFile TIniFile::FromText(std::string_view text) {
  TIniFile ini{std::string()};
  ini.InMemory = true;
  // Counts as read already, so EnsureRead never goes to the empty path.
  ini.ReadDone = true;
  if (text.size() > MaxFileSize) {
    ini.ReadState = {IniReadStatus::Unreadable, TooLargeReason(MaxFileSize)};
  } else {
    ini.Ini = IniText(std::string(text));
  }
  return ini;
}

const IniReadResult& TIniFile::ReadResult() {
  EnsureRead();
  return ReadState;
}

void TIniFile::EnsureRead() {
  if (ReadDone) {
    return;
  }
  // Set before the outcome is known, so a failed read is not tried again and its result stands.
  ReadDone = true;
  std::string bytes;
  ReadState = ReadFileBytes(Path, MaxFileSize, bytes);
  // A file that was not read starts as an empty text.
  if (ReadState.Status == IniReadStatus::Read) {
    Ini = IniText(std::move(bytes));
  }
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) {
  EnsureRead();
  return Ini.ReadInteger(section, key, defaultValue);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  EnsureRead();
  Changed = true;
  Ini.WriteInteger(section, key, value);
}

std::string TIniFile::Text() {
  EnsureRead();
  return Ini.Text();
}

std::optional<std::string> TIniFile::UpdateFile() {
  EnsureRead();
  if (InMemory || !Changed) {
    return std::nullopt;
  }
  // Writing over a file that could not be read would throw away what it held.
  if (ReadState.Status == IniReadStatus::Unreadable || !SaveFileBytes(Path, Text())) {
    return "Unable to write to " + Path;
  }
  // Cleared only after a successful save, so a later call tries a failed save again.
  Changed = false;
  return std::nullopt;
}

}  // namespace grafwalk
