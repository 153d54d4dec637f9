/*
 * Drives a run from the button and the timer, with the host's timer tag linking them: -1 from a
 * start until its first tick, 0 after.
 */
#include "ui/run_host.h"

#include "search/run_driver.h"

namespace grafwalk {

void RunButtonClick(GrafModel& model, const RunInputs& inputs, RunHost& host) {
  const SetupResult result = model.Start(inputs);
  if (result != SetupResult::Started) {
    host.ShowMessage(SetupMessage(result));
    return;
  }
  host.SetTimerTag(-1);
  host.SetTimerInterval(kFirstTickInterval);
  host.SetTimerEnabled(true);
}

void RunTimerTick(GrafModel& model, RunHost& host) {
  // A tick with no run behind it has nothing to step; it only stops the timer.
  if (!model.Running()) {
    host.SetFormEnabled(true);
    host.SetTimerEnabled(false);
    return;
  }
  host.SetTimerInterval(kTickInterval);
  if (host.TimerTag() == -1) {
    host.SetFormEnabled(false);
    host.SetTimerTag(0);
  }
  const TickRecord record = model.Tick();
  if (record.Finished) {
    // The timer stops before ShowMessage, which returns only once closed, and the redraw precedes
    // it so the final picture shows behind the message.
    host.SetFormEnabled(true);
    host.SetTimerEnabled(false);
    host.GrafRefresh();
    host.ShowMessage(kDoneMessage);
  }
  host.GrafRefresh();
}

}  // namespace grafwalk
