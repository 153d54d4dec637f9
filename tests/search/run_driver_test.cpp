/*
 * Runs whole searches through the model, from text input to the final tick, and checks what is
 * left behind. Compared with the bare steppers, the end of a run adds work: when a path was found,
 * the tree is cut down to it and its vertices are marked. When none was found, the tree stays
 * whole and no marks remain. The fixture loads a store, starts the run and ticks it, keeping the
 * last tick's record for the tests.
 */
#include "search/run_driver.h"

#include <gtest/gtest.h>

#include "model/graf_model.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::BestPathOf;
using test::Inputs;
using test::TreeText;
using test::VisitedVertices;
using V = std::vector<int>;

// The driver's ticks, as every front end makes them: through the model.
class RunDriverTest : public ::testing::Test {
 protected:
  // Loads store, sets the run up and ticks it to its end; returns the number
  // of ticks.
  int Run(const GraphStore& store, const RunInputs& inputs) {
    Model.LoadText(test::GraphIni(store));
    // A refused setup gives -1, which no finished run can return.
    if (Model.Start(inputs) != SetupResult::Started) {
      return -1;
    }
    int ticks = 0;
    // The bound of 1000 ticks makes a run that never finishes fail on its tick count instead of
    // hanging the test.
    while (Model.Running() && ticks < 1000) {
      ++ticks;
      Last = Model.Tick();
      // The record and the model must agree on the end in every tick, not just the last.
      EXPECT_EQ(Last.Finished, !Model.Running()) << "tick " << ticks;
    }
    return ticks;
  }

  GrafModel Model;
  // Bound when the fixture is built, so Model has to be declared before it: members are
  // initialised in declaration order.
  const SearchState& State = Model.Search();
  TickRecord Last;  // what the last tick did
};

constexpr auto kWalk = RunTask::Traversal;
constexpr auto kPath = RunTask::PathSearch;
constexpr auto kDepth = RunOrder::DepthFirst;
constexpr auto kBreadth = RunOrder::BreadthFirst;

TEST_F(RunDriverTest, DepthFirstFromAVertexWithoutArcsEndsInItsFirstTick) {
  EXPECT_EQ(Run(test::Square({}), Inputs(kWalk, kDepth, "1", "")), 1);
  EXPECT_EQ(State.RunState, TRunState::rsDone);
  EXPECT_EQ(VisitedVertices(State), V{1});
}

TEST_F(RunDriverTest, BreadthFirstRaisesTheLevelEveryTick) {
  EXPECT_EQ(Run(test::Square({{1, 2}, {2, 3}}), Inputs(kWalk, kBreadth, "1", "")), 4);
  EXPECT_EQ(State.Level, 4);
}

TEST_F(RunDriverTest, BreadthFirstFromAVertexWithoutArcsTakesTwoTicks) {
  EXPECT_EQ(Run(test::Square({}), Inputs(kWalk, kBreadth, "2", "")), 2);
}

// The search also built 1-2 and 2-3 on its way to the first path. Both go at the end, since 1-3 is
// better, and Current moves to the node of the end vertex.
TEST_F(RunDriverTest, DepthPathSearchMarksAndKeepsOnlyTheBestPath) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}, {1, 3}});
  EXPECT_EQ(Run(store, Inputs(kPath, kDepth, "1", "3")), 4);
  EXPECT_EQ(VisitedVertices(State), (V{1, 3}));
  EXPECT_EQ(TreeText(State), "1-3");
  EXPECT_EQ(State.Current, State.Root->Child[1]->Child[3].get());
  EXPECT_TRUE(IsTreeArc(1, 3, State.Root.get()));
  EXPECT_FALSE(IsTreeArc(1, 2, State.Root.get()));
  EXPECT_FALSE(IsTreeArc(2, 3, State.Root.get()));
}

// The only path uses the whole tree, so the cut must remove nothing, the arc into the end vertex
// included.
TEST_F(RunDriverTest, ChainPathKeepsItsLastArc) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}});
  Run(store, Inputs(kPath, kDepth, "1", "3"));
  EXPECT_EQ(TreeText(State), "1-2 2-3");
  EXPECT_EQ(VisitedVertices(State), (V{1, 2, 3}));
}

TEST_F(RunDriverTest, UnreachableEndLeavesTheWholeTreeAndNoMarks) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}, {1, 3}});
  Run(store, Inputs(kPath, kDepth, "1", "4"));
  EXPECT_EQ(VisitedVertices(State), V{});
  EXPECT_EQ(TreeText(State), "1-2 2-3 1-3 3-2");
}

// Before the cut the tree is 1-2 2-3 1-4: the search runs on after reaching 2, so nodes beside and
// below the path have to go.
TEST_F(RunDriverTest, BreadthPathSearchIsCutToItsPathAtTheEnd) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}, {3, 4}, {1, 4}});
  EXPECT_EQ(Run(store, Inputs(kPath, kBreadth, "1", "2")), 4);
  EXPECT_EQ(BestPathOf(State), (V{1, 2}));
  EXPECT_EQ(TreeText(State), "1-2") << "the end node's children go too";
  EXPECT_EQ(VisitedVertices(State), (V{1, 2}));
}

TEST_F(RunDriverTest, BreadthPathSearchWithUnreachableEndKeepsTheTree) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}});
  Run(store, Inputs(kPath, kBreadth, "1", "4"));
  EXPECT_EQ(TreeText(State), "1-2 2-3");
  EXPECT_EQ(VisitedVertices(State), V{});
}

TEST_F(RunDriverTest, NewRunReleasesTheOldTreeWhole) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}, {1, 3}});
  Run(store, Inputs(kPath, kDepth, "1", "3"));
  // Start alone, before any tick, replaces the tree with a root and the new start, and leaves no
  // vertex marked.
  ASSERT_EQ(Model.Start(Inputs(kWalk, kDepth, "2", "")), SetupResult::Started);
  EXPECT_EQ(TreeText(State), "");
  EXPECT_FALSE(IsTreeArc(1, 3, State.Root.get()));
  EXPECT_EQ(VisitedVertices(State), V{});
}

TEST_F(RunDriverTest, FinishingTickRecordsTheMarksAndTheTreeAfterTheCut) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}, {1, 3}});
  Run(store, Inputs(kPath, kDepth, "1", "3"));
  EXPECT_TRUE(Last.Finished);
  // The final fields are taken after the cut, so they hold the path 1-3 and not the larger tree
  // the search had built.
  EXPECT_EQ(Last.FinalMarks, (V{1, 3}));
  EXPECT_EQ(Last.FinalTree, (std::vector<TreeArcPair>{{1, 3}}));
  EXPECT_EQ(Last.Marked, V{}) << "the step's own marks, before the best path is marked";
}

}  // namespace
}  // namespace grafwalk
