#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace grafwalk::test {

// What grafwalk-cli printed and the status it ended with.
struct CliResult {
  int Status = -1;
  std::string Out;
};

// text as one word of the shell, whatever bytes it holds.
inline std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (const char c : text) {
    word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return word + "'";
}

// Runs the shell command line command and gathers its standard output, and
// its standard error too when withErrors is set. A fileLimit above 0 lets no
// file that the command writes grow past that many bytes: a write beyond
// fails as on a full disk.
inline CliResult RunCommand(const std::string& command, bool withErrors = false,
                            rlim_t fileLimit = 0) {
  const std::string line = command + (withErrors ? " 2>&1" : " 2>/dev/null");
  CliResult result;
  int channel[2];
  if (::pipe(channel) != 0) {
    return result;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return result;
  }
  if (child == 0) {
    ::dup2(channel[1], STDOUT_FILENO);
    ::close(channel[0]);
    ::close(channel[1]);
    if (fileLimit > 0) {
      // Without the signal, the write past the limit fails with EFBIG.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{fileLimit, fileLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(channel[1]);
  char buffer[4096];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    result.Out.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace grafwalk::test
