/*
 * Runs the depth-first stepper on small graphs, in its traversal and path search forms, and checks
 * where each call leaves the state. A call marks the current vertex, then goes down to a new node
 * or backs up until it finds another candidate or the run ends. A traversal keeps its marks, while
 * a path search takes them back when it leaves a node, which lets a vertex appear in several
 * branches. Recorded paths are compared by arc length or by vertex count, as the run was begun.
 */
#include "search/depth_step.h"

#include <gtest/gtest.h>

#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::BeginRun;
using test::BestPathOf;
using test::Square;
using test::StepToEnd;
using test::TreeText;
using test::VisitedVertices;
using V = std::vector<int>;
using Arcs = std::vector<TreeArcPair>;

// One call of the stepper, and what it wrote into its record.
TickRecord Step(SearchState& state, const GraphStore& store) {
  // A new record for each call, so the marks and arcs a test reads come from that call alone.
  TickRecord record;
  DepthStep(state, store, record);
  return record;
}

TEST(DepthStep, StartWithoutArcsEndsInTheFirstCall) {
  const GraphStore store = Square({});
  SearchState walk;
  BeginRun(walk, TRunState::rsDepthWalk, 1, 0);
  Step(walk, store);
  EXPECT_EQ(walk.RunState, TRunState::rsDone);
  EXPECT_EQ(VisitedVertices(walk), V{1});
  EXPECT_EQ(walk.Current, walk.Root.get());

  // With no arcs the path search marks the start and backs out of it within one call, so no mark
  // is left, unlike in the traversal above.
  SearchState path;
  BeginRun(path, TRunState::rsDepthPath, 1, 3);
  Step(path, store);
  EXPECT_EQ(path.RunState, TRunState::rsDone);
  EXPECT_EQ(VisitedVertices(path), V{});
  EXPECT_EQ(path.BestCount, 0);
}

TEST(DepthStep, TriangleTraversalCallByCall) {
  const GraphStore store = Square({{1, 2}, {2, 3}, {1, 3}});
  SearchState state;
  BeginRun(state, TRunState::rsDepthWalk, 1, 0);

  TickRecord record = Step(state, store);
  EXPECT_EQ(state.Current->TopNo, 2);
  EXPECT_EQ(state.Current->ArcLen, 100);
  EXPECT_EQ(VisitedVertices(state), V{1}) << "the new node's vertex is marked next call";
  EXPECT_EQ(record.Marked, V{1});
  EXPECT_EQ(record.NewArcs, (Arcs{{1, 2}}));

  record = Step(state, store);
  EXPECT_EQ(state.Current->TopNo, 3);
  EXPECT_EQ(state.Current->Depth, 3);
  EXPECT_EQ(state.Current->ArcLen, 100);
  EXPECT_EQ(record.Marked, V{2});
  EXPECT_EQ(record.NewArcs, (Arcs{{2, 3}}));

  // Backing up through 3, 2 and 1 all happens in this one call. Vertex 3 is already marked when 1
  // is looked at again, so the arc 1-3 never enters the tree.
  record = Step(state, store);
  EXPECT_EQ(record.Marked, V{3});
  EXPECT_EQ(record.NewArcs, Arcs{}) << "3 has no candidate left, and neither have 2 and 1";
  EXPECT_EQ(state.RunState, TRunState::rsDone);
  EXPECT_EQ(TreeText(state), "1-2 2-3");
  EXPECT_EQ(VisitedVertices(state), (V{1, 2, 3}));
  EXPECT_FALSE(IsTreeArc(1, 3, state.Root.get()));
}

// The first path found, 1-2-3, has three vertices and length 200; the second, 1-3, has two and
// length 141. It is better on both counts, so the same calls and results are expected under either
// criterion.
TEST(DepthStep, TrianglePathSearchRecordsThenImproves) {
  const GraphStore store = Square({{1, 2}, {2, 3}, {1, 3}});
  for (bool byLength : {false, true}) {
    SearchState state;
    BeginRun(state, TRunState::rsDepthPath, 1, 3, byLength);
    Step(state, store);
    Step(state, store);
    Step(state, store);
    EXPECT_EQ(BestPathOf(state), (V{1, 2, 3}));
    EXPECT_EQ(state.BestLength, 200);
    EXPECT_EQ(state.Current->TopNo, 3) << "a second node for 3, made in the same call";
    EXPECT_EQ(state.Current->Parent->TopNo, 1);
    EXPECT_EQ(state.Current->ArcLen, 141);

    // The fourth call records 1-3, then backs out past the start: Current ends at the root above
    // vertex 1 and the marks are gone.
    Step(state, store);
    EXPECT_EQ(state.RunState, TRunState::rsDone);
    EXPECT_EQ(BestPathOf(state), (V{1, 3}));
    EXPECT_EQ(state.BestLength, 141);
    EXPECT_EQ(VisitedVertices(state), V{});
    EXPECT_EQ(state.Current, state.Root.get());
  }
}

// Paths 1-2-3 and 1-4-3 both have three vertices and length 200. Only a strictly better path may
// replace the recorded one.
TEST(DepthStep, TieKeepsFirstPathFound) {
  const GraphStore store = Square({{1, 2}, {2, 3}, {1, 4}, {4, 3}});
  for (bool byLength : {false, true}) {
    SearchState state;
    BeginRun(state, TRunState::rsDepthPath, 1, 3, byLength);
    StepToEnd(state, store);
    EXPECT_EQ(BestPathOf(state), (V{1, 2, 3})) << "by length " << byLength;
    EXPECT_EQ(state.BestLength, 200);
  }
}

