#pragma once

#include <string>

namespace grafwalk {

// What a run needs of whoever hosts it: the timer, the form's enabled state,
// the redraw and the message box. The window, the command-line tool and the
// tests each provide one.
class RunBoundary {
 public:
  virtual ~RunBoundary() = default;

  virtual int TimerTag() const = 0;
  virtual void SetTimerTag(int tag) = 0;
  virtual void SetTimerInterval(int milliseconds) = 0;
  virtual void SetTimerEnabled(bool enabled) = 0;
  virtual void SetFormEnabled(bool enabled) = 0;
  virtual void GrafRefresh() = 0;
  // Returns once the user has closed the message.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace grafwalk
