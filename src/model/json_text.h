// JSON text for the page: strings and fields appended to a text being built.
#pragma once

#include <string>
#include <string_view>

namespace grafwalk {

// text as a JSON string, quoted; quotes, backslashes and control characters
// escaped, every other byte kept as it is.
void AppendJsonString(std::string& out, std::string_view text);

// "key":value
void AppendJsonField(std::string& out, std::string_view key, std::string_view text);
void AppendJsonField(std::string& out, std::string_view key, int number);
void AppendJsonField(std::string& out, std::string_view key, bool flag);

}  // namespace grafwalk
