#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace grafwalk {

// Qt drops the window manager's close request (the title bar's close button,
// a log-off closing the windows) for a window that a modal box blocks. On X11
// this filter sees the request before Qt does and hands it on, so that it can
// wait for the box instead of being lost. On other platforms Make gives no
// filter.
class X11CloseFilter : public QAbstractNativeEventFilter {
 public:
  // onBlockedClose runs for each close request that reaches window while a
  // modal box is open.
  static std::unique_ptr<X11CloseFilter> Make(QWidget* window,
                                              std::function<void()> onBlockedClose);
  ~X11CloseFilter() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  X11CloseFilter(QWidget* window, std::function<void()> onBlockedClose, std::uint32_t protocols,
                 std::uint32_t deleteWindow);

  QWidget* Window;
  std::function<void()> OnBlockedClose;
  std::uint32_t WmProtocols;
  std::uint32_t WmDeleteWindow;
};

}  // namespace grafwalk
