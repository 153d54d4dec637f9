// The process time of `grafwalk-cli --json GRAPH` against that of a small C++
// program that reads the same file (read_graph_file): each run as its own
// process, the two taking turns, and the medians of the CPU time (user and
// system) that the kernel counted for each.
//   cli_bench GRAFWALK_CLI READ_GRAPH_FILE GRAPH [RUNS]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The CPU time of one run of the program, in microseconds; -1 when it failed.
double ProcessTime(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  const auto micro = [](const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; };
  return micro(usage.ru_utime) + micro(usage.ru_stime);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: cli_bench GRAFWALK_CLI READ_GRAPH_FILE GRAPH [RUNS]\n");
    return 2;
  }
  const int runs = argc == 5 ? std::atoi(argv[4]) : 300;
  const std::vector<std::string> cli = {argv[1], "--json", argv[3]};
  const std::vector<std::string> reference = {argv[2], argv[3]};
  std::vector<double> cliTimes;
  std::vector<double> referenceTimes;
  for (int i = 0; i < runs; ++i) {
    const double one = ProcessTime(cli);
    const double other = ProcessTime(reference);
    if (one < 0 || other < 0) {
      std::fprintf(stderr, "cli_bench: a run failed\n");
      return 1;
    }
    cliTimes.push_back(one);
    referenceTimes.push_back(other);
  }
  const double cliMedian = Median(cliTimes);
  const double referenceMedian = Median(referenceTimes);
  std::printf("grafwalk-cli --json %s: %.0f us of process time (median of %d runs)\n", argv[3],
              cliMedian, runs);
  std::printf("read_graph_file %s: %.0f us\n", argv[3], referenceMedian);
  std::printf("ratio: %.2f (goal: at most 2)\n",
              referenceMedian > 0 ? cliMedian / referenceMedian : 0.0);
  return 0;
}
