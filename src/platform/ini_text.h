// IniText: an INI text's bytes, the integers its keys hold, and the bytes again with the writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/name_index.h"

namespace grafwalk {

// An INI text that a write changes only in the values written: every other
// byte stays as the person who edited it left it, line ends and a UTF-8
// byte-order mark included. LF, CR LF, CR CR LF and a lone CR all end a line.
// Section and key names match regardless of ASCII letter case; of duplicate
// sections or keys the first one counts, and keys before the first section
// belong to none. Any bytes are a text: what is not a section header or a key
// line is kept and never read.
class IniText {
 public:
  // Offsets into the text are 32 bits, so that holding the names of a text
  // of short lines costs a few times its size and no more.
  static constexpr std::size_t MaxSize = std::size_t{1} << 30;

  // An empty text.
  IniText();
  // bytes.size() must not exceed MaxSize.
  explicit IniText(std::string bytes);

  // Gives defaultValue for a missing section or key, or a value that is not
  // an integer. A value may stand in matching single or double quotes.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;

  // Gives the key the value. A key added to a section goes after its last
  // key, a section added goes at the end, and an added line ends as the
  // text's first line does (LF when that has no line end).
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  // The text as read, with the values written.
  std::string Text() const;

 private:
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

  void Parse();
  std::string_view View(Span span) const;
  Span Append(std::string_view text);
  // A key's scope in KeyIndex is its section's number + 1; sections are all
  // in scope 0.
  NameIndex::Name SectionName(std::uint32_t sectionNo) const;
  NameIndex::Name KeyName(std::uint32_t keyNo) const;
  static NameIndex::Name KeyName(std::uint32_t sectionNo, std::string_view key);
  // A missing section or key is added as make() gives it; for a section,
  // whether it was added comes back too.
  template <typename Make>
  std::pair<std::uint32_t, bool> SectionFor(std::string_view name, Make make);
  template <typename Make>
  std::uint32_t KeyFor(std::uint32_t sectionNo, std::string_view name, Make make);
  Span ValueOf(const Key& key) const;

  // The text as read, then the names of the sections and keys that writes
  // added and the values they gave.
  std::string Bytes;
  std::uint32_t TextEnd = 0;
  std::uint32_t BodyStart = 0;  // past a byte-order mark
  std::string DefaultEol = "\n";

  // The first copy of each section and the first of each key name in it, in
  // text order, then the ones that writes added.
  std::vector<Section> Sections;
  std::vector<Key> Keys;
  std::uint32_t TextKeyCount = 0;
  NameIndex SectionIndex;
  NameIndex KeyIndex;
};

}  // namespace grafwalk
