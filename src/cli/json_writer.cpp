/*
 * Appends JSON tokens to one string, with a stack of flags deciding where commas go. Keys, values
 * and opening brackets pass through BeforeValue before adding their text, so a nested container
 * counts as an entry of the one around it. Calls must nest: each Close drops the flag its Open
 * pushed.
 */
#include "cli/json_writer.h"

#include <cassert>

namespace grafwalk::cli {

// A value right after a key takes no comma, as Key has already seen to it. Otherwise the innermost
// flag decides: in [1,2] the 1 finds false and sets it, the 2 finds true and adds the comma.
void JsonWriter::BeforeValue() {
  if (AfterKey) {
    AfterKey = false;
    return;
  }
  if (!Filled.empty()) {
    if (Filled.back()) {
      Out += ',';
    }
    Filled.back() = true;
  }
}

JsonWriter& JsonWriter::Open(char bracket) {
  BeforeValue();
  Out += bracket;
  Filled.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
  assert(!Filled.empty() && !AfterKey);
  Filled.pop_back();
  Out += bracket;
  return *this;
}

JsonWriter& JsonWriter::BeginObject() { return Open('{'); }
JsonWriter& JsonWriter::EndObject() { return Close('}'); }
JsonWriter& JsonWriter::BeginArray() { return Open('['); }
JsonWriter& JsonWriter::EndArray() { return Close(']'); }

JsonWriter& JsonWriter::Key(std::string_view key) {
  assert(!AfterKey);
  BeforeValue();
  Quoted(key);
  Out += ':';
  AfterKey = true;
  return *this;
}

JsonWriter& JsonWriter::Value(std::int64_t number) {
  BeforeValue();
  Out += std::to_string(number);
  return *this;
}

JsonWriter& JsonWriter::Value(std::string_view text) {
  BeforeValue();
  Quoted(text);
  return *this;
}

JsonWriter& JsonWriter::Value(bool flag) {
  BeforeValue();
  Out += flag ? "true" : "false";
  return *this;
}

void JsonWriter::Quoted(std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  Out += '"';
  for (const char ch : text) {
    switch (ch) {
      case '"': Out += "\\\""; break;
      case '\\': Out += "\\\\"; break;
      case '\b': Out += "\\b"; break;
      case '\f': Out += "\\f"; break;
      case '\n': Out += "\\n"; break;
      case '\r': Out += "\\r"; break;
      case '\t': Out += "\\t"; break;
      default: {
        // Unsigned, so that UTF-8 bytes from 0x80 up are copied and not taken for negative control
        // characters.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || ch == '<' || ch == '>' || ch == '&') {
          Out += "\\u00";
          Out += kHex[byte >> 4];
          Out += kHex[byte & 0xF];
        } else {
          Out += ch;
        }
      }
    }
  }
  Out += '"';
}

}  // namespace grafwalk::cli
