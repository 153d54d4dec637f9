#include "cli/json_writer.h"

#include <array>

namespace grafwalk::cli {

JsonWriter& JsonWriter::BeginObject() {
  Separate();
  Out += '{';
  NeedComma = false;
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  Out += '}';
  NeedComma = true;
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Separate();
  Out += '[';
  NeedComma = false;
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  Out += ']';
  NeedComma = true;
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  Separate();
  String(name);
  Out += ':';
  NeedComma = false;
  return *this;
}

JsonWriter& JsonWriter::Value(std::int64_t number) {
  Separate();
  Out += std::to_string(number);
  NeedComma = true;
  return *this;
}

JsonWriter& JsonWriter::Value(std::string_view text) {
  Separate();
  String(text);
  NeedComma = true;
  return *this;
}

JsonWriter& JsonWriter::Value(bool flag) {
  Separate();
  Out += flag ? "true" : "false";
  NeedComma = true;
  return *this;
}

void JsonWriter::Separate() {
  if (NeedComma) {
    Out += ',';
  }
}

void JsonWriter::String(std::string_view text) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  Out += '"';
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': Out += "\\\""; break;
      case '\\': Out += "\\\\"; break;
      case '\n': Out += "\\n"; break;
      case '\r': Out += "\\r"; break;
      case '\t': Out += "\\t"; break;
      default:
        if (byte < 0x20 || ch == '<' || ch == '>' || ch == '&') {
          Out += "\\u00";
          Out += kHex[byte >> 4];
          Out += kHex[byte & 0xF];
        } else {
          Out += ch;
        }
    }
  }
  Out += '"';
}

}  // namespace grafwalk::cli
