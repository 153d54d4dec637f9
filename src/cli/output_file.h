#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace grafwalk::cli {

// Puts bytes at path, the name taken byte for byte. A regular file, or a
// name where nothing is yet, is written in full beside it and then renamed
// into place, so that a failure leaves the old file or nothing, never a part;
// through a symbolic link, the link's target is the file replaced. A file
// that is there keeps its permission bits. Anything else (a device, a pipe,
// a terminal) is written directly. Returns "cannot write PATH: REASON" when
// it fails.
[[nodiscard]] std::optional<std::string> WriteOutput(const std::string& path,
                                                     std::string_view bytes);
// The same, with only the reason ("Permission denied") coming back.
[[nodiscard]] std::optional<std::string> WriteOutputReason(const std::string& path,
                                                           std::string_view bytes);

// Writes bytes to the standard output, all of them; returns "cannot write
// the standard output: REASON" when it fails.
[[nodiscard]] std::optional<std::string> WriteStandardOutput(std::string_view bytes);

// Whether the two names lead to one file, through links of either kind;
// false when either leads nowhere.
bool SameFile(const std::string& one, const std::string& other);

}  // namespace grafwalk::cli
