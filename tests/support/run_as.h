#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

namespace grafwalk::test {

// The user "nobody" of Debian, who owns nothing.
constexpr uid_t kNobody = 65534;

inline bool IsRoot() { return ::geteuid() == 0; }

// Hands a file to nobody when the test runs as root; otherwise the file stays
// the test user's own, who has no more rights than nobody.
inline void GiveToUnprivileged(const std::filesystem::path& path) {
  if (IsRoot()) {
    ASSERT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0) << path;
  }
}

enum class User { Self, Unprivileged };

// Runs body as the given user and gives back what it returned. As root,
// Unprivileged runs body in a child process with the user and group ids of
// nobody, since root is let through every permission check; as anyone else
// the test user is unprivileged already and body runs here.
inline std::string RunAs(User user, const std::function<std::string()>& body) {
  if (user == User::Self || !IsRoot()) {
    return body();
  }
  int channel[2];
  if (::pipe(channel) != 0) {
    return "no pipe";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    std::string said = "could not become nobody";
    if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
      said = body();
    }
    for (std::size_t done = 0; done < said.size();) {
      const ::ssize_t n = ::write(channel[1], said.data() + done, said.size() - done);
      if (n <= 0) {
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);  // no destructors or test reports from the child
  }
  ::close(channel[1]);
  std::string said;
  char buffer[4096];
  for (::ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "the child process failed";
  }
  return said;
}

}  // namespace grafwalk::test
