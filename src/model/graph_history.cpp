/*
 * Keeps a graph's states as full snapshots in a list, with an index for the one in use, and turns
 * that list into text and back. Record cuts the list after the index and appends, while Undo and
 * Redo only move the index. TablesOf and PutTables carry snapshots out of and into a store. Text
 * and FromText use paired helpers, Escaped with Unescaped and AppendState with ParseState, so a
 * change to one side of a pair needs the same change in the other.
 */
#include "model/graph_history.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace grafwalk {

namespace {

constexpr std::string_view kHeader = "grafwalk history 1";
constexpr std::string_view kOwnerKey = "owner ";
constexpr std::string_view kAtKey = "at ";
constexpr std::string_view kOfKey = " of ";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// An owner may hold any byte (a file name need not be text); the line holds
// it as printable ASCII, every other byte and '%' itself as %XX.
std::string Escaped(std::string_view bytes) {
  std::string text;
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    // The space is escaped as well, so "a b%" becomes "a%20b%25". A line feed in an owner becomes
    // %0A and cannot split the owner line.
    if (byte > ' ' && byte < 0x7F && byte != '%') {
      text += ch;
    } else {
      text += '%';
      text += kHexDigits[byte >> 4];
      text += kHexDigits[byte & 0xF];
    }
  }
  return text;
}

// Takes only what Escaped could need: printable ASCII and %XX with capital hex digits. A raw
// space, "%2f" or a cut escape gives nullopt.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte <= ' ' || byte >= 0x7F) {
      return std::nullopt;
    }
    if (byte != '%') {
      bytes += text[i];
      continue;
    }
    // Both digits must lie inside the text: for "%4", i + 2 is 2 and the size is 2, so it is
    // refused before text[i + 2] is read.
    if (i + 2 >= text.size()) {
      return std::nullopt;
    }
    const std::size_t high = kHexDigits.find(text[i + 1]);
    const std::size_t low = kHexDigits.find(text[i + 2]);
    if (high == std::string_view::npos || low == std::string_view::npos) {
      return std::nullopt;
    }
    // "%2F" gives high 2 and low 15, so 2 * 16 + 15 = 47, which is '/'. The loop's own ++i then
    // steps over the third character.
    bytes += static_cast<char>(high << 4 | low);
    i += 2;
  }
  return bytes;
}

// A decimal 32-bit number and nothing else.
std::optional<std::int32_t> Number(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes a minus sign but no plus sign or leading space, and reports a number that
  // does not fit. It stops at the first character that is no digit, so "12x" is caught by stop !=
  // end.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

// Slots 1 to 20 of Top, then of Arc, each as its two numbers; slot 0 holds
// nothing and is not written.
void AppendState(std::string& text, const GraphTables& state) {
  bool first = true;
  for (const auto* table : {&state.Top, &state.Arc}) {
    for (int n = 1; n <= kMaxSlot; ++n) {
      for (const std::int32_t value : {(*table)[n].X, (*table)[n].Y}) {
        // Spaces stand only between numbers, never at the end of the line; ParseState counts on
        // that.
        if (!first) {
          text += ' ';
        }
        first = false;
        text += std::to_string(value);
      }
    }
  }
  text += '\n';
}

std::optional<GraphTables> ParseState(std::string_view line) {
  GraphTables state;
  std::size_t from = 0;
  for (auto* table : {&state.Top, &state.Arc}) {
    for (int n = 1; n <= kMaxSlot; ++n) {
      for (std::int32_t* value : {&(*table)[n].X, &(*table)[n].Y}) {
        // After a line's last number, from is one past its size. The line "5" leaves from at 2
        // with size 1, so the search for a second number ends here.
        if (from > line.size()) {
          return std::nullopt;
        }
        // The last number has no space after it, so npos is brought down to the line's end. Two
        // spaces in a row or one at the end give an empty piece, which Number refuses.
        const std::size_t space = std::min(line.find(' ', from), line.size());
        const std::optional<std::int32_t> number = Number(line.substr(from, space - from));
        if (!number) {
          return std::nullopt;
        }
        *value = *number;
        from = space + 1;
      }
    }
  }
  // The last number leaves from at size + 1, as if a space followed it; a smaller value means that
  // text is left over.
  if (from != line.size() + 1) {
    return std::nullopt;  // more than 80 numbers
  }
  return state;
}

}  // namespace

