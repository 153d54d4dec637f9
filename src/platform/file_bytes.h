// A whole file's bytes: read within a size limit, and saved keeping owner, group, mode and links.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grafwalk {

enum class FileReadStatus { Read, Missing, Unreadable };

struct FileReadResult {
  FileReadStatus Status = FileReadStatus::Read;
  // Why a file is missing or unreadable: "No such file or directory",
  // "Permission denied", "not a regular file", "larger than 1 MiB", ...
  std::string Reason;
};

// Reads the file at path into bytes when it is a regular file of at most
// limit bytes; a larger one is not read at all. What is not a regular file,
// such as a device or a pipe, is never opened, so that reading it cannot
// block or have effects of its own. Unless the read went well, bytes holds
// nothing of use.
FileReadResult ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes);

// The reason given for a file of more than limit bytes: "larger than 1 MiB".
std::string TooLargeReason(std::size_t limit);

// Puts bytes in the file at path, following symbolic links, and tells whether
// they are all there and flushed to the disk. A file that is not a regular
// one, or that the user may not write, is left alone; even root leaves alone
// what no permission bit lets anyone write, as careful editors do. The new
// bytes replace the file in one rename of a temporary file beside it when
// that keeps its owner, group, permission bits and links, and the folder is
// flushed after the rename; otherwise the file is written in place, cut to
// the new length and flushed. A new file is made by the rename.
[[nodiscard]] bool SaveFileBytes(const std::string& path, std::string_view bytes);

// The one temporary file that a save of the file fileName writes beside it.
// The name is the same at every save, so that a save finds and removes one
// that a crash left behind, and it fits nameMax bytes however long fileName is.
std::string SaveTempName(std::string_view fileName, std::size_t nameMax = 255);

// Sixteen hexadecimal digits of a 64-bit hash of text, the same on every
// platform and at every run, for names made from other names.
std::string NameHash(std::string_view text);

}  // namespace grafwalk
