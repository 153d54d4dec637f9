/*
 * Steps the breadth-first search by hand on small graphs and compares the tree, the marks and the
 * best path after chosen ticks. A test builds a store, begins a run on a state, then either calls
 * Tick itself or lets StepToEnd carry on to the end. Expected trees are written as parent-child
 * pairs in walk order, so a text such as "1-2 2-7 1-5" fixes the parent of a vertex as well as its
 * presence.
 */
#include "search/breadth_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::BeginRun;
using test::BestPathOf;
using test::StepToEnd;
using test::TreeText;
using test::VisitedVertices;
using V = std::vector<int>;

// The level goes up before the step, so a run's first step is made at level 1. The tests expect 0
// back from the tick that ends the run.
std::int32_t Tick(SearchState& state, const GraphStore& store) {
  ++state.Level;
  TickRecord record;
  return BreadthStep(state, store, record);
}

GraphStore Points(std::initializer_list<TPair> arcs) {
  GraphStore store;
  for (int n = 1; n <= 20; ++n) {
    store.Top[n] = {n * 20, 40};
  }
  // Arc slots are filled from 1; slot 0 stays as constructed.
  int i = 1;
  for (const TPair& arc : arcs) {
    store.Arc[i++] = arc;
  }
  return store;
}

TEST(BreadthStep, StartWithoutArcsTakesTwoTicks) {
  const GraphStore store = Points({});
  SearchState state;
  BeginRun(state, TRunState::rsBreadthWalk, 1, 0);
  EXPECT_EQ(Tick(state, store), 1);
  EXPECT_EQ(state.RunState, TRunState::rsBreadthWalk);
  EXPECT_EQ(VisitedVertices(state), V{1});
  EXPECT_EQ(Tick(state, store), 0);
  EXPECT_EQ(state.RunState, TRunState::rsDone);
  EXPECT_EQ(TreeText(state), "");
}

TEST(BreadthStep, ChainGrowsOneLevelPerTick) {
  const GraphStore store = Points({{1, 2}, {2, 3}});
  SearchState state;
  BeginRun(state, TRunState::rsBreadthWalk, 1, 0);
  Tick(state, store);
  EXPECT_EQ(Tick(state, store), 1);
  EXPECT_EQ(TreeText(state), "1-2");
  EXPECT_EQ(VisitedVertices(state), (V{1, 2})) << "a new node is marked in its own tick";
  EXPECT_EQ(Tick(state, store), 1);
  EXPECT_EQ(state.Root->Child[1]->Child[2]->Child[3]->Depth, 3);
  // The last tick finds nothing to add below vertex 3, and that is what ends the run: three
  // vertices in a chain take four ticks.
  EXPECT_EQ(Tick(state, store), 0);
  EXPECT_EQ(state.RunState, TRunState::rsDone);
  EXPECT_EQ(state.Level, 4);
  EXPECT_EQ(state.Current, state.Root->Child[1].get());
}

// Vertex 9 can be reached at the same depth through 7 (1-2-7-9) and through 3 (1-5-3-9). The
// branch of 2 is walked before that of 5, so 7 must win whatever slots the arcs stand in.
TEST(BreadthStep, VertexHangsUnderTheFirstParentInWalkOrder) {
  const std::vector<TPair> arcs = {{1, 2}, {1, 5}, {2, 7}, {5, 3}, {7, 9}, {3, 9}};
  std::vector<TPair> order = arcs;
  // next_permutation steps upward from the order it is given, so the arcs start sorted, and by the
  // same comparison as in the loop condition.
  std::sort(order.begin(), order.end(),
            [](TPair a, TPair b) { return std::tie(a.X, a.Y) < std::tie(b.X, b.Y); });
  int permutations = 0;
  do {
    GraphStore store = Points({});
    for (std::size_t i = 0; i < order.size(); ++i) {
      // For i = 0 to 5 this gives slots 1, 3, 5, 4, 6 and 8: no two arcs collide, and 2 and 7 stay
      // empty.
      store.Arc[i + 1 + (i % 3)] = order[i];  // other slots, holes between
    }
    SearchState state;
    BeginRun(state, TRunState::rsBreadthWalk, 1, 0);
    Tick(state, store);
    Tick(state, store);
    Tick(state, store);
    ASSERT_EQ(TreeText(state), "1-2 2-7 1-5 5-3");
    EXPECT_EQ(Tick(state, store), 1);
    ASSERT_EQ(TreeText(state), "1-2 2-7 7-9 1-5 5-3") << "9 under 7, not under 3";
    EXPECT_EQ(Tick(state, store), 0);
    EXPECT_EQ(state.RunState, TRunState::rsDone);
    ++permutations;
  } while (std::next_permutation(order.begin(), order.end(), [](TPair a, TPair b) {
             return std::tie(a.X, a.Y) < std::tie(b.X, b.Y);
           }) &&
           permutations < 120);
}

TEST(BreadthStep, UnreachableLoopsDuplicatesAndForeignEndsAddNothing) {
  const GraphStore store =
      Points({{1, 1}, {1, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 99}, {-1, 1}, {4, 5}});
  SearchState state;
  // Vertices 4 and 5 have an arc of their own but no link to 1, so they stay out. The three ticks
  // mark 1, add 2 and find nothing more.
  BeginRun(state, TRunState::rsBreadthWalk, 1, 0);
  EXPECT_EQ(StepToEnd(state, store), 3);
  EXPECT_EQ(TreeText(state), "1-2");
  EXPECT_EQ(VisitedVertices(state), (V{1, 2}));
}

TEST(BreadthStep, NodesCarryTheirArcLength) {
  const GraphStore store = test::Square({{1, 2}, {1, 3}});
  SearchState state;
  BeginRun(state, TRunState::rsBreadthWalk, 1, 0);
  StepToEnd(state, store);
  EXPECT_EQ(state.Root->Child[1]->Child[2]->ArcLen, 100);
  // The diagonal of a square with side 100 is about 141.4, held as the whole number 141.
  EXPECT_EQ(state.Root->Child[1]->Child[3]->ArcLen, 141);
}

TEST(BreadthStep, PathSearchRunsOnPastTheEndAndRecordsTheTreePath) {
  const GraphStore store = test::Square({{1, 2}, {2, 3}, {3, 4}, {1, 4}});
  SearchState state;
  BeginRun(state, TRunState::rsBreadthPath, 1, 2);
  // D = 2 (vertex 3), so D + 2 ticks.
  EXPECT_EQ(StepToEnd(state, store), 4);
  EXPECT_EQ(TreeText(state), "1-2 2-3 1-4");
  EXPECT_EQ(BestPathOf(state), (V{1, 2}));
  EXPECT_EQ(state.BestLength, 100);

  // Both 1-2-3 and 1-4-3 have two arcs and length 200, so neither count nor length separates them;
  // 2 comes before 4 in the walk.
  SearchState far;
  BeginRun(far, TRunState::rsBreadthPath, 1, 3, true);
  StepToEnd(far, store);
  EXPECT_EQ(BestPathOf(far), (V{1, 2, 3})) << "fewest arcs, first in walk order";
  EXPECT_EQ(far.BestLength, 200);
}

TEST(BreadthStep, PathSearchWithUnreachableEndRecordsNothing) {
  const GraphStore store = test::Square({{1, 2}});
  SearchState state;
  BeginRun(state, TRunState::rsBreadthPath, 1, 4);
  StepToEnd(state, store);
  EXPECT_EQ(state.BestCount, 0);
  EXPECT_EQ(state.BestLength, 0);
}

}  // namespace
}  // namespace grafwalk