GraphTables TablesOf(const GraphStore& store) {
  // The tables start as zeros, so a store with fewer slots leaves the rest at zero, and entries
  // past kSlotCount are not copied.
  GraphTables tables;
  std::copy_n(store.Top.begin(), std::min<std::size_t>(store.Top.size(), kSlotCount),
              tables.Top.begin());
  std::copy_n(store.Arc.begin(), std::min<std::size_t>(store.Arc.size(), kSlotCount),
              tables.Arc.begin());
  return tables;
}

void PutTables(GraphStore& store, const GraphTables& tables) {
  // assign also sets the size, so both of the store's tables end with exactly kSlotCount entries.
  store.Top.assign(tables.Top.begin(), tables.Top.end());
  store.Arc.assign(tables.Arc.begin(), tables.Arc.end());
}

GraphHistory::GraphHistory(const GraphTables& current) : States{current} {}

void GraphHistory::Record(const GraphTables& before, const GraphTables& after) {
  if (before == after) {
    return;
  }
  // Drops the states after the current one, which makes States.back() the state the graph was in
  // for the next test.
  States.resize(At + 1);
  // With A and B held and B current, recording C to D gives A, B, C, D: one undo leads to C, the
  // next to B.
  if (States.back() != before) {
    States.push_back(before);
  }
  States.push_back(after);
  // A hundred changes lie between 101 states. One call can add two states, so 101 may grow to 103,
  // and the two oldest then go.
  if (States.size() > kMaxChanges + 1) {
    States.erase(States.begin(), States.end() - static_cast<std::ptrdiff_t>(kMaxChanges + 1));
  }
  // Set only after the erase, which shifts every index.
  At = States.size() - 1;
}

bool GraphHistory::CanUndo() const { return At > 0; }

bool GraphHistory::CanRedo() const { return At + 1 < States.size(); }

const GraphTables* GraphHistory::Undo() {
  if (!CanUndo()) {
    return nullptr;
  }
  // The pointer leads into States, so use or copy the tables before the next Record, which may
  // move or drop them.
  return &States[--At];
}

const GraphTables* GraphHistory::Redo() {
  if (!CanRedo()) {
    return nullptr;
  }
  return &States[++At];
}

const GraphTables& GraphHistory::Current() const { return States[At]; }

std::size_t GraphHistory::Changes() const { return States.size() - 1; }

std::size_t GraphHistory::Undoable() const { return At; }

std::string GraphHistory::Text(std::string_view owner) const {
  std::string text(kHeader);
  text.append("\n").append(kOwnerKey).append(Escaped(owner)).append("\n");
  text.append(kAtKey).append(std::to_string(At)).append(kOfKey);
  text.append(std::to_string(States.size())).append("\n");
  for (const GraphTables& state : States) {
    AppendState(text, state);
  }
  return text;
}

std::optional<GraphHistory> GraphHistory::FromText(std::string_view text,
                                                   std::string_view owner) {
  // Every line ends in LF, the last one too, so that a cut text is never one.
  std::vector<std::string_view> lines;
  // An empty text yields no lines and fails the size test below.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      return std::nullopt;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // Three heading lines and at least one state make four. The size is tested first, so that the
  // indexing after it stays in range.
  if (lines.size() < 4 || lines[0] != kHeader || !lines[1].starts_with(kOwnerKey) ||
      !lines[2].starts_with(kAtKey)) {
    return std::nullopt;
  }
  const std::optional<std::string> named = Unescaped(lines[1].substr(kOwnerKey.size()));
  const std::string_view place = lines[2].substr(kAtKey.size());
  const std::size_t of = place.find(kOfKey);
  if (!named || *named != owner || of == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<std::int32_t> at = Number(place.substr(0, of));
  const std::optional<std::int32_t> count = Number(place.substr(of + kOfKey.size()));
  // The count is tested for being below 1 before its cast, which would turn a negative number into
  // a huge one. Requiring at < count keeps States[At] valid: "at 2 of 3" passes with three state
  // lines, "at 3 of 3" does not.
  if (!at || !count || *count < 1 || static_cast<std::size_t>(*count) > kMaxChanges + 1 ||
      *at < 0 || *at >= *count || static_cast<std::size_t>(*count) != lines.size() - 3) {
    return std::nullopt;
  }
  // The default constructor puts in one state of zeros, which must go before the read ones are
  // added. As count is at least 1, the list is not empty when returned.
  GraphHistory history;
  history.States.clear();
  for (std::size_t i = 3; i < lines.size(); ++i) {
    std::optional<GraphTables> state = ParseState(lines[i]);
    if (!state) {
      return std::nullopt;
    }
    history.States.push_back(*state);
  }
  history.At = static_cast<std::size_t>(*at);
  return history;
}

}  // namespace grafwalk
