/*
 * Turns termination signals into callbacks on the event loop through a socket pair: the handler
 * writes a byte to one end, and the notifier on the other end reads it and runs the callback.
 * Until Deliver has supplied one, an arrival is only remembered in a flag.
 */
#include "ui/close_signals.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace grafwalk {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the signal handler, read on the event loop's thread; a signal
// handler may do no more than write to a descriptor.
int signalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0) {
    // Without the pair no handler is installed, so the signals keep the actions they had.
    return;
  }
  Notifier = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
  QObject::connect(Notifier.get(), &QSocketNotifier::activated, Notifier.get(), [this] {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
    if (OnSignal) {
      OnSignal();
    } else {
      Arrived = true;
    }
  });
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) {
    ::sigaction(signal, &action, nullptr);
  }
}

TerminationSignals::~TerminationSignals() {
  if (!Notifier) {
    return;
  }
  // The default actions come back first, so that no handler writes to a descriptor already closed.
  for (int signal : kSignals) {
    std::signal(signal, SIG_DFL);
  }
  Notifier.reset();
  for (int& end : signalPipe) {
    ::close(end);
    end = -1;
  }
}

void TerminationSignals::Deliver(std::function<void()> onSignal) {
  OnSignal = std::move(onSignal);
  if (Arrived && Notifier) {
    Arrived = false;
    QMetaObject::invokeMethod(Notifier.get(), [this] { OnSignal(); }, Qt::QueuedConnection);
  }
}

}  // namespace grafwalk
