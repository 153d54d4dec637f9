/*
 * Checks how stored setting texts, which may be absent, turn into a flag or a number, with
 * unusable text giving false or none.
 */
#include "model/user_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace grafwalk {
namespace {

// The whole text must match, in whatever case: "TRUE" counts, "true " and "truer" do not.
TEST(UserSettings, OnlyAStoredTrueShowsTheLengths) {
  const struct {
    std::optional<std::string_view> Stored;
    bool Shown;
  } cases[] = {
      {std::nullopt, false}, {"true", true},   {"True", true},   {"TRUE", true},
      {"false", false},      {"", false},      {"1", false},     {"yes", false},
      {"true ", false},      {"truer", false}, {"tru", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored.value_or("(none)"));
    EXPECT_EQ(StoredLengths(c.Stored), c.Shown);
  }
  // What LengthsSetting writes must read back as the same flag.
  for (const bool shown : {false, true}) {
    EXPECT_EQ(StoredLengths(LengthsSetting(shown)), shown);
  }
}

// 99999999999 would fit the 64-bit result yet gives none, so the accepted range is narrower than
// the type.
TEST(UserSettings, AStoredNumberIsAWholeNumberOrNone) {
  const struct {
    std::optional<std::string_view> Stored;
    std::optional<std::int64_t> Number;
  } cases[] = {
      {std::nullopt, std::nullopt}, {"200", 200},          {"-30", -30},
      {"0", 0},                     {"fast", std::nullopt}, {"", std::nullopt},
      {"2 ", std::nullopt},         {"99999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored.value_or("(none)"));
    EXPECT_EQ(StoredNumber(c.Stored), c.Number);
  }
}

}  // namespace
}  // namespace grafwalk
