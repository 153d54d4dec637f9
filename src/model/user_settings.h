// The user's own settings as stored text: what each stored value means.
#pragma once

// The front ends keep the settings where their platform keeps such things
// (grafwalk.conf, the browser's storage); what a stored text means is the
// same everywhere.

#include <cstdint>
#include <optional>
#include <string_view>

namespace grafwalk {

// Whether the arcs show their lengths: only a stored "true" (in any case)
// says so; anything else leaves the arcs' numbers.
bool StoredLengths(std::optional<std::string_view> stored);
std::string_view LengthsSetting(bool shown);

// A stored whole number (the pace, the zoom), nullopt when there is none.
std::optional<std::int64_t> StoredNumber(std::optional<std::string_view> stored);

}  // namespace grafwalk
