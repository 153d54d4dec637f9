/*
 * Checks how RunButtonClick and RunTimerTick drive a run through the RunHost interface, with no
 * window or real clock. A recording host keeps the timer and form state and logs the calls that
 * change it, so the tests can compare their exact order. RunButtonClick sets up the run in Model
 * and arms the timer; TickToTheEnd then plays the timer's part until the host is told to stop it.
 */
#include "ui/run_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/run_driver.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

// Records every call, as "interval 5", "form off", "refresh", "message ...".
class RecordingHost : public RunHost {
 public:
  // Reading the tag is not recorded; only calls that act on the host are.
  int TimerTag() const override { return Tag; }
  void SetTimerTag(int tag) override {
    Tag = tag;
    Calls.push_back("tag " + std::to_string(tag));
  }
  void SetTimerInterval(int milliseconds) override {
    Interval = milliseconds;
    Calls.push_back("interval " + std::to_string(milliseconds));
  }
  void SetTimerEnabled(bool enabled) override {
    TimerOn = enabled;
    Calls.push_back(enabled ? "timer on" : "timer off");
  }
  void SetFormEnabled(bool enabled) override {
    FormOn = enabled;
    Calls.push_back(enabled ? "form on" : "form off");
  }
  void GrafRefresh() override { Calls.push_back("refresh"); }
  void ShowMessage(const std::string& text) override { Calls.push_back("message " + text); }

  int Tag = 0;
  int Interval = 1000;
  bool TimerOn = false;
  bool FormOn = true;
  std::vector<std::string> Calls;
};

using Calls = std::vector<std::string>;

RunInputs Walk(RunOrder order, const char* from) {
  return test::Inputs(RunTask::Traversal, order, from, "");
}

class RunHostTest : public ::testing::Test {
 protected:
  void Load(std::initializer_list<TPair> arcs) { Model.LoadText(test::GraphIni(test::Square(arcs))); }

  // Ticks the timer until the run stops it; returns the number of ticks.
  int TickToTheEnd() {
    // The limit of 1000 keeps a run that never stops its timer from hanging the test.
    int ticks = 0;
    while (Host.TimerOn && ticks < 1000) {
      ++ticks;
      RunTimerTick(Model, Host);
      // The form is checked only while the timer is still on, since the last tick enables it
      // again.
      if (Host.TimerOn) {
        EXPECT_FALSE(Host.FormOn) << "tick " << ticks;
      }
    }
    return ticks;
  }

  GrafModel Model;
  RecordingHost Host;
};

TEST_F(RunHostTest, StartArmsTheTimerAtOneMillisecondAndLeavesTheFormEnabled) {
  Load({{1, 2}});
  RunButtonClick(Model, Walk(RunOrder::DepthFirst, "1"), Host);
  // The tag -1 marks a run that has not ticked yet: the first tick turns the form off and sets the
  // tag to 0, and later ticks leave both alone.
  EXPECT_EQ(Host.Calls, (Calls{"tag -1", "interval 1", "timer on"}));
  EXPECT_TRUE(Host.FormOn);
}

TEST_F(RunHostTest, RefusedStartOnlyShowsItsMessage) {
  Load({{1, 2}});
  RunButtonClick(Model, Walk(RunOrder::DepthFirst, "9"), Host);
  EXPECT_EQ(Host.Calls, Calls{"message Перепроверьте начальную точку!"});
  EXPECT_FALSE(Model.Running());
}

TEST_F(RunHostTest, OneTickRunDisablesAndEnablesTheFormWithinIt) {
  Load({});
  RunButtonClick(Model, Walk(RunOrder::DepthFirst, "1"), Host);
  // Drops the calls of the start, so that only those of the ticks are compared.
  Host.Calls.clear();
  EXPECT_EQ(TickToTheEnd(), 1);
  // The form is back on and the timer off before the message is shown, and a refresh comes on
  // either side of it.
  EXPECT_EQ(Host.Calls, (Calls{"interval 5", "form off", "tag 0", "form on", "timer off",
                               "refresh", "message Работа окончена!", "refresh"}));
  EXPECT_EQ(Model.Search().RunState, TRunState::rsDone);
}

TEST_F(RunHostTest, LaterTicksStepAndRedrawOnce) {
  Load({{1, 2}, {2, 3}});
  RunButtonClick(Model, Walk(RunOrder::BreadthFirst, "1"), Host);
  Host.Calls.clear();
  EXPECT_EQ(TickToTheEnd(), 4);
  const Calls expected = {
      "interval 5", "form off", "tag 0", "refresh",     // tick 1
      "interval 5", "refresh",                          // tick 2
      "interval 5", "refresh",                          // tick 3
      "interval 5", "form on", "timer off", "refresh",  // tick 4
      "message Работа окончена!", "refresh"};
  EXPECT_EQ(Host.Calls, expected);
  EXPECT_EQ(Host.Interval, kTickInterval);
}

TEST_F(RunHostTest, SecondStartBeforeTheFirstTickArmsTheTimerAgain) {
  Load({{1, 2}});
  RunButtonClick(Model, Walk(RunOrder::DepthFirst, "1"), Host);
  RunButtonClick(Model, Walk(RunOrder::DepthFirst, "2"), Host);
  // The second start replaces the first, though no tick came between them.
  EXPECT_EQ(Model.Search().StartTop, 2);
  Host.Calls.clear();
  EXPECT_EQ(TickToTheEnd(), 2);
  EXPECT_EQ(Host.Calls.front(), "interval 5");
  // The second start set the tag to -1 again, so its first tick still turns the form off.
  EXPECT_EQ(Host.Calls[1], "form off");
}

TEST_F(RunHostTest, StrayTickWithoutARunOnlyStopsTheTimer) {
  // The state a run would leave in mid-course, but with no run in Model: the tick gives the form
  // back and neither redraws nor shows a message.
  Host.TimerOn = true;
  Host.FormOn = false;
  RunTimerTick(Model, Host);
  EXPECT_EQ(Host.Calls, (Calls{"form on", "timer off"}));
}

}  // namespace
}  // namespace grafwalk
