#include "platform/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#endif

namespace grafwalk {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotRegular = "not a regular file";

std::string ErrorText(int error) { return std::generic_category().message(error); }

fs::path ResolveLinks(fs::path target) {
  std::error_code ec;
  // A bounded walk, so that a loop of links cannot hang the save.
  for (int hop = 0; hop < 40 && fs::is_symlink(target, ec); ++hop) {
    fs::path link = fs::read_symlink(target, ec);
    if (ec) {
      break;
    }
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target;
}

#if defined(__unix__) || defined(__APPLE__)

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : Fd(fd) {}
  ~FileDescriptor() {
    if (Fd >= 0) {
      ::close(Fd);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  bool IsOpen() const { return Fd >= 0; }
  int Get() const { return Fd; }
  bool Close() {
    const int fd = Fd;
    Fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int Fd;
};

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ::ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Whether the user may write path, the way a careful editor decides it: even
// root leaves alone what no permission bit lets anyone write (vim calls such a
// file read-only and will not write it without being forced).
bool MayWrite(const fs::path& path, mode_t mode, int access) {
  return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) == 0;
}

bool FolderTakesNewFiles(const fs::path& folder) {
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && MayWrite(folder, info.st_mode, W_OK | X_OK);
}

std::size_t NameMax(const fs::path& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// Gives a new file the owner, group and permission bits of the old one, and
// tells whether all three took.
bool TakeIdentity(int fd, const struct stat& old) {
  constexpr mode_t kBits = 07777;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 || ::fchmod(fd, old.st_mode & kBits) != 0) {
    return false;
  }
  struct stat now {};
  return ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
         (now.st_mode & kBits) == (old.st_mode & kBits);
}

bool SyncFolder(const fs::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.IsOpen()) {
    return false;
  }
  // Some file systems cannot flush a folder; there the rename is all there is.
  return (::fsync(dir.Get()) == 0 || errno == EINVAL) && dir.Close();
}

enum class ReplaceOutcome { Replaced, Failed, WriteInPlace };

// Writes the text to the temporary file and renames it over the target. With
// an old file, a rename that would not keep its identity is not done.
ReplaceOutcome Replace(const fs::path& target, const fs::path& temp, const fs::path& folder,
                       std::string_view text, const struct stat* old) {
  FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             old != nullptr ? 0600 : 0666));
  if (!file.IsOpen()) {
    return ReplaceOutcome::Failed;
  }
  const auto discard = [&](ReplaceOutcome outcome) {
    if (file.IsOpen()) {
      file.Close();
    }
    ::unlink(temp.c_str());
    return outcome;
  };
  if (old != nullptr && !TakeIdentity(file.Get(), *old)) {
    return discard(ReplaceOutcome::WriteInPlace);
  }
  if (!WriteAll(file.Get(), text) || ::fsync(file.Get()) != 0 || !file.Close()) {
    return discard(ReplaceOutcome::Failed);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    // A file that is a mount point of its own, or in a sticky folder, cannot
    // be renamed over but can still be written.
    return discard(old != nullptr ? ReplaceOutcome::WriteInPlace : ReplaceOutcome::Failed);
  }
  return SyncFolder(folder) ? ReplaceOutcome::Replaced : ReplaceOutcome::Failed;
}

bool WriteInPlace(const fs::path& target, std::string_view text) {
  FileDescriptor file(
      ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return false;
  }
  return WriteAll(file.Get(), text) &&
         ::ftruncate(file.Get(), static_cast<off_t>(text.size())) == 0 &&
         ::fsync(file.Get()) == 0 && file.Close();
}

#endif

}  // namespace

#if defined(__unix__) || defined(__APPLE__)

FileReadResult ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes) {
  struct stat info {};
  // Looked at before opening, so that opening a device or a pipe never blocks
  // or has effects of its own.
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    return {error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable,
            ErrorText(error)};
  }
  if (!S_ISREG(info.st_mode)) {
    return {FileReadStatus::Unreadable, kNotRegular};
  }
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.IsOpen()) {
    return {FileReadStatus::Unreadable, ErrorText(errno)};
  }
  if (::fstat(file.Get(), &info) != 0) {
    return {FileReadStatus::Unreadable, ErrorText(errno)};
  }
  if (!S_ISREG(info.st_mode)) {
    return {FileReadStatus::Unreadable, kNotRegular};
  }
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
    return {FileReadStatus::Unreadable, TooLargeReason(limit)};
  }
  // The size is only a hint: a file may grow while it is read, and some
  // report no size at all. One byte past the limit tells that it is too large.
  const std::size_t room = limit + 1;
  bytes.resize(std::min(room, static_cast<std::size_t>(info.st_size) + 1));
  std::size_t total = 0;
  while (true) {
    if (total == bytes.size()) {
      if (total == room) {
        break;
      }
      bytes.resize(std::min(room, std::max<std::size_t>(2 * total, 4096)));
    }
    const ::ssize_t got = ::read(file.Get(), bytes.data() + total, bytes.size() - total);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return {FileReadStatus::Unreadable, ErrorText(errno)};
    }
    if (got == 0) {
      break;
    }
    total += static_cast<std::size_t>(got);
  }
  if (total > limit) {
    return {FileReadStatus::Unreadable, TooLargeReason(limit)};
  }
  bytes.resize(total);
  return {};
}

