// Starts a program under the X server of $DISPLAY and prints, on one line,
// the milliseconds from the start of the process to the mapping of its first
// top-level window, and the process's resident memory in KiB a moment after
// (SETTLE_MS, 500 unless given). The program is then killed, so that it saves
// nothing. Usage: window_start [--settle MS] PROGRAM [ARGUMENT...]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::strtol(line.c_str() + 6, nullptr, 10);
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  int settle = 500;
  if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
    settle = std::atoi(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: window_start [--settle MS] PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    std::fprintf(stderr, "window_start: cannot open the display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[first], argv + first);
    _exit(127);
  }
  double mapped = -1;
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    const bool map = (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                     reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root;
    std::free(event);
    if (map) {
      mapped = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count();
      break;
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settle));
  const long resident = ResidentKiB(pid);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  xcb_disconnect(connection);
  if (mapped < 0) {
    std::fprintf(stderr, "window_start: no window was mapped\n");
    return 1;
  }
  std::printf("%.1f %ld\n", mapped, resident);
  return 0;
}
