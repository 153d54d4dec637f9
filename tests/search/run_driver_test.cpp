#include "search/run_driver.h"

#include <gtest/gtest.h>

#include "search/run_setup.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::BestPathOf;
using test::RecordingBoundary;
using test::TreeText;
using test::VisitedVertices;
using V = std::vector<int>;

class RunDriverTest : public ::testing::Test {
 protected:
  // Sets the run up and ticks it to its end; returns the number of ticks.
  int Run(const GraphStore& store, RunInputs inputs) {
    if (StartRun(State, store, inputs, Boundary) != SetupResult::Started) {
      return -1;
    }
    Boundary.Calls.clear();
    int ticks = 0;
    while (Boundary.TimerOn && ticks < 1000) {
      ++ticks;
      RunTick(State, store, Boundary);
      if (Boundary.TimerOn) {
        EXPECT_FALSE(Boundary.FormOn) << "tick " << ticks;
      }
    }
    return ticks;
  }

  static RunInputs Inputs(bool traversal, bool depthFirst, const char* from, const char* to,
                          bool byLength = false) {
    RunInputs inputs;
    inputs.Traversal = traversal;
    inputs.DepthFirst = depthFirst;
    inputs.StartText = from;
    inputs.EndText = to;
    inputs.ByArcLength = byLength;
    return inputs;
  }

  SearchState State;
  RecordingBoundary Boundary;
};

TEST_F(RunDriverTest, OneTickRunDisablesAndEnablesTheFormWithinIt) {
  const GraphStore store = test::Square({});
  EXPECT_EQ(Run(store, Inputs(true, true, "1", "")), 1);
  EXPECT_EQ(Boundary.Calls, (std::vector<std::string>{
                                "interval 5", "form off", "tag 0", "form on", "timer off",
                                "refresh", "message Работа окончена!", "refresh"}));
  EXPECT_EQ(State.RunState, TRunState::rsDone);
  EXPECT_EQ(VisitedVertices(State), V{1});
}

TEST_F(RunDriverTest, LaterTicksStepAndRedrawOnce) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}});
  EXPECT_EQ(Run(store, Inputs(true, false, "1", "")), 4);
  const std::vector<std::string> expected = {
      "interval 5", "form off", "tag 0", "refresh",            // tick 1
      "interval 5", "refresh",                                 // tick 2
      "interval 5", "refresh",                                 // tick 3
      "interval 5", "form on", "timer off", "refresh",         // tick 4
      "message Работа окончена!", "refresh"};
  EXPECT_EQ(Boundary.Calls, expected);
  EXPECT_EQ(State.Level, 4);
  EXPECT_EQ(Boundary.Interval, 5);
}

TEST_F(RunDriverTest, BreadthFirstFromAVertexWithoutArcsTakesTwoTicks) {
  EXPECT_EQ(Run(test::Square({}), Inputs(true, false, "2", "")), 2);
  EXPECT_EQ(Boundary.Messages, std::vector<std::string>{kDoneMessage});
}

TEST_F(RunDriverTest, DepthPathSearchMarksAndKeepsOnlyTheBestPath) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}, {1, 3}});
  EXPECT_EQ(Run(store, Inputs(false, true, "1", "3")), 4);
  EXPECT_EQ(VisitedVertices(State), (V{1, 3}));
  EXPECT_EQ(TreeText(State), "1-3");
  EXPECT_EQ(State.Current, State.Root->Child[1]->Child[3].get());
  EXPECT_TRUE(IsTreeArc(1, 3, State.Root.get()));
  EXPECT_FALSE(IsTreeArc(1, 2, State.Root.get()));
  EXPECT_FALSE(IsTreeArc(2, 3, State.Root.get()));
}

TEST_F(RunDriverTest, ChainPathKeepsItsLastArc) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}});
  Run(store, Inputs(false, true, "1", "3"));
  EXPECT_EQ(TreeText(State), "1-2 2-3");
  EXPECT_EQ(VisitedVertices(State), (V{1, 2, 3}));
}

TEST_F(RunDriverTest, UnreachableEndLeavesTheWholeTreeAndNoMarks) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}, {1, 3}});
  Run(store, Inputs(false, true, "1", "4"));
  EXPECT_EQ(VisitedVertices(State), V{});
  EXPECT_EQ(TreeText(State), "1-2 2-3 1-3 3-2");
}

TEST_F(RunDriverTest, BreadthPathSearchIsCutToItsPathAtTheEnd) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}, {3, 4}, {1, 4}});
  EXPECT_EQ(Run(store, Inputs(false, false, "1", "2")), 4);
  EXPECT_EQ(BestPathOf(State), (V{1, 2}));
  EXPECT_EQ(TreeText(State), "1-2") << "the end node's children go too";
  EXPECT_EQ(VisitedVertices(State), (V{1, 2}));
}

TEST_F(RunDriverTest, BreadthPathSearchWithUnreachableEndKeepsTheTree) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}});
  Run(store, Inputs(false, false, "1", "4"));
  EXPECT_EQ(TreeText(State), "1-2 2-3");
  EXPECT_EQ(VisitedVertices(State), V{});
}

TEST_F(RunDriverTest, NewRunReleasesTheOldTreeWhole) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}, {1, 3}});
  Run(store, Inputs(false, true, "1", "3"));
  ASSERT_EQ(StartRun(State, store, Inputs(true, true, "2", ""), Boundary), SetupResult::Started);
  EXPECT_EQ(TreeText(State), "");
  EXPECT_FALSE(IsTreeArc(1, 3, State.Root.get()));
  EXPECT_EQ(VisitedVertices(State), V{});
}

TEST_F(RunDriverTest, StrayTickWithoutARunOnlyStopsTheTimer) {
  Boundary.TimerOn = true;
  Boundary.FormOn = false;
  RunTick(State, test::Square({}), Boundary);
  EXPECT_FALSE(Boundary.TimerOn);
  EXPECT_TRUE(Boundary.FormOn);
  EXPECT_TRUE(Boundary.Messages.empty());
}

}  // namespace
}  // namespace grafwalk
