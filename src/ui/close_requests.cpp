#include "ui/close_requests.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <utility>

namespace grafwalk {

CloseRequests::CloseRequests(QWidget* window, std::function<bool(CloseCause)> closeQuery)
    : Window(window),
      CloseQuery(std::move(closeQuery)),
      BlockedCloses(X11CloseFilter::Make(window, [this] { Wait(CloseCause::User); })) {
  Window->installEventFilter(this);
}

void CloseRequests::Request(CloseCause cause) {
  if (Closed) {
    return;
  }
  if (MustWait()) {
    Wait(cause);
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

bool CloseRequests::MustWait() const {
  return InQuery || QApplication::activeModalWidget() != nullptr;
}

void CloseRequests::Wait(CloseCause cause) {
  if (Waiting != CloseCause::Signal) {
    Waiting = cause;
  }
}

}  // namespace grafwalk