bool SaveFileBytes(const std::string& path, std::string_view bytes) {
  const fs::path target = ResolveLinks(fs::path(path));
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    return false;
  }
  if (exists && (!S_ISREG(old.st_mode) || !MayWrite(target, old.st_mode, W_OK))) {
    return false;
  }
  const fs::path temp = folder / SaveTempName(target.filename().string(), NameMax(folder));
  ::unlink(temp.c_str());  // left by a save that did not finish
  if (!exists) {
    return Replace(target, temp, folder, bytes, nullptr) == ReplaceOutcome::Replaced;
  }
  if (old.st_nlink == 1 && FolderTakesNewFiles(folder)) {
    const ReplaceOutcome outcome = Replace(target, temp, folder, bytes, &old);
    if (outcome != ReplaceOutcome::WriteInPlace) {
      return outcome == ReplaceOutcome::Replaced;
    }
  }
  return WriteInPlace(target, bytes);
}

#else

FileReadResult ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    return {status.type() == fs::file_type::not_found ? FileReadStatus::Missing
                                                      : FileReadStatus::Unreadable,
            ec.message()};
  }
  if (!fs::is_regular_file(status)) {
    return {FileReadStatus::Unreadable, kNotRegular};
  }
  std::ifstream in(path, std::ios::binary);
  bytes.resize(limit + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in.is_open() || in.bad()) {
    return {FileReadStatus::Unreadable, "read error"};
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > limit) {
    return {FileReadStatus::Unreadable, TooLargeReason(limit)};
  }
  return {};
}

bool SaveFileBytes(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  const fs::path target = ResolveLinks(fs::path(path));
  if (fs::exists(target, ec) && !fs::is_regular_file(target, ec)) {
    return false;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  return static_cast<bool>(out);
}

#endif

std::string TooLargeReason(std::size_t limit) {
  constexpr std::size_t kKiB = 1024;
  constexpr std::size_t kMiB = kKiB * kKiB;
  std::string reason = "larger than ";
  if (limit >= kMiB && limit % kMiB == 0) {
    return reason.append(std::to_string(limit / kMiB)).append(" MiB");
  }
  if (limit >= kKiB && limit % kKiB == 0) {
    return reason.append(std::to_string(limit / kKiB)).append(" KiB");
  }
  return reason.append(std::to_string(limit)).append(limit == 1 ? " byte" : " bytes");
}

std::string SaveTempName(std::string_view fileName, std::size_t nameMax) {
  constexpr std::string_view kSuffix = ".grafwalk-save";
  std::string name(1, '.');
  if (1 + fileName.size() + kSuffix.size() <= nameMax) {
    return name.append(fileName).append(kSuffix);
  }
  // Too long: a prefix of the name and a hash of all of it, so that two long
  // names in one folder still get temporary files of their own.
  constexpr std::size_t kHashDigits = 16;  // NameHash's
  const std::size_t fixed = 2 + kHashDigits + kSuffix.size();
  std::size_t keep = nameMax > fixed ? std::min(nameMax - fixed, fileName.size()) : 0;
  while (keep > 0 && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) {
    --keep;  // not inside a UTF-8 character
  }
  return name.append(fileName.substr(0, keep)).append(".").append(NameHash(fileName)).append(kSuffix);
}

std::string NameHash(std::string_view text) {
  std::uint64_t value = 14695981039346656037ULL;  // 64-bit FNV-1a
  for (const char ch : text) {
    value ^= static_cast<unsigned char>(ch);
    value *= 1099511628211ULL;
  }
  std::string digits(16, '0');
  for (std::size_t i = digits.size(); i-- > 0; value >>= 4) {
    digits[i] = "0123456789abcdef"[value & 0xF];
  }
  return digits;
}

}  // namespace grafwalk
