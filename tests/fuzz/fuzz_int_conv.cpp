// Any text through the text-to-integer conversion: an accepted text names its
// value, and the decimal text of that value reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/int_conv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> value = grafwalk::TryStrToInt(text);
  if (!value) {
    return 0;
  }
  if (grafwalk::TryStrToInt(grafwalk::IntToStr(*value)) != value) {
    std::abort();
  }
  // Whatever was accepted ends in a digit of its number.
  const char last = text.back();
  const bool digit = (last >= '0' && last <= '9') || (last >= 'a' && last <= 'f') ||
                     (last >= 'A' && last <= 'F');
  if (!digit) {
    std::abort();
  }
  return 0;
}
