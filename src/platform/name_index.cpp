#include "platform/name_index.h"

#include <algorithm>
#include <array>
#include <bit>

namespace grafwalk {

namespace {

// Names are hashed and compared a byte at a time in the inner loop of reading
// and writing; a table lowers a letter without a test of its own.
constexpr std::array<unsigned char, 256> kLowerAscii = [] {
  std::array<unsigned char, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i - 'A' + 'a' : i);
  }
  return table;
}();

unsigned char LowerAscii(char ch) { return kLowerAscii.data()[static_cast<unsigned char>(ch)]; }

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  const char* p = a.data();
  const char* q = b.data();
  for (const char* end = p + a.size(); p != end; ++p, ++q) {
    if (LowerAscii(*p) != LowerAscii(*q)) {
      return false;
    }
  }
  return true;
}

NameIndex::NameIndex() : Slots(SlotsFor(0), 0) {}

std::uint64_t NameIndex::Hash(Name name) {
  std::uint64_t hash =
      14695981039346656037ULL ^ (std::uint64_t{name.Scope} * 0x9E3779B97F4A7C15ULL);
  for (const char *p = name.Text.data(), *end = p + name.Text.size(); p != end; ++p) {
    hash = (hash ^ LowerAscii(*p)) * 1099511628211ULL;
  }
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDULL;
  return hash ^ (hash >> 33);
}

std::size_t NameIndex::SlotsFor(std::size_t count) {
  return std::bit_ceil(std::max<std::size_t>(8, 2 * count));
}

}  // namespace grafwalk
