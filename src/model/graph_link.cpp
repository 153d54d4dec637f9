/*
 * Packs a graph's tables into a short text for a link and reads it back. Writing runs ValuesOf,
 * ZigZag, AppendVarint and Base64Url in turn; reading runs the inverse steps backwards, and the
 * first one that fails ends it with a problem and empty tables. The order of numbers in ValuesOf
 * and TablesFrom must stay the same, or links already made would read as other graphs.
 * LinkProblemText words the outcome, and HoldsNothing tells whether a store has anything to lose.
 */
#include "model/graph_link.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace grafwalk {

namespace {

constexpr std::string_view kPrefix = "g1.";
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kValueCount = 4 * kMaxSlot;
// A 32-bit number takes at most five bytes of seven bits.
constexpr int kMaxVarintBytes = 5;

// The numbers in the order the link keeps them.
std::array<std::int32_t, kValueCount> ValuesOf(const GraphTables& tables) {
  std::array<std::int32_t, kValueCount> values{};
  for (int slot = 1; slot <= kMaxSlot; ++slot) {
    const auto i = static_cast<std::size_t>(slot);
    // Slot 1 goes to index 0 of each group of 20, so the Y of slot 3 is at 20 + 2 = 22.
    const auto at = static_cast<std::size_t>(slot - 1);
    values[at] = tables.Top[i].X;
    values[kMaxSlot + at] = tables.Top[i].Y;
    values[2 * kMaxSlot + at] = TopA(tables.Arc[i]);
    values[3 * kMaxSlot + at] = TopB(tables.Arc[i]);
  }
  return values;
}

GraphTables TablesFrom(const std::array<std::int32_t, kValueCount>& values) {
  GraphTables tables;
  for (int slot = 1; slot <= kMaxSlot; ++slot) {
    const auto i = static_cast<std::size_t>(slot);
    const auto at = static_cast<std::size_t>(slot - 1);
    tables.Top[i] = {values[at], values[kMaxSlot + at]};
    // The third and fourth groups, read through TopA and TopB, go back as the arc pair's first and
    // second numbers.
    tables.Arc[i] = {values[2 * kMaxSlot + at], values[3 * kMaxSlot + at]};
  }
  return tables;
}

// Maps 0, -1, 1, -2 to 0, 1, 2, 3, so that small negative numbers stay short too. The shift is
// done on unsigned bits, where losing the top bit is well defined.
std::uint32_t ZigZag(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  return (bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u);
}

std::int32_t UnZigZag(std::uint32_t bits) {
  const std::uint32_t magnitude = bits >> 1;
  // An odd number was negative: 3 gives magnitude 1, and ~1 is -2.
  return static_cast<std::int32_t>((bits & 1u) != 0 ? ~magnitude : magnitude);
}

void AppendVarint(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  // The low seven bits go first, and 0x80 marks that more follow: 300 becomes AC 02.
  while (value >= 0x80) {
    bytes.push_back(static_cast<std::uint8_t>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  bytes.push_back(static_cast<std::uint8_t>(value));
}

std::string Base64Url(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const std::uint8_t byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      text += kAlphabet[(buffer >> bits) & 0x3F];
    }
  }
  // The two or four bits left over are filled up with zeros on the right: the single byte FF gives
  // "_w".
  if (bits > 0) {
    text += kAlphabet[(buffer << (6 - bits)) & 0x3F];
  }
  return text;
}

// nullopt for a character outside the alphabet, a length no byte count
// gives, or leftover bits that are not zero: each graph has one text.
std::optional<std::vector<std::uint8_t>> FromBase64Url(std::string_view text) {
  // One, two or three bytes make two, three or four characters. A single character over would
  // carry six bits, too few for a byte.
  if (text.size() % 4 == 1) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char ch : text) {
    const std::size_t digit = kAlphabet.find(ch);
    if (digit == std::string_view::npos) {
      return std::nullopt;
    }
    // At most twelve bits are pending at a time, so the mask drops only bits already written out.
    buffer = ((buffer << 6) | static_cast<std::uint32_t>(digit)) & 0xFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  // "_x" would give the same byte FF as "_w", but its last four bits are 0001, so it is refused.
  if ((buffer & ((1u << bits) - 1)) != 0) {
    return std::nullopt;
  }
  return bytes;
}

// Reads exactly kValueCount shortest varints that fill the bytes.
std::optional<std::array<std::int32_t, kValueCount>> ReadValues(
    const std::vector<std::uint8_t>& bytes) {
  std::array<std::int32_t, kValueCount> values{};
  std::size_t at = 0;
  for (std::int32_t& value : values) {
    std::uint32_t bits = 0;
    for (int n = 0;; ++n) {
      // Stops at the end of the bytes before reading past it, and after a fifth byte that still
      // asks for another.
      if (at == bytes.size() || n == kMaxVarintBytes) {
        return std::nullopt;
      }
      const std::uint8_t byte = bytes[at++];
      const std::uint32_t part = byte & 0x7Fu;
      // The fifth byte has room for the top four bits only; a last byte of
      // zero would be a longer way of writing a shorter number.
      if ((n == kMaxVarintBytes - 1 && part > 0x0F) || (n > 0 && byte == 0)) {
        return std::nullopt;
      }
      // Bytes AC 02 give 44 + (2 << 7) = 300. The fifth byte is shifted by 28, where its four
      // allowed bits just fit.
      bits |= part << (7 * n);
      if ((byte & 0x80) == 0) {
        break;
      }
    }
    value = UnZigZag(bits);
  }
  // Bytes left after the last number would let one graph have several texts.
  if (at != bytes.size()) {
    return std::nullopt;
  }
  return values;
}

}  // namespace

