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
  void SetTimerInterval(int) override {}
  void SetTimerEnabled(bool enabled) override { TimerOn = enabled; }
  void SetFormEnabled(bool) override {}
  void GrafRefresh() override {}
  void ShowMessage(const std::string&) override {}

  bool TimerRunning() const { return TimerOn; }

 private:
  int Tag = 0;
  bool TimerOn = false;
};

}  // namespace grafwalk
