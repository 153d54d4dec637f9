/*
 * Translates settings between stored text and values; text that is absent or does not parse gives
 * false or nullopt, not an error.
 */
#include "model/user_settings.h"

#include <algorithm>
#include <cctype>

#include "platform/int_conv.h"

namespace grafwalk {

bool StoredLengths(std::optional<std::string_view> stored) {
  constexpr std::string_view kTrue = "true";
  // Passing both ends compares the lengths too, so "tru" and "trues" are both refused.
  return stored && std::equal(stored->begin(), stored->end(), kTrue.begin(), kTrue.end(),
                              [](char a, char b) {
                                // The cast is needed because tolower is undefined for negative
                                // char values.
                                return std::tolower(static_cast<unsigned char>(a)) == b;
                              });
}

std::string_view LengthsSetting(bool shown) { return shown ? "true" : "false"; }

std::optional<std::int64_t> StoredNumber(std::optional<std::string_view> stored) {
  if (!stored) {
    return std::nullopt;
  }
  const std::optional<std::int32_t> number = TryStrToInt(*stored);
  return number ? std::optional<std::int64_t>(*number) : std::nullopt;
}

}  // namespace grafwalk
