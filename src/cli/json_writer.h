#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace grafwalk::cli {

// Compact JSON, written as it is built. Strings are escaped so that the text
// can also sit inside an HTML script element: <, > and & become \u003c,
// \u003e and \u0026.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view name);
  JsonWriter& Value(std::int64_t number);
  JsonWriter& Value(std::string_view text);
  JsonWriter& Value(bool flag);

  const std::string& Text() const { return Out; }

 private:
  void Separate();
  void String(std::string_view text);

  std::string Out;
  bool NeedComma = false;
};

}  // namespace grafwalk::cli
