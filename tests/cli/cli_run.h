#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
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
// its standard error too when withErrors is set.
inline CliResult RunCommand(const std::string& command, bool withErrors = false) {
  const std::string line = command + (withErrors ? " 2>&1" : " 2>/dev/null");
  CliResult result;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    result.Out.append(buffer.data(), got);
  }
  const int status = pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace grafwalk::test
