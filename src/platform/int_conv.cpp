/*
 * Converts between text and integers. Parsing takes leading blanks, one sign, a hexadecimal prefix
 * and then digits to the very end, so a trailing blank makes the whole text invalid.
 */
#include "platform/int_conv.h"

namespace grafwalk {

namespace {

int DigitValue(char ch, int base) {
  int value = -1;
  if (ch >= '0' && ch <= '9') {
    value = ch - '0';
  } else if (ch >= 'a' && ch <= 'f') {
    value = ch - 'a' + 10;
  } else if (ch >= 'A' && ch <= 'F') {
    value = ch - 'A' + 10;
  }
  // In base 10 the letters' values, 10 to 15, are refused here.
  return value < base ? value : -1;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
    ++pos;
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int base = 10;
  if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
    base = 16;
    ++pos;
  } else if (pos + 1 < text.size() && text[pos] == '0' &&
             (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  }
  // A bare sign or prefix, such as "-" or "0x", has no digits and gives no value.
  if (pos == text.size()) {
    return std::nullopt;
  }
  // The magnitude may reach 2^31 only for a negative number.
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = DigitValue(text[pos], base);
    if (digit < 0) {
      return std::nullopt;
    }
    magnitude = magnitude * base + digit;
    // Tested after each digit, so the 64-bit magnitude cannot overflow however long the text is;
    // "$FFFFFFFF" reaches 4294967295 and is refused, not wrapped to -1.
    if (magnitude > limit) {
      return std::nullopt;
    }
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

}  // namespace grafwalk
