#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "ui/x11_close_filter.h"

class QCloseEvent;
class QWidget;

namespace grafwalk {

// Who asks the window to close: the user (the close button, the window
// system) or a termination signal, whose failed save ends the program.
enum class CloseCause { User, Signal };

// The window's close requests. The user's request that arrives while a modal
// box is open waits until the box has closed and is acted on then: Qt would
// drop it, and the close sequence is not run inside another box's question.
// A signal's request never waits for the user: it closes the open boxes
// without their actions and is acted on as soon as the code that opened them
// has gone on. A signal's request outranks the user's; none is acted on once
// the window has closed.
class CloseRequests : public QObject {
 public:
  // closeQuery runs the window's close sequence and tells whether it may close.
  CloseRequests(QWidget* window, std::function<bool(CloseCause)> closeQuery);

  // Asks the window to close, now or once the open box has closed.
  void Request(CloseCause cause);
  // The window's closeEvent: accepts or ignores the event.
  void Decide(QCloseEvent* event);
  // Whether a signal's request is waiting: the close sequence then stops
  // asking, since the boxes it opens are closed unanswered.
  bool SignalWaiting() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool MustWait() const;
  bool SignalMustWait() const;
  void Wait(CloseCause cause);
  void ReplayLater();

  QWidget* Window;
  std::function<bool(CloseCause)> CloseQuery;
  CloseCause Current = CloseCause::User;
  std::optional<CloseCause> Waiting;
  bool InQuery = false;
  bool Closed = false;
  std::unique_ptr<X11CloseFilter> BlockedCloses;
  // Looks again for the end of what held a signal's request up.
  QTimer SignalRetry;
};

}  // namespace grafwalk
