// Any bytes as a graph file's text: read the 80 keys, write other tables,
// read again. The tables read back are the ones written, a second write
// changes no byte, every line but the 80 keys keeps its bytes, and memory
// stays within a small multiple of the text's size.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graph/graph_file.h"
#include "graph/graph_store.h"
#include "platform/ini_file.h"

using namespace grafwalk;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "round trip: %s\n", what);
  std::abort();
}

// Reading holds the text and small tables of its sections and keys: about
// ten times the text at worst, for a file of nothing but short keys. The
// whole round trip holds two INI texts and two copies of their bytes.
constexpr std::size_t kReadingFactor = 12;
constexpr std::size_t kRoundTripFactor = 32;
constexpr std::size_t kSlack = 16 * 1024;

// Heap in use beyond what it was when the input arrived, against the input's
// size.
void CheckMemory(std::size_t baseline, std::size_t size, std::size_t factor) {
  const std::size_t used = __sanitizer_get_current_allocated_bytes();
  if (used > baseline && used - baseline > factor * size + kSlack) {
    Fail("memory beyond a small multiple of the file's size");
  }
}

constexpr std::string_view kMark = "\xEF\xBB\xBF";
constexpr std::string_view kSections[] = {"Top.X", "Top.Y", "Arc.TopA", "Arc.TopB"};

// The file's lines as the rules of the graph file say, independently of
// IniText: LF, CR LF, CR CR LF and a lone CR end a line.
struct RawLine {
  std::string_view Text;
  std::string_view End;
};

std::vector<RawLine> SplitLines(std::string_view text) {
  std::vector<RawLine> lines;
  lines.reserve(std::count(text.begin(), text.end(), '\n') +
                std::count(text.begin(), text.end(), '\r') + 1);
  std::size_t start = 0;
  std::size_t nextCr = text.find('\r');
  std::size_t nextLf = text.find('\n');
  while (start < text.size()) {
    if (nextCr < start) {
      nextCr = text.find('\r', start);
    }
    if (nextLf < start) {
      nextLf = text.find('\n', start);
    }
    const std::size_t end = std::min({nextCr, nextLf, text.size()});
    const auto at = [&](std::size_t i, char ch) { return i < text.size() && text[i] == ch; };
    std::size_t endLength = end < text.size() ? 1 : 0;
    if (at(end, '\r') && at(end + 1, '\n')) {
      endLength = 2;
    } else if (at(end, '\r') && at(end + 1, '\r') && at(end + 2, '\n')) {
      endLength = 3;
    }
    lines.push_back({text.substr(start, end - start), text.substr(end, endLength)});
    start = end + endLength;
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

// Which of the four sections a name is, or -1.
int GraphSection(std::string_view name) {
  for (int i = 0; i < 4; ++i) {
    if (EqualNoCase(name, kSections[i])) {
      return i;
    }
  }
  return -1;
}

// The slot a key name is for ("value1" to "value20" in any letter case), or 0.
int SlotOfKey(std::string_view name) {
  if (name.size() < 6 || name.size() > 7 || !EqualNoCase(name.substr(0, 5), "value") ||
      name[5] == '0') {
    return 0;
  }
  int slot = 0;
  for (const char ch : name.substr(5)) {
    if (ch < '0' || ch > '9') {
      return 0;
    }
    slot = slot * 10 + (ch - '0');
  }
  return slot <= 20 ? slot : 0;
}

bool IsDecimal(std::string_view text) {
  if (text.starts_with('-')) {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return false;
  }
  for (const char ch : text) {
    if (ch < '0' || ch > '9') {
      return false;
    }
  }
  return true;
}

// For each line of the file: the part before the value when it is one of the
// 80 keys (the first of its name in the first copy of its section), or
// nothing when the save must keep it byte for byte.
std::vector<std::optional<std::string_view>> KeyPrefixes(const std::vector<RawLine>& lines) {
  std::vector<std::optional<std::string_view>> prefixes;
  prefixes.reserve(lines.size());
  bool sectionSeen[4] = {};
  bool keySeen[21] = {};
  bool inGraphSection = false;
  for (const RawLine& line : lines) {
    prefixes.emplace_back();
    const std::string_view trimmed = Trim(line.Text);
    if (trimmed.starts_with('[') && trimmed.find(']') != std::string_view::npos) {
      const int section = GraphSection(Trim(trimmed.substr(1, trimmed.find(']') - 1)));
      inGraphSection = section >= 0 && !sectionSeen[section];
      if (section >= 0) {
        sectionSeen[section] = true;
      }
      std::fill(std::begin(keySeen), std::end(keySeen), false);
      continue;
    }
    const std::size_t eq = trimmed.find('=');
    if (!inGraphSection || trimmed.starts_with(';') || trimmed.starts_with('[') ||
        eq == std::string_view::npos) {
      continue;
    }
    const int slot = SlotOfKey(Trim(trimmed.substr(0, eq)));
    if (slot > 0 && !keySeen[slot]) {
      keySeen[slot] = true;
      std::size_t valueStart = line.Text.find('=') + 1;
      while (valueStart < line.Text.size() &&
             (line.Text[valueStart] == ' ' || line.Text[valueStart] == '\t')) {
        ++valueStart;
      }
      prefixes.back() = line.Text.substr(0, valueStart);
    }
  }
  return prefixes;
}

// A line the save added: a section header or a key, as WriteGraph writes them.
// Where a lone CR would run into the line end after it, CR LF ends it.
bool IsAddedLine(const RawLine& line, std::string_view addedEnd) {
  if (line.End != addedEnd && !(addedEnd == "\r" && line.End == "\r\n")) {
    return false;
  }
  const std::string_view text = line.Text;
  if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
    const std::string_view name = text.substr(1, text.size() - 2);
    return std::find(std::begin(kSections), std::end(kSections), name) != std::end(kSections);
  }
  const std::size_t eq = text.find('=');
  return eq != std::string_view::npos && text.substr(0, 5) == "value" &&
         SlotOfKey(text.substr(0, eq)) > 0 && IsDecimal(text.substr(eq + 1));
}

void CheckLinesKept(std::string_view original, std::string_view saved) {
  const bool marked = original.starts_with(kMark);
  if (marked != saved.starts_with(kMark)) {
    Fail("the byte-order mark was not kept");
  }
  if (marked) {
    original.remove_prefix(kMark.size());
    saved.remove_prefix(kMark.size());
  }
  const std::vector<RawLine> before = SplitLines(original);
  const std::vector<RawLine> after = SplitLines(saved);
  const std::vector<std::optional<std::string_view>> prefixes = KeyPrefixes(before);
  const std::string_view addedEnd =
      before.empty() || before.front().End.empty() ? "\n" : before.front().End;

  std::size_t j = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const RawLine& old = before[i];
    // The last line may gain a line end when lines are added after it.
    const bool endMayBeAdded = old.End.empty() && i + 1 == before.size();
    const auto matches = [&](const RawLine& now) {
      const bool sameEnd = now.End == old.End || (endMayBeAdded && now.End == addedEnd);
      if (!sameEnd) {
        return false;
      }
      if (now.Text == old.Text) {
        return true;
      }
      return prefixes[i] && now.Text.starts_with(*prefixes[i]) &&
             IsDecimal(now.Text.substr(prefixes[i]->size()));
    };
    while (j < after.size() && !matches(after[j])) {
      if (!IsAddedLine(after[j], addedEnd)) {
        Fail("a line that is not one of the 80 keys changed");
      }
      ++j;
    }
    if (j == after.size()) {
      Fail("a line of the file is gone");
    }
    ++j;
  }
  for (; j < after.size(); ++j) {
    if (!IsAddedLine(after[j], addedEnd)) {
      Fail("a line that the save added is not a key or a section");
    }
  }
}

