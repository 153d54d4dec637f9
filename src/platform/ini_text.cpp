#include "platform/ini_text.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <numeric>
#include <optional>

#include "platform/int_conv.h"

namespace grafwalk {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// One line: its text is [Start, End), its line end [End, Next).
struct LineSpan {
  std::size_t Start = 0;
  std::size_t End = 0;
  std::size_t Next = 0;
};

std::size_t LineEnd(std::string_view bytes, std::size_t from) {
  const char* data = bytes.data();
  while (from < bytes.size() && data[from] != '\n' && data[from] != '\r') {
    ++from;
  }
  return from;
}

// The line that starts at start and whose text ends at end.
LineSpan LineAt(std::string_view bytes, std::size_t start, std::size_t end) {
  LineSpan line{start, end, end};
  const auto at = [&](std::size_t i, char ch) { return i < bytes.size() && bytes.data()[i] == ch; };
  if (end == bytes.size()) {
    return line;
  }
  if (at(end, '\r') && at(end + 1, '\n')) {
    line.Next = end + 2;
  } else if (at(end, '\r') && at(end + 1, '\r') && at(end + 2, '\n')) {
    // What a CR LF file becomes after a second conversion of its line ends.
    line.Next = end + 3;
  } else {
    line.Next = end + 1;
  }
  return line;
}

// Finds the next CR or LF with memchr, remembering where the next of each is,
// so that the whole text is searched once for each.
class LineEndFinder {
 public:
  explicit LineEndFinder(std::string_view bytes)
      : Bytes(bytes), NextCr(Find('\r', 0)), NextLf(Find('\n', 0)) {}

  std::size_t From(std::size_t pos) {
    if (NextCr < pos) {
      NextCr = Find('\r', pos);
    }
    if (NextLf < pos) {
      NextLf = Find('\n', pos);
    }
    return std::min(NextCr, NextLf);
  }

 private:
  std::size_t Find(char ch, std::size_t pos) const {
    const void* hit = std::memchr(Bytes.data() + pos, ch, Bytes.size() - pos);
    return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - Bytes.data())
                          : Bytes.size();
  }

  std::string_view Bytes;
  std::size_t NextCr;
  std::size_t NextLf;
};

enum class LineKind { Other, Header, Key };

struct LineInfo {
  LineKind Kind = LineKind::Other;
  std::size_t NameStart = 0;
  std::size_t NameEnd = 0;
};

LineInfo Classify(std::string_view bytes, const LineSpan& line) {
  const char* data = bytes.data();
  std::size_t start = line.Start;
  std::size_t end = line.End;
  while (start < end && IsBlank(data[start])) {
    ++start;
  }
  while (end > start && IsBlank(data[end - 1])) {
    --end;
  }
  if (start == end || data[start] == ';') {
    return {};
  }
  const auto trimmedName = [&](std::size_t from, std::size_t to, LineKind kind) {
    while (from < to && IsBlank(data[from])) {
      ++from;
    }
    while (to > from && IsBlank(data[to - 1])) {
      --to;
    }
    return LineInfo{kind, from, to};
  };
  const std::string_view text = bytes.substr(start, end - start);
  if (text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
      return {};
    }
    return trimmedName(start + 1, start + close, LineKind::Header);
  }
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    return {};
  }
  const LineInfo key = trimmedName(start, start + eq, LineKind::Key);
  return key.NameStart == key.NameEnd ? LineInfo{} : key;
}

template <typename Visit>
void ForEachLine(std::string_view bytes, std::size_t start, Visit visit) {
  LineEndFinder ends(bytes);
  while (start < bytes.size()) {
    const LineSpan line = LineAt(bytes, start, ends.From(start));
    visit(line, Classify(bytes, line));
    start = line.Next;
  }
}

}  // namespace

IniText::IniText() : IniText(std::string()) {}

IniText::IniText(std::string bytes) : Bytes(std::move(bytes)) {
  assert(Bytes.size() <= MaxSize);
  TextEnd = static_cast<std::uint32_t>(Bytes.size());
  Parse();
}

