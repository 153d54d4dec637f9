/*
 * Tests the conversion of text to a 32-bit integer, which gives nothing unless the whole text is a
 * number in range.
 */
#include "platform/int_conv.h"

#include <gtest/gtest.h>

namespace grafwalk {
namespace {

struct Case {
  const char* Text;
  std::optional<std::int32_t> Expected;
};

TEST(TryStrToInt, AcceptsOnlyAWholeNumber) {
  // Blanks may lead but not trail, and a sign may stand before a hex prefix. Hex is held to the
  // signed range as well: $80000000 is 2147483648, one too many, and does not wrap to a negative
  // number.
  const Case cases[] = {
      {"5", 5},
      {"  5", 5},
      {"\t7", 7},
      {"-3", -3},
      {"+12", 12},
      {"0", 0},
      {"007", 7},
      {"$10", 16},
      {"x1F", 31},
      {"X1f", 31},
      {"0x10", 16},
      {"0X10", 16},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"$7FFFFFFF", 2147483647},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"5 ", std::nullopt},
      {"12abc", std::nullopt},
      {"abc", std::nullopt},
      {"1.5", std::nullopt},
      {"--1", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"1e3", std::nullopt},
      {"12G", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TryStrToInt(c.Text), c.Expected) << "text '" << c.Text << "'";
  }
}

TEST(TryStrToInt, StopsAtAnEmbeddedNul) {
  // The length of 2 keeps the NUL in the view; without it the view would end at 5 and convert.
  EXPECT_EQ(TryStrToInt(std::string_view("5\0", 2)), std::nullopt);
}

}  // namespace
}  // namespace grafwalk