// Slot n's four values, in the order of kSections.
auto SlotValues(GraphStore& tables, int n) {
  return std::array{&tables.Top[n].X, &tables.Top[n].Y, &tables.Arc[n].X, &tables.Arc[n].Y};
}

// The 80 keys as the program reads them, each value missing or not an
// integer read as 0.
GraphStore ReadTables(TIniFile& ini) {
  GraphStore tables;
  static_cast<void>(LoadGraph(tables, ini));
  return tables;
}

// Other tables than the ones read, chosen by the input, so that values of
// other lengths and signs go into the file's own key lines.
GraphStore OtherTables(const GraphStore& read, std::string_view text) {
  static constexpr std::int32_t kValues[] = {0, 1, -1, 7, 20, 432, -2147483647 - 1, 2147483647};
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char ch : text) {
    hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
  }
  GraphStore tables = read;
  for (int n = 1; n <= kMaxSlot; ++n) {
    for (std::int32_t* half : SlotValues(tables, n)) {
      hash = hash * 6364136223846793005ULL + 1442695040888963407ULL;
      if ((hash >> 60) < 6) {
        *half = kValues[(hash >> 32) % std::size(kValues)];
      }
    }
  }
  return tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A larger graph file is never read.
  if (size > TIniFile::MaxFileSize) {
    return 0;
  }
  const std::size_t baseline = __sanitizer_get_current_allocated_bytes();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  TIniFile ini = TIniFile::FromText(text);
  const GraphStore read = ReadTables(ini);
  CheckMemory(baseline, size, kReadingFactor);

  const GraphStore saved = OtherTables(read, text);
  WriteGraph(saved, ini);
  const std::string first = ini.Text();

  TIniFile again = TIniFile::FromText(first);
  const GraphStore reread = ReadTables(again);
  if (reread.Top != saved.Top || reread.Arc != saved.Arc) {
    Fail("the tables read back differ from the tables saved");
  }
  WriteGraph(saved, again);
  if (again.Text() != first) {
    Fail("a second save of the saved text changed it");
  }
  CheckMemory(baseline, size, kRoundTripFactor);

  CheckLinesKept(text, first);
  return 0;
}
