#include "ui/close_requests.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <utility>

#include "ui/dialogs.h"

namespace grafwalk {

CloseRequests::CloseRequests(QWidget* window, std::function<bool(CloseCause)> closeQuery)
    : Window(window),
      CloseQuery(std::move(closeQuery)),
      BlockedCloses(X11CloseFilter::Make(window, [this] { Wait(CloseCause::User); })) {
  Window->installEventFilter(this);
  // A box closes at once, but the code that opened it may go on to open the
  // next one before the request can be acted on; that box is closed too.
  SignalRetry.setInterval(10);
  connect(&SignalRetry, &QTimer::timeout, this, [this] {
    if (Waiting != CloseCause::Signal) {
      SignalRetry.stop();
      return;
    }
    CloseOpenBoxes(Window);
    if (!SignalMustWait()) {
      ReplayLater();
    }
  });
}

void CloseRequests::Request(CloseCause cause) {
  if (Closed) {
    return;
  }
  if (cause == CloseCause::Signal ? SignalMustWait() : MustWait()) {
    Wait(cause);
    if (cause == CloseCause::Signal) {
      CloseOpenBoxes(Window);
      SignalRetry.start();
    }
    return;
  }
  Current = cause;
  Window->close();
  Current = CloseCause::User;
}

void CloseRequests::Decide(QCloseEvent* event) {
  if (Closed) {
    event->accept();
    return;
  }
  // A request through Request has waited already; this one came from the
  // window system or a direct close().
  if (MustWait()) {
    Wait(CloseCause::User);
    event->ignore();
    return;
  }
  InQuery = true;
  Closed = CloseQuery(Current);
  InQuery = false;
  event->setAccepted(Closed);
  ReplayLater();
}

bool CloseRequests::eventFilter(QObject* watched, QEvent* event) {
  // The window is unblocked as its last modal box closes; the request is
  // replayed from the event loop, after the code that opened the box has
  // gone on (and perhaps opened the next box, for which it waits again).
  if (watched == Window && event->type() == QEvent::WindowUnblocked) {
    ReplayLater();
  }
  return false;
}

void CloseRequests::ReplayLater() {
  if (!Waiting) {
    return;
  }
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (const std::optional<CloseCause> cause = std::exchange(Waiting, std::nullopt)) {
          Request(*cause);
        }
      },
      Qt::QueuedConnection);
}

bool CloseRequests::SignalWaiting() const { return Waiting == CloseCause::Signal; }

bool CloseRequests::MustWait() const {
  return InQuery || QApplication::activeModalWidget() != nullptr;
}

// A window not shown yet is still being made, perhaps inside the box of its
// start; it closes once it is up.
bool CloseRequests::SignalMustWait() const { return MustWait() || !Window->isVisible(); }

void CloseRequests::Wait(CloseCause cause) {
  if (Waiting != CloseCause::Signal) {
    Waiting = cause;
  }
}

}  // namespace grafwalk
