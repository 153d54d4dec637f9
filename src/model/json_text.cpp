/*
 * Appends JSON strings and "key":value pairs to a text the caller owns. The field functions write
 * no commas or braces; the caller places them.
 */
#include "model/json_text.h"

namespace grafwalk {

void AppendJsonString(std::string& out, std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  out += '"';
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      // Bytes from 0x80 up pass unchanged, so the text must be UTF-8 for the result to be valid
      // JSON.
      out += ch;
    }
  }
  out += '"';
}

void AppendJsonField(std::string& out, std::string_view key, std::string_view text) {
  AppendJsonString(out, key);
  out += ':';
  AppendJsonString(out, text);
}

void AppendJsonField(std::string& out, std::string_view key, int number) {
  AppendJsonString(out, key);
  out += ':';
  out += std::to_string(number);
}

void AppendJsonField(std::string& out, std::string_view key, bool flag) {
  AppendJsonString(out, key);
  out += flag ? ":true" : ":false";
}

}  // namespace grafwalk
