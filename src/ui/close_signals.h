#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace grafwalk {

// Catches SIGINT, SIGTERM and SIGHUP (a terminal's Ctrl+C, a log-off, a
// shutdown) from its construction on and hands each to the event loop, so
// that it closes the window and saves instead of killing the program. One at
// a time; the destructor gives the signals back their default actions.
class TerminationSignals {
 public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // From now on onSignal runs on the event loop's thread for every signal. A
  // signal that came before (while the window was still being made) is handed
  // on at the event loop's next turn.
  void Deliver(std::function<void()> onSignal);

 private:
  std::unique_ptr<QSocketNotifier> Notifier;
  std::function<void()> OnSignal;
  bool Arrived = false;
};

}  // namespace grafwalk
