/*
 * Watches raw xcb events for the window manager's request to close one window, and calls back when
 * it comes while a modal box is open. Make looks up the two atoms once and installs the filter on
 * the application; the filter then compares client messages with them. Events go on to Qt in every
 * case.
 */
#include "ui/x11_close_filter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace grafwalk {

namespace {

// The 0 lets the server create a missing name, so XCB_ATOM_NONE here means the request failed.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) {
    return XCB_ATOM_NONE;
  }
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

std::unique_ptr<X11CloseFilter> X11CloseFilter::Make(QWidget* window,
                                                     std::function<void()> onBlockedClose) {
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return nullptr;
  }
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
  const xcb_atom_t deleteWindow = Atom(connection, "WM_DELETE_WINDOW");
  if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE) {
    return nullptr;
  }
  std::unique_ptr<X11CloseFilter> filter(
      new X11CloseFilter(window, std::move(onBlockedClose), protocols, deleteWindow));
  // Qt does not take ownership: the caller must keep the pointer, and dropping it uninstalls the
  // filter through the destructor.
  qApp->installNativeEventFilter(filter.get());
  return filter;
}

X11CloseFilter::X11CloseFilter(QWidget* window, std::function<void()> onBlockedClose,
                               std::uint32_t protocols, std::uint32_t deleteWindow)
    : Window(window),
      OnBlockedClose(std::move(onBlockedClose)),
      WmProtocols(protocols),
      WmDeleteWindow(deleteWindow) {}

X11CloseFilter::~X11CloseFilter() {
  if (qApp != nullptr) {
    qApp->removeNativeEventFilter(this);
  }
}

bool X11CloseFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") {
    return false;
  }
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event made with SendEvent, so it is masked off: 0xA1 becomes 0x21, which
  // is 33, XCB_CLIENT_MESSAGE.
  if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
    return false;
  }
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  // internalWinId gives 0 rather than creating a native window, so asking here has no side effect.
  if (client->type == WmProtocols && client->format == 32 &&
      client->data.data32[0] == WmDeleteWindow &&
      client->window == static_cast<xcb_window_t>(Window->internalWinId()) &&
      QApplication::activeModalWidget() != nullptr) {
    OnBlockedClose();
  }
  // Qt goes on as ever: it drops the request while the box is open.
  return false;
}

}  // namespace grafwalk
