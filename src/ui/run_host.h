#pragma once

#include <string>

#include "model/graf_model.h"
#include "search/run_setup.h"

namespace grafwalk {

// What the run button and the timer do to the window: its timer, its enabled
// state, its picture and its message box. The window provides it; the tests
// provide one that records the order.
class RunHost {
 public:
  virtual ~RunHost() = default;

  virtual int TimerTag() const = 0;
  virtual void SetTimerTag(int tag) = 0;
  virtual void SetTimerInterval(int milliseconds) = 0;
  virtual void SetTimerEnabled(bool enabled) = 0;
  virtual void SetFormEnabled(bool enabled) = 0;
  virtual void GrafRefresh() = 0;
  // Returns once the user has closed the message.
  virtual void ShowMessage(const std::string& text) = 0;
};

// "Работа": a start that passes its checks arms the timer at 1 ms with the
// first-tick mark -1 on its tag; a refused one shows its message.
void RunButtonClick(GrafModel& model, const RunInputs& inputs, RunHost& host);

// One tick of the timer: the spacing becomes 5 ms, the first tick disables the
// form, and after the step the picture is redrawn. The finishing tick enables
// the form, stops the timer, redraws, shows "Работа окончена!" and redraws
// again.
void RunTimerTick(GrafModel& model, RunHost& host);

}  // namespace grafwalk
