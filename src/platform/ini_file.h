#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace grafwalk {

enum class IniReadStatus { Read, Missing, Unreadable };

struct IniReadResult {
  IniReadStatus Status = IniReadStatus::Read;
  // Why a file is missing or unreadable: "No such file or directory",
  // "Permission denied", "not a regular file", "larger than 1 MiB", ...
  std::string Reason;
};

// The one temporary file that a save of the file fileName writes beside it.
// The name is the same at every save, so that a save finds and removes one
// that a crash left behind, and it fits nameMax bytes however long fileName is.
std::string SaveTempName(std::string_view fileName, std::size_t nameMax = 255);

// An INI file that a save changes only in the values written: every other
// byte stays as the person who edited it left it, line ends and a UTF-8
// byte-order mark included. LF, CR LF, CR CR LF and a lone CR all end a line.
// Section and key names match regardless of ASCII letter case; of duplicate
// sections or keys the first one counts.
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
  // Offsets into Bytes. Kept small, because a file of short lines must not
  // cost many times its size to hold.
  struct Span {
    std::uint32_t Start = 0;
    std::uint32_t End = 0;
  };
  static constexpr std::uint32_t kAtEnd = UINT32_MAX;
  struct Section {
    Span Name;
    // Where keys added to the section go: just after the line end of its
    // header or of its last key line; kAtEnd for a section a write added.
    std::uint32_t InsertAt = kAtEnd;
  };
  struct Key {
    std::uint32_t SectionNo = 0;
    Span Name;
    Span Written;  // the value a write gave, in Bytes; empty until then
  };

  // Section or key numbers by a hash of the name: open addressing, at most
  // half full, each slot the number + 1, or 0 when free.
  struct NameIndex {
    std::vector<std::uint32_t> Slots;
    std::size_t Count = 0;
  };

  void EnsureRead();
  void SetBytes(std::string bytes);
  void Parse();
  std::string_view View(Span span) const;
  Span Append(std::string_view text);
  std::uint64_t SectionHash(std::uint32_t sectionNo) const;
  std::uint64_t KeyHash(std::uint32_t keyNo) const;
  std::optional<std::uint32_t> FindSection(std::string_view name) const;
  std::optional<std::uint32_t> FindKey(std::uint32_t sectionNo, std::string_view name) const;
  // The same, but a missing one is added as make() gives it; for a section,
  // whether it was added comes back too.
  template <typename Make>
  std::pair<std::uint32_t, bool> SectionFor(std::string_view name, Make make);
  template <typename Make>
  std::uint32_t KeyFor(std::uint32_t sectionNo, std::string_view name, Make make);
  Span ValueOf(const Key& key) const;

  std::string Path;
  bool InMemory = false;
  bool ReadDone = false;
  bool Changed = false;
  IniReadResult ReadState;

  // The file as read, then the names of the sections and keys that writes
  // added and the values they gave.
  std::string Bytes;
  std::uint32_t FileEnd = 0;
  std::uint32_t BodyStart = 0;  // past a byte-order mark
  std::string DefaultEol = "\n";

  // The first copy of each section and the first of each key name in it, in
  // file order, then the ones that writes added.
  std::vector<Section> Sections;
  std::vector<Key> Keys;
  std::uint32_t FileKeyCount = 0;
  NameIndex SectionIndex;
  NameIndex KeyIndex;
};

}  // namespace grafwalk
