/*
 * Tests the search tree and the ways of reading it: asking for one arc, gathering all arcs in a
 * set, and walking the nodes. Trees are built directly with MakeChild from a begun run, so their
 * shape is known without running a search. Above the start vertex stands a root numbered 0, which
 * explains the pairs with 0 in the expected answers. The vertex set runs from 1 to 20, and numbers
 * outside it must be answered with false.
 */
#include "search/search_tree.h"

#include <gtest/gtest.h>

#include <random>

#include "support/test_graphs.h"

namespace grafwalk {
namespace {

TEST(IsTreeArc, NoTreeMatchesNothing) {
  EXPECT_FALSE(IsTreeArc(0, 0, nullptr));
  EXPECT_FALSE(IsTreeArc(1, 2, nullptr));
}

TEST(IsTreeArc, FreshTreeMatchesOnlyTheStartAgainstRoot) {
  SearchState state;
  test::BeginRun(state, TRunState::rsDepthWalk, 4, 0);
  for (int a = 1; a <= 20; ++a) {
    for (int b = 1; b <= 20; ++b) {
      EXPECT_FALSE(IsTreeArc(a, b, state.Root.get())) << a << "," << b;
    }
  }
  // The root carries number 0, so the link from it to the start matches like any other parent and
  // child, in either order.
  EXPECT_TRUE(IsTreeArc(4, 0, state.Root.get()));
  EXPECT_TRUE(IsTreeArc(0, 4, state.Root.get()));
  EXPECT_FALSE(IsTreeArc(0, 0, state.Root.get()));
}

TEST(IsTreeArc, FindsArcsAnywhereInEitherOrder) {
  SearchState state;
  test::BeginRun(state, TRunState::rsDepthPath, 1, 3);
  TGraf& two = MakeChild(*state.Current, 2, 0);
  MakeChild(two, 3, 0);
  // The pairs 2-3 and 1-3 are both in the tree now, so a search for an arc may not stop at the
  // first node for vertex 3.
  MakeChild(*state.Current, 3, 0);  // vertex 3 stands in two branches
  MakeChild(*state.Current->Child[3], 4, 0);
  const TGraf* root = state.Root.get();
  EXPECT_TRUE(IsTreeArc(1, 2, root));
  EXPECT_TRUE(IsTreeArc(2, 1, root));
  EXPECT_TRUE(IsTreeArc(3, 2, root));
  EXPECT_TRUE(IsTreeArc(1, 3, root));
  EXPECT_TRUE(IsTreeArc(4, 3, root));
  EXPECT_FALSE(IsTreeArc(2, 4, root));
  // Vertex 4 lies two steps below 1, and only a direct parent and child make an arc.
  EXPECT_FALSE(IsTreeArc(1, 4, root));
  EXPECT_FALSE(IsTreeArc(-1, 2, root));
}

TEST(IsTreeArc, ReleasedNodesAreNeverReached) {
  SearchState state;
  test::BeginRun(state, TRunState::rsDepthWalk, 1, 0);
  TGraf& two = MakeChild(*state.Current, 2, 0);
  MakeChild(two, 5, 0);
  // The node for 5 goes together with its parent, and the reference two must not be used from here
  // on.
  ReleaseChild(*state.Current, 2);
  EXPECT_FALSE(state.Current->Child[2]);
  EXPECT_FALSE(IsTreeArc(1, 2, state.Root.get()));
  EXPECT_FALSE(IsTreeArc(2, 5, state.Root.get()));
}

// Gathered in one walk or kept up pair by pair as the tree grows from a fresh
// one, the set answers as the walk of IsTreeArc does.
TEST(TreeArcSet, AnswersAsIsTreeArcDoes) {
  // The fixed seed makes the same trees grow on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int trial = 0; trial < 50; ++trial) {
    SearchState state;
    test::BeginRun(state, TRunState::rsDepthPath, 1 + trial % 20, 0);
    // Starts with the pair of root and start vertex; later pairs must be added by hand as nodes
    // are made.
    TreeArcSet grown(state.Root.get());
    std::vector<TGraf*> nodes = {state.Current};
    for (int grow = 0; grow < 40; ++grow) {
      TGraf* parent = nodes[random() % nodes.size()];
      const int v = 1 + static_cast<int>(random() % 20);
      // An occupied slot is skipped, so no node is replaced and the pointers kept in nodes stay
      // valid.
      if (!parent->Child[v]) {
        nodes.push_back(&MakeChild(*parent, v, 0));
        grown.Add(parent->TopNo, v);
      }
    }
    const TreeArcSet set(state.Root.get());
    // Going from -2 to 22 also asks for numbers on both sides of the vertex range.
    for (int a = -2; a <= 22; ++a) {
      for (int b = -2; b <= 22; ++b) {
        ASSERT_EQ(set.Contains(a, b), IsTreeArc(a, b, state.Root.get())) << a << "," << b;
        ASSERT_EQ(grown.Contains(a, b), set.Contains(a, b)) << a << "," << b;
      }
    }
  }
  const TreeArcSet none(nullptr);
  EXPECT_FALSE(none.Contains(0, 0));
  TreeArcSet added;
  // A pair with an end outside the range is dropped whole, though its other end, 3, is a proper
  // vertex.
  added.Add(21, 3);
  added.Add(-1, 3);
  EXPECT_FALSE(added.Contains(3, 21));
  EXPECT_FALSE(added.Contains(3, -1));
}

TEST(TreeWalk, ParentsComeBeforeChildrenAndChildrenByVertex) {
  SearchState state;
  test::BeginRun(state, TRunState::rsDepthPath, 4, 0);
  TGraf& nine = MakeChild(*state.Current, 9, 0);
  MakeChild(nine, 20, 0);
  MakeChild(nine, 3, 0);
  MakeChild(*state.Current, 2, 0);
  MakeChild(*state.Current->Child[2], 9, 0);
  std::vector<int> order;
  for (const TGraf& node : state.Nodes()) {
    order.push_back(node.TopNo);
  }
  // Below 9 the node for 20 was made first but comes after 3: the vertex number sets the order,
  // not the time of making. Vertex 9 appears twice, once under 2 and once under 4.
  EXPECT_EQ(order, (std::vector<int>{0, 4, 2, 9, 9, 3, 20}));

  std::vector<int> subtree;
  for (const TGraf& node : TreeWalk(&nine)) {
    subtree.push_back(node.TopNo);
  }
  EXPECT_EQ(subtree, (std::vector<int>{9, 3, 20})) << "the walk stays below its top";
  EXPECT_EQ(test::TreeText(state), "4-2 2-9 4-9 9-3 9-20");

  // Without a tree the walk is empty, so callers can loop over the nodes of a state that never
  // ran.
  SearchState none;
  EXPECT_TRUE(none.Nodes().begin() == none.Nodes().end());
}

TEST(SearchState, BestVerticesAreTheFirstBestCountEntries) {
  SearchState state;
  state.BestPath = {1, 4, 2, 7};
  EXPECT_TRUE(state.BestVertices().empty());
  state.BestCount = 3;
  EXPECT_EQ(test::BestPathOf(state), (std::vector<int>{1, 4, 2}));
  // The count is held to the table's 20 entries, and a negative one gives an empty view.
  state.BestCount = 99;
  EXPECT_EQ(state.BestVertices().size(), 20u) << "never past the table";
  state.BestCount = -1;
  EXPECT_TRUE(state.BestVertices().empty());
}

TEST(MakeChild, FillsTheNodeFromItsParent) {
  SearchState state;
  test::BeginRun(state, TRunState::rsDepthWalk, 6, 0);
  TGraf& child = MakeChild(*state.Current, 9, 77);
  EXPECT_EQ(child.Parent, state.Current);
  // One more than the start's depth of 1.
  EXPECT_EQ(child.Depth, 2);
  EXPECT_EQ(child.TopNo, 9);
  EXPECT_EQ(child.ArcLen, 77);
  EXPECT_TRUE(child.Near.none());
  EXPECT_EQ(state.Root->Child[6]->Depth, 1);
  EXPECT_EQ(state.Root->TopNo, 0);
  EXPECT_EQ(state.Root->Parent, nullptr);
}

}  // namespace
}  // namespace grafwalk