std::string_view IniText::View(Span span) const {
  return {Bytes.data() + span.Start, std::size_t{span.End} - span.Start};
}

IniText::Span IniText::Append(std::string_view text) {
  const auto start = static_cast<std::uint32_t>(Bytes.size());
  Bytes.append(text);
  return Span{start, static_cast<std::uint32_t>(Bytes.size())};
}

NameIndex::Name IniText::SectionName(std::uint32_t sectionNo) const {
  return {View(Sections[sectionNo].Name), 0};
}

NameIndex::Name IniText::KeyName(std::uint32_t keyNo) const {
  return KeyName(Keys[keyNo].SectionNo, View(Keys[keyNo].Name));
}

NameIndex::Name IniText::KeyName(std::uint32_t sectionNo, std::string_view key) {
  return {key, sectionNo + 1};
}

template <typename Make>
std::pair<std::uint32_t, bool> IniText::SectionFor(std::string_view name, Make make) {
  const auto found = SectionIndex.FindOrAdd(
      {name, 0}, [this](std::uint32_t no) { return SectionName(no); });
  if (found.second) {
    Sections.push_back(make());
  }
  return found;
}

template <typename Make>
std::uint32_t IniText::KeyFor(std::uint32_t sectionNo, std::string_view name, Make make) {
  const auto [keyNo, added] = KeyIndex.FindOrAdd(
      KeyName(sectionNo, name), [this](std::uint32_t no) { return KeyName(no); });
  if (added) {
    Keys.push_back(Key{sectionNo, make(), {}});
  }
  return keyNo;
}

void IniText::Parse() {
  const std::string_view bytes(Bytes.data(), TextEnd);
  BodyStart = bytes.starts_with(kByteOrderMark) ? static_cast<std::uint32_t>(kByteOrderMark.size())
                                                : 0;
  const LineSpan first = LineAt(bytes, BodyStart, LineEnd(bytes, BodyStart));
  if (first.Next > first.End) {
    DefaultEol = bytes.substr(first.End, first.Next - first.End);
  }

  // The section whose keys count; none before the first header and in a later
  // copy of a section, which stays in the text but is never read.
  std::optional<std::uint32_t> current;
  ForEachLine(bytes, BodyStart, [&](const LineSpan& line, const LineInfo& info) {
    const Span name{static_cast<std::uint32_t>(info.NameStart),
                    static_cast<std::uint32_t>(info.NameEnd)};
    const auto next = static_cast<std::uint32_t>(line.Next);
    if (info.Kind == LineKind::Header) {
      const auto [sectionNo, added] = SectionFor(View(name), [&] { return Section{name, next}; });
      current = added ? std::optional<std::uint32_t>(sectionNo) : std::nullopt;
    } else if (info.Kind == LineKind::Key && current) {
      Sections[*current].InsertAt = next;
      KeyFor(*current, View(name), [&] { return name; });
    }
  });
  TextKeyCount = static_cast<std::uint32_t>(Keys.size());
}

// The value of a key line of the text: after the '=' and the blanks behind
// it, up to the line end. This is what a write replaces.
IniText::Span IniText::ValueOf(const Key& key) const {
  const std::string_view bytes(Bytes.data(), TextEnd);
  std::size_t start = key.Name.End;
  while (bytes[start] != '=') {
    ++start;
  }
  ++start;
  while (start < bytes.size() && IsBlank(bytes[start])) {
    ++start;
  }
  return Span{static_cast<std::uint32_t>(start),
              static_cast<std::uint32_t>(LineEnd(bytes, start))};
}

std::int32_t IniText::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
  const std::optional<std::uint32_t> sectionNo =
      SectionIndex.Find({section, 0}, [this](std::uint32_t no) { return SectionName(no); });
  const std::optional<std::uint32_t> keyNo =
      sectionNo ? KeyIndex.Find(KeyName(*sectionNo, key),
                                [this](std::uint32_t no) { return KeyName(no); })
                : std::nullopt;
  if (!keyNo) {
    return defaultValue;
  }
  const Key& found = Keys[*keyNo];
  const std::string_view value =
      found.Written.End != 0 ? View(found.Written) : Unquote(Trim(View(ValueOf(found))));
  return TryStrToInt(value).value_or(defaultValue);
}

