// A text made fit to show: bytes that are not UTF-8 written as \xHH.
#pragma once

#include <string>
#include <string_view>

namespace grafwalk {

// text as valid UTF-8 for showing to the user: a byte that is not part of a
// well-formed UTF-8 sequence (a file name need not be in any encoding) is
// shown as \xHH, so that it stays visible instead of becoming U+FFFD and two
// names that differ in such a byte look different.
std::string VisibleText(std::string_view text);

}  // namespace grafwalk
