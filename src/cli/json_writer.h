#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace grafwalk::cli {

// Builds one compact JSON text (no blanks) call by call; the commas come by
// themselves. Strings are escaped as JSON asks, and '<', '>' and '&' as
// \u003c, \u003e and \u0026 besides, so that the text can stand inside an
// HTML script element as it is.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // In an object, the name of the value that comes next.
  JsonWriter& Key(std::string_view key);
  JsonWriter& Value(std::int64_t number);
  JsonWriter& Value(std::string_view text);
  JsonWriter& Value(bool flag);

  // Any other integer type, so that an int does not turn into a bool.
  template <std::integral T>
    requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)))
  JsonWriter& Value(T number) {
    return Value(static_cast<std::int64_t>(number));
  }
  // A string literal, which would otherwise turn into a bool.
  JsonWriter& Value(const char* text) { return Value(std::string_view(text)); }

  const std::string& Text() const { return Out; }

 private:
  void BeforeValue();
  JsonWriter& Open(char bracket);
  JsonWriter& Close(char bracket);
  void Quoted(std::string_view text);

  std::string Out;
  // One entry per open object or array: whether it holds anything yet.
  std::vector<bool> Filled;
  bool AfterKey = false;
};

}  // namespace grafwalk::cli
