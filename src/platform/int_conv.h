// Text to a 32-bit integer with a success report, and an integer to its decimal text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grafwalk {

// Text to a 32-bit signed integer, accepted only when the whole text is one
// number: leading blanks, an optional sign, then decimal digits or a
// hexadecimal number introduced by '$', 'x' or '0x' (either case).
std::optional<std::int32_t> TryStrToInt(std::string_view text);

std::string IntToStr(std::int64_t value);

}  // namespace grafwalk
