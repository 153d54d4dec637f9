#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <vector>

namespace grafwalk::cli {

namespace {

std::string Failed(int error) { return std::strerror(error); }

// Writes all of bytes, or returns errno.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return 0;
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that writing to path would change: path itself, or the end of the
// chain of symbolic links it starts, which need not exist yet.
std::optional<std::string> LinkTarget(std::string path, int& error) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      if (errno == ENOENT) {
        return path;
      }
      error = errno;
      return std::nullopt;
    }
    if (!S_ISLNK(status.st_mode)) {
      return path;
    }
    const std::size_t size = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : PATH_MAX;
    std::vector<char> link(size + 1);
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) {
      error = errno;
      return std::nullopt;
    }
    const std::string to(link.data(), static_cast<std::size_t>(length));
    path = !to.empty() && to[0] == '/' ? to : Folder(path) + "/" + to;
  }
  error = ELOOP;
  return std::nullopt;
}

// The temporary name beside target: ".NAME.grafwalk-PID", or a hash of NAME
// in its place where that would make too long a name.
std::string TemporaryName(const std::string& target) {
  const std::string name = Name(target);
  const std::string suffix = ".grafwalk-" + std::to_string(::getpid());
  std::string temporary = "." + name + suffix;
  if (temporary.size() > NAME_MAX) {
    temporary = ".grafwalk-" + std::to_string(std::hash<std::string>{}(name)) + suffix;
  }
  return Folder(target) + "/" + temporary;
}

std::optional<std::string> WriteDirectly(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return Failed(errno);
  }
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0 && errno != EINTR) {
    error = errno;
  }
  return error == 0 ? std::nullopt : std::optional(Failed(error));
}

std::optional<std::string> WriteBeside(const std::string& target, const struct stat* existing,
                                       std::string_view bytes) {
  if (existing != nullptr) {
    // The rename would replace a file that may not be written: only what an
    // ordinary write is allowed may happen here.
    const int probe = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0) {
      return Failed(errno);
    }
    ::close(probe);
  }
  const std::string temporary = TemporaryName(target);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    // Left by an earlier run of this process id that was cut short.
    ::unlink(temporary.c_str());
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  }
  if (fd < 0) {
    return Failed(errno);
  }
  int error = 0;
  if (existing != nullptr) {
    // Only root can hand the file back to another owner; anyone else makes
    // it their own, as any program that writes a new file does.
    if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(fd, existing->st_uid, existing->st_gid);
    }
    if (::fchmod(fd, existing->st_mode & 0777) != 0) {
      error = errno;
    }
  }
  if (error == 0) {
    error = WriteAll(fd, bytes);
  }
  if (error == 0 && ::fsync(fd) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0 && errno != EINTR) {
    error = errno;
  }
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Failed(error);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteOutputReason(const std::string& path, std::string_view bytes) {
  if (path.empty()) {
    return Failed(ENOENT);
  }
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    return WriteDirectly(path, bytes);
  }
  int error = 0;
  const std::optional<std::string> target = LinkTarget(path, error);
  if (!target) {
    return Failed(error);
  }
  struct stat existing {};
  if (::stat(target->c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      return WriteDirectly(path, bytes);
    }
    return WriteBeside(*target, &existing, bytes);
  }
  if (errno != ENOENT) {
    return Failed(errno);
  }
  return WriteBeside(*target, nullptr, bytes);
}

std::optional<std::string> WriteOutput(const std::string& path, std::string_view bytes) {
  if (std::optional<std::string> reason = WriteOutputReason(path, bytes)) {
    return "cannot write " + path + ": " + *reason;
  }
  return std::nullopt;
}

std::optional<std::string> WriteStandardOutput(std::string_view bytes) {
  if (const int error = WriteAll(STDOUT_FILENO, bytes); error != 0) {
    return std::string("cannot write the standard output: ") + std::strerror(error);
  }
  return std::nullopt;
}

bool SameFile(const std::string& one, const std::string& other) {
  struct stat a {};
  struct stat b {};
  return ::stat(one.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace grafwalk::cli
