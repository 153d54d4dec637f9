/*
 * Checks how a run is set up from the texts and choices of the form. Input is judged in a fixed
 * order: the start, then the end, then whether the two differ; a traversal needs only the start.
 * Success resets the state and builds a new tree, while a refusal must leave an earlier run
 * exactly as it was. The helpers supply a store with gaps in its numbering and inputs for both
 * tasks.
 */
#include "search/run_setup.h"

#include <gtest/gtest.h>

#include "support/test_graphs.h"

namespace grafwalk {
namespace {

// Vertices 1, 3, 5 and 20 are present.
GraphStore Sparse() {
  // The vertices not set here keep their default and count as absent, so 2 and 4 are valid numbers
  // that must still be refused.
  GraphStore store;
  store.Top[1] = {10, 10};
  store.Top[3] = {30, 10};
  store.Top[5] = {50, 10};
  store.Top[20] = {200, 10};
  return store;
}

// Sets the two texts only. The task, order and criterion stay at their defaults, which the tests
// below take to be a path search by arc length.
RunInputs Path(const char* from, const char* to) {
  RunInputs inputs;
  inputs.StartText = from;
  inputs.EndText = to;
  return inputs;
}

// The end text is passed in as well, to show that a traversal ignores it, whether it is
// unreadable, empty or equal to the start.
RunInputs Walk(const char* from, const char* to) {
  RunInputs inputs = Path(from, to);
  inputs.Task = RunTask::Traversal;
  return inputs;
}

TEST(StartRun, ChecksStartThenEndThenDistinctPoints) {
  struct Case {
    RunInputs Inputs;
    SetupResult Expected;
    const char* Message;
  };
  // Pairs wrong in two ways fix the order of the checks: "4" to "4" is a bad start because 4 is
  // absent, not a case of equal points. Numbers may have leading blanks, a plus sign or a hex
  // prefix, so "$3" equals 3 and "0x14" is 20, but a trailing blank as in "5 " is refused.
  const Case cases[] = {
      {Path("0", "3"), SetupResult::BadStart, kBadStartMessage},
      {Path("21", "3"), SetupResult::BadStart, kBadStartMessage},
      {Path("-3", "3"), SetupResult::BadStart, kBadStartMessage},
      {Path("abc", "3"), SetupResult::BadStart, kBadStartMessage},
      {Path("", "3"), SetupResult::BadStart, kBadStartMessage},
      {Path("5 ", "3"), SetupResult::BadStart, kBadStartMessage},
      {Path("2", "3"), SetupResult::BadStart, kBadStartMessage},
      {Path("abc", "abc"), SetupResult::BadStart, kBadStartMessage},
      {Path("4", "4"), SetupResult::BadStart, kBadStartMessage},
      {Path("5", "abc"), SetupResult::BadEnd, kBadEndMessage},
      {Path("5", "0"), SetupResult::BadEnd, kBadEndMessage},
      {Path("5", "4"), SetupResult::BadEnd, kBadEndMessage},
      {Path("5", ""), SetupResult::BadEnd, kBadEndMessage},
      {Path("3", "3"), SetupResult::SamePoints, kSamePointsMessage},
      {Path("3", "$3"), SetupResult::SamePoints, kSamePointsMessage},
      {Path("  5", "20"), SetupResult::Started, nullptr},
      {Path("20", "1"), SetupResult::Started, nullptr},
      {Path("0x14", "+1"), SetupResult::Started, nullptr},
      {Walk("5", "abc"), SetupResult::Started, nullptr},
      {Walk("5", "5"), SetupResult::Started, nullptr},
      {Walk("5", ""), SetupResult::Started, nullptr},
      {Walk("2", "3"), SetupResult::BadStart, kBadStartMessage},
  };
  const GraphStore store = Sparse();
  for (const Case& c : cases) {
    // A new state for each case, so a refusal shows as a missing root and a run state still idle.
    SearchState state;
    const std::string label = "'" + c.Inputs.StartText + "' to '" + c.Inputs.EndText + "'";
    const SetupResult result = StartRun(state, store, c.Inputs);
    EXPECT_EQ(result, c.Expected) << label;
    // A null message in the table stands for a run that starts.
    if (c.Message != nullptr) {
      EXPECT_STREQ(SetupMessage(result), c.Message) << label;
      EXPECT_FALSE(state.Root) << label;
      EXPECT_EQ(state.RunState, TRunState::rsIdle) << label;
    } else {
      EXPECT_EQ(SetupMessage(result), nullptr) << label;
      EXPECT_TRUE(state.Root) << label;
    }
  }
}

TEST(StartRun, KindOfRunAndCriterionFromTheButtons) {
  struct Case {
    RunTask Task;
    RunOrder Order;
    TRunState Expected;
  };
  const Case cases[] = {
      {RunTask::Traversal, RunOrder::DepthFirst, TRunState::rsDepthWalk},
      {RunTask::Traversal, RunOrder::BreadthFirst, TRunState::rsBreadthWalk},
      {RunTask::PathSearch, RunOrder::DepthFirst, TRunState::rsDepthPath},
      {RunTask::PathSearch, RunOrder::BreadthFirst, TRunState::rsBreadthPath},
  };
  for (const Case& c : cases) {
    for (PathCriterion criterion : {PathCriterion::ByVertexCount, PathCriterion::ByArcLength}) {
      SearchState state;
      RunInputs inputs = Path("1", "3");
      inputs.Task = c.Task;
      inputs.Order = c.Order;
      inputs.Criterion = criterion;
      ASSERT_EQ(StartRun(state, Sparse(), inputs), SetupResult::Started);
      EXPECT_EQ(state.RunState, c.Expected);
      EXPECT_EQ(state.ByArcLength, criterion == PathCriterion::ByArcLength)
          << "stored in every kind of run";
      // The end text is "3" in all the cases, yet a traversal stores 0, meaning no end vertex.
      EXPECT_EQ(state.EndTop, c.Task == RunTask::Traversal ? 0 : 3);
    }
  }
}

TEST(StartRun, SuccessResetsTheRun) {
  SearchState state;
  // Leftovers of an earlier run, each different from what a new run must begin with.
  state.Visited.fill(true);
  state.Level = 7;
  state.BestCount = 3;
  state.BestLength = 90;
  state.BestPath = {4, 5, 6};
  ASSERT_EQ(StartRun(state, Sparse(), Path("5", "1")), SetupResult::Started);
  EXPECT_EQ(state.StartTop, 5);
  EXPECT_EQ(state.EndTop, 1);
  EXPECT_EQ(state.Level, 0);
  EXPECT_EQ(state.BestCount, 0);
  EXPECT_EQ(state.BestLength, 0);
  // Old entries do no harm, because BestCount is 0 and says that none of them is valid.
  EXPECT_EQ(state.BestPath[0], 4) << "not cleared";
  EXPECT_EQ(test::VisitedVertices(state), std::vector<int>{});
  ASSERT_TRUE(state.Root);
  // The root is a node above the start with number 0 and depth 0; the start vertex hangs below it
  // at depth 1 and is the current node.
  EXPECT_EQ(state.Root->TopNo, 0);
  EXPECT_EQ(state.Root->Depth, 0);
  EXPECT_EQ(state.Current, state.Root->Child[5].get());
  EXPECT_EQ(state.Current->Depth, 1);
  EXPECT_EQ(state.Current->Parent, state.Root.get());
}

TEST(StartRun, RefusalChangesNothing) {
  SearchState state;
  ASSERT_EQ(StartRun(state, Sparse(), Path("1", "3")), SetupResult::Started);
  state.RunState = TRunState::rsDone;
  state.Visited[1] = true;
  // Kept only to compare addresses: a tree rebuilt by a refused start would have a different root.
  const TGraf* oldRoot = state.Root.get();

  // One input for each kind of refusal: an absent start, an absent end, and equal points.
  const RunInputs refused[] = {Walk("9", ""), Path("1", "4"), Path("3", "3")};
  for (RunInputs inputs : refused) {
    // Both values differ from those of the run that was started, so a setting stored before the
    // checks are done would show, for example ByArcLength turning false.
    inputs.Order = RunOrder::BreadthFirst;
    inputs.Criterion = PathCriterion::ByVertexCount;
    EXPECT_NE(StartRun(state, Sparse(), inputs), SetupResult::Started);
    EXPECT_EQ(state.RunState, TRunState::rsDone);
    EXPECT_TRUE(state.ByArcLength);
    EXPECT_EQ(state.Root.get(), oldRoot);
    EXPECT_EQ(state.StartTop, 1);
    EXPECT_EQ(state.EndTop, 3);
    EXPECT_TRUE(state.Visited[1]);
  }
}

}  // namespace
}  // namespace grafwalk