TEST(DepthStep, CriterionChoosesBetweenShortAndFew) {
  // 1-2-3 is short, 1-3 is one arc but long.
  const GraphStore store =
      test::MakeGraph({{10, 10}, {20, 10}, {30, 10}, {20, 300}}, {{1, 4}, {4, 3}, {1, 2}, {2, 3}});
  // Routes 1-2-3 and 1-4-3 have equal vertex counts, so length alone decides: 10 + 10 = 20 against
  // roughly 290 for each arc through vertex 4.
  SearchState byLength;
  BeginRun(byLength, TRunState::rsDepthPath, 1, 3, true);
  StepToEnd(byLength, store);
  EXPECT_EQ(BestPathOf(byLength), (V{1, 2, 3}));
  EXPECT_EQ(byLength.BestLength, 20);

  // Here 1-2-3 and 1-3 are both 20 long, so the choice rests on the count, two vertices against
  // three.
  const GraphStore direct =
      test::MakeGraph({{10, 10}, {20, 10}, {30, 10}, {20, 300}}, {{1, 2}, {2, 3}, {1, 3}});
  SearchState byCount;
  BeginRun(byCount, TRunState::rsDepthPath, 1, 3, false);
  StepToEnd(byCount, direct);
  EXPECT_EQ(BestPathOf(byCount), (V{1, 3}));
}

TEST(DepthStep, UnreachableEndRecordsNothing) {
  const GraphStore store = Square({{1, 2}, {2, 3}});
  SearchState state;
  // Filled before the run begins, to show that neither the setup nor the search clears the table;
  // BestCount tells how many entries are valid.
  state.BestPath = {9, 9, 9};
  BeginRun(state, TRunState::rsDepthPath, 1, 4);
  StepToEnd(state, store);
  EXPECT_EQ(state.BestCount, 0);
  EXPECT_EQ(state.BestLength, 0);
  EXPECT_EQ(state.BestPath[0], 9) << "left as it was";
  EXPECT_EQ(TreeText(state), "1-2 2-3");
}

TEST(DepthStep, EndVertexCutsPaths) {
  const GraphStore store = Square({{1, 2}, {2, 3}});
  SearchState state;
  BeginRun(state, TRunState::rsDepthPath, 1, 2);
  // The first call makes the node for 2, the second records the path there and ends the run
  // without going below it.
  EXPECT_EQ(StepToEnd(state, store), 2);
  EXPECT_EQ(BestPathOf(state), (V{1, 2}));
  EXPECT_EQ(TreeText(state), "1-2") << "vertex 3 is never reached";
}

TEST(DepthStep, ZeroLengthBestCountsAsNoneByLength) {
  // Vertices 1, 2 and 3 stand at one point: 1-2-... has length 0.
  const GraphStore store =
      test::MakeGraph({{50, 50}, {50, 50}, {90, 50}}, {{1, 2}, {2, 3}, {1, 3}});
  // Vertices 1 and 2 share a point and 3 stands 40 away, so the detour 1-3-2 measures 40 + 40 =
  // 80. A recorded length of 0 reads as no path yet, which lets the longer path in.
  SearchState state;
  BeginRun(state, TRunState::rsDepthPath, 1, 2, true);
  StepToEnd(state, store);
  // 1-2 (length 0) is found first, then 1-3-2 (length 80) replaces it.
  EXPECT_EQ(BestPathOf(state), (V{1, 3, 2}));
  EXPECT_EQ(state.BestLength, 80);
}

TEST(DepthStep, LoopsAndForeignArcEndsYieldNoCandidate) {
  const GraphStore store = Square({{1, 1}, {1, 0}, {0, 1}, {1, 25}, {-3, 1}, {1, 255}, {2, 2}});
  SearchState state;
  BeginRun(state, TRunState::rsDepthWalk, 1, 0);
  // Every arc at vertex 1 is a loop or ends outside 1 to 20, so the start has no candidate and the
  // first call is also the last.
  EXPECT_EQ(StepToEnd(state, store), 1);
  EXPECT_EQ(TreeText(state), "");
  EXPECT_EQ(VisitedVertices(state), V{1});
}

// End vertex 4 has no arcs, so the path search tries every route: 1-2-3, then 1-3-2 once the marks
// of the first branch are taken back. The traversal keeps its marks and builds the first branch
// only.
TEST(DepthStep, PathSearchRevisitsVerticesInOtherBranches) {
  const GraphStore store = Square({{1, 2}, {2, 3}, {1, 3}});
  SearchState path;
  BeginRun(path, TRunState::rsDepthPath, 1, 4);
  StepToEnd(path, store);
  EXPECT_EQ(TreeText(path), "1-2 2-3 1-3 3-2");
  SearchState walk;
  BeginRun(walk, TRunState::rsDepthWalk, 1, 0);
  StepToEnd(walk, store);
  EXPECT_EQ(TreeText(walk), "1-2 2-3");
}

TEST(DepthStep, TraversalTakesOneCallPerReachedVertex) {
  const GraphStore store = test::MakeGraph(
      {{10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}, {60, 10}},
      {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 5}, {6, 6}});
  SearchState state;
  BeginRun(state, TRunState::rsDepthWalk, 1, 0);
  // Vertex 3 is reached from 4 by walking the arc {3, 4} backwards. The next call backs up from 3
  // to 4 and goes on to 5, and the fifth ends the run; 6 has only a loop.
  EXPECT_EQ(StepToEnd(state, store), 5);
  EXPECT_EQ(TreeText(state), "1-2 2-4 4-3 4-5");
  EXPECT_EQ(VisitedVertices(state), (V{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace grafwalk