void IniText::WriteInteger(std::string_view section, std::string_view key,
                           std::int32_t value) {
  const std::uint32_t sectionNo =
      SectionFor(section, [&] { return Section{Append(section), kAtEnd}; }).first;
  const std::uint32_t keyNo = KeyFor(sectionNo, key, [&] { return Append(key); });
  // Room for the longest value once, so that later writes of the key reuse it.
  constexpr std::string_view kLongest = "-2147483648";
  if (Keys[keyNo].Written.End == 0) {
    Keys[keyNo].Written = Append(kLongest);
  }
  const std::string text = IntToStr(value);
  Span& written = Keys[keyNo].Written;
  std::copy(text.begin(), text.end(), Bytes.begin() + written.Start);
  written.End = written.Start + static_cast<std::uint32_t>(text.size());
}

std::string IniText::Text() const {
  // Added keys by section, in the order they were added; the text's sections
  // come first and in text order, the added sections after them.
  std::vector<std::uint32_t> added(Keys.size() - TextKeyCount);
  std::iota(added.begin(), added.end(), TextKeyCount);
  std::stable_sort(added.begin(), added.end(), [this](std::uint32_t a, std::uint32_t b) {
    return Keys[a].SectionNo < Keys[b].SectionNo;
  });

  std::string out;
  out.reserve(Bytes.size());
  std::size_t cursor = 0;
  const auto copyTo = [&](std::size_t end) {
    out.append(Bytes, cursor, end - cursor);
    cursor = end;
  };
  const auto addLine = [&](std::string_view a, std::string_view b, std::string_view c) {
    // Only the text's last line can lack a line end.
    if (out.size() > BodyStart && out.back() != '\n' && out.back() != '\r') {
      out += DefaultEol;
    }
    out.append(a).append(b).append(c).append(DefaultEol);
  };
  auto nextAdded = added.begin();
  const auto addKeysOfSection = [&] {
    const std::uint32_t sectionNo = Keys[*nextAdded].SectionNo;
    for (; nextAdded != added.end() && Keys[*nextAdded].SectionNo == sectionNo; ++nextAdded) {
      addLine(View(Keys[*nextAdded].Name), "=", View(Keys[*nextAdded].Written));
    }
    // A lone CR followed by the text's "\n" or "\r\n" would read as one line
    // end with them and swallow a line; there the added line ends in CR LF.
    const std::string_view after = std::string_view(Bytes.data(), TextEnd).substr(cursor);
    if (DefaultEol == "\r" && (after.starts_with('\n') || after.starts_with("\r\n"))) {
      out += '\n';
    }
  };
  // Keys added to the text's sections whose place comes before limit.
  const auto addKeysBefore = [&](std::size_t limit) {
    while (nextAdded != added.end()) {
      const std::uint32_t insertAt = Sections[Keys[*nextAdded].SectionNo].InsertAt;
      if (insertAt == kAtEnd || insertAt >= limit) {
        break;
      }
      copyTo(insertAt);
      addKeysOfSection();
    }
  };

  // Values rewritten in the text's own key lines, in text order.
  for (std::uint32_t keyNo = 0; keyNo < TextKeyCount; ++keyNo) {
    if (Keys[keyNo].Written.End == 0) {
      continue;
    }
    const Span value = ValueOf(Keys[keyNo]);
    addKeysBefore(value.Start);
    copyTo(value.Start);
    out += View(Keys[keyNo].Written);
    cursor = value.End;
  }
  addKeysBefore(std::size_t{TextEnd} + 1);
  copyTo(TextEnd);
  while (nextAdded != added.end()) {
    addLine("[", View(Sections[Keys[*nextAdded].SectionNo].Name), "]");
    addKeysOfSection();
  }
  return out;
}

}  // namespace grafwalk
