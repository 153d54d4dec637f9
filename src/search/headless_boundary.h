#pragma once

#include <string>

#include "search/run_boundary.h"

namespace grafwalk {

// A host with no window: the timer is a flag, ticks come back to back, and a
// message is gone as soon as it is shown.
class HeadlessBoundary : public RunBoundary {
 public:
  int TimerTag() const override { return Tag; }
  void SetTimerTag(int tag) override { Tag = tag; }
  void SetTimerInterval(int milliseconds) override { Interval = milliseconds; }
  void SetTimerEnabled(bool enabled) override { TimerOn = enabled; }
  void SetFormEnabled(bool enabled) override { FormEnabled = enabled; }
  void GrafRefresh() override {}
  void ShowMessage(const std::string&) override {}

  bool TimerRunning() const { return TimerOn; }
  bool FormIsEnabled() const { return FormEnabled; }
  int TimerInterval() const { return Interval; }

 private:
  int Tag = 0;
  int Interval = 1000;
  bool TimerOn = false;
  bool FormEnabled = true;
};

}  // namespace grafwalk
