/*
 * Checks that well-formed UTF-8 passes through VisibleText unchanged, while each byte outside it
 * becomes a backslash, an x and two hex digits.
 */
#include "model/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace grafwalk {
namespace {

// A rejected sequence is escaped byte by byte, and reading resumes after it: E2 82 before "z"
// gives two escapes and a plain z. F4 8F BF BF encodes U+10FFFF and stays; F4 90 80 80 lies beyond
// and gives four escapes.
TEST(VisibleText, KeepsUtf8AndShowsEveryOtherByte) {
  const struct {
    const char* Name;
    std::string Text;
    std::string Shown;
  } cases[] = {
      {"ASCII and markup", "/tmp/<img src=x>.ini", "/tmp/<img src=x>.ini"},
      {"Cyrillic, CJK and a four-byte emoji", "граф 图 \xF0\x9F\x98\x80", "граф 图 \xF0\x9F\x98\x80"},
      {"a lone 0xFF", "graph\xFF.ini", "graph\\xFF.ini"},
      {"Latin-1 letters", "caf\xE9 na\xEFve", "caf\\xE9 na\\xEFve"},
      {"a cut sequence at the end", "a\xD0", "a\\xD0"},
      {"a cut three-byte sequence before ASCII", "\xE2\x82z", "\\xE2\\x82z"},
      {"a stray continuation byte", "\x80x", "\\x80x"},
      {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"an overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"the largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"a NUL byte stays", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisibleText(c.Text), c.Shown) << c.Name;
  }
}

}  // namespace
}  // namespace grafwalk
