#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace grafwalk {

// An INI file kept as its list of lines, so that a save changes only the
// values written and leaves every other byte as the person who edited it left
// it. Section and key names match regardless of ASCII letter case; of
// duplicate sections or keys the first one counts.
class TIniFile {
 public:
  // Touches no file: the file is read on first use.
  explicit TIniFile(std::string path);

  // An INI text held in memory only; UpdateFile() on it writes nothing.
  static TIniFile FromText(std::string_view text);

  // Gives defaultValue for a missing file, section or key, or a value that is
  // not an integer.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue);

  // Changes the text in memory; UpdateFile() puts it on disk.
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  // Replaces the file in one step with the text as written. On failure the
  // file is left as it was and the message "Unable to write to <path>" comes
  // back.
  [[nodiscard]] std::optional<std::string> UpdateFile();

  std::string Text();

 private:
  struct Line {
    std::string Text;
    std::string Eol;
  };
  using LineIt = std::list<Line>::iterator;

  struct Section {
    LineIt LastLine;  // the header, or the last key line of the section
    std::unordered_map<std::string, LineIt> Keys;
  };

  enum class Source { NotRead, Missing, Read, Unreadable, Memory };

  void EnsureRead();
  void Parse(std::string_view text);
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key);
  LineIt InsertAfter(LineIt pos, std::string text);

  std::string Path;
  Source State = Source::NotRead;
  bool Changed = false;
  std::list<Line> Lines;
  std::vector<Section> Sections;
  std::unordered_map<std::string, std::size_t> SectionIndex;
  std::string DefaultEol = "\n";
};

}  // namespace grafwalk