std::string GraphLinkFragment(const GraphTables& tables) {
  std::vector<std::uint8_t> bytes;
  // Numbers from -64 to 63 take one byte each. An empty graph is thus 80 zero bytes, which make
  // 107 characters, or 110 with the prefix.
  for (const std::int32_t value : ValuesOf(tables)) {
    AppendVarint(bytes, ZigZag(value));
  }
  return std::string(kPrefix) + Base64Url(bytes);
}

LinkedGraph ReadGraphLink(std::string_view fragment) {
  if (!fragment.starts_with(kPrefix)) {
    // "g", a version number and a dot is a graph's fragment of some version.
    const std::size_t dot = fragment.find('.');
    // "g2.x" counts as another version; "g.x" has no digits and "g1" no dot, so both hold no
    // graph. The size test comes first, so that fragment[0] exists.
    const bool versioned = fragment.size() > 2 && fragment[0] == 'g' && dot != std::string_view::npos &&
                           dot > 1 &&
                           fragment.substr(1, dot - 1).find_first_not_of("0123456789") ==
                               std::string_view::npos;
    return {versioned ? LinkProblem::OtherVersion : LinkProblem::NoGraph, {}};
  }
  const std::optional<std::vector<std::uint8_t>> bytes =
      FromBase64Url(fragment.substr(kPrefix.size()));
  if (!bytes) {
    return {LinkProblem::Damaged, {}};
  }
  const std::optional<std::array<std::int32_t, kValueCount>> values = ReadValues(*bytes);
  if (!values) {
    return {LinkProblem::Damaged, {}};
  }
  return {LinkProblem::None, TablesFrom(*values)};
}

std::string_view LinkProblemText(LinkProblem problem) {
  switch (problem) {
    case LinkProblem::None:
      return "";
    case LinkProblem::NoGraph:
      return "The link holds no graph; the graph stays as it was";
    case LinkProblem::OtherVersion:
      return "The link's graph was written by another version of grafwalk; the graph stays as "
             "it was";
    case LinkProblem::Damaged:
      return "The link's graph is damaged or cut short; the graph stays as it was";
  }
  // Reached only for a value that is none of the enumerators.
  return "";
}

bool HoldsNothing(const GraphStore& store) {
  for (int slot = 1; slot <= kMaxSlot; ++slot) {
    if (IsVertexOccupied(store, slot) || IsArcOccupied(store, slot)) {
      return false;
    }
  }
  return true;
}

}  // namespace grafwalk
