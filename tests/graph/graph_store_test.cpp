/*
 * Checks the in-memory graph: two tables of 21 pairs, the rules for empty slots, and the
 * whole-number distance between two points. A pair with a zero first half is empty, and the
 * occupancy tests, the search for a free slot and clearing all build on that. Slot 0 is never
 * handed out, which leaves 0 free to mean that no slot was found.
 */
#include "graph/graph_store.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/test_graphs.h"

namespace grafwalk {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The root is cut, not rounded: {100, 50} to {91, 46} gives 81 + 16 = 97, whose root 9.8 becomes
// 9. A result above the 32-bit maximum is held at that maximum, as from kMin to kMax, where the
// difference alone is 4294967295.
TEST(Distance, TruncatesTowardZero) {
  struct Case {
    TPair P, Q;
    std::int32_t Expected;
  };
  const Case cases[] = {
      {{0, 0}, {3, 4}, 5},
      {{0, 0}, {6, 8}, 10},
      {{0, 0}, {1, 1}, 1},
      {{10, 10}, {17, 17}, 9},
      {{100, 50}, {91, 46}, 9},
      {{0, 0}, {7, 7}, 9},
      {{5, 5}, {5, 5}, 0},
      {{100, 100}, {200, 200}, 141},
      {{-3, 0}, {0, 4}, 5},
      // Where the squared sum passes 32 bits and a double loses digits.
      {{0, 0}, {46341, 0}, 46341},
      {{0, 0}, {kMax, 0}, kMax},
      {{kMin, 0}, {kMax, 0}, kMax},
      {{kMin, kMin}, {kMax, kMax}, kMax},
      {{0, 0}, {2000000000, 2000000000}, kMax},
      {{0, 0}, {1000000000, 1000000000}, 1414213562},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Distance(c.P, c.Q), c.Expected) << c.Q.X << "," << c.Q.Y;
    EXPECT_EQ(Distance(c.Q, c.P), c.Expected) << "symmetric";
  }
}

TEST(Distance, IsTheLargestIntegerRootForLargeSums) {
  // 94906265^2 = 9007199136250225 lies beyond a double's exact integers.
  EXPECT_EQ(Distance({0, 0}, {94906265, 0}), 94906265);
  EXPECT_EQ(Distance({0, 0}, {94906265, 1}), 94906265);
  EXPECT_EQ(Distance({0, 0}, {1073741823, 1073741823}), 1518500248);
}

TEST(GraphStore, StartsWith21EmptySlots) {
  GraphStore store;
  ASSERT_EQ(store.Top.size(), 21u);
  ASSERT_EQ(store.Arc.size(), 21u);
  for (int n = 0; n <= 20; ++n) {
    EXPECT_EQ(store.Top[n], TPair{});
    EXPECT_EQ(store.Arc[n], TPair{});
  }
  EXPECT_EQ(store.Selected, 0);
}

// The second half plays no part: {0, 150} is empty and {10, 0} is occupied. Numbers outside 1 to
// 20 are answered with false.
TEST(GraphStore, EmptyMeansAZeroFirstHalf) {
  GraphStore store = test::MakeGraph({{0, 150}, {10, 0}}, {{0, 7}, {2, 0}});
  EXPECT_FALSE(IsVertexOccupied(store, 1));
  EXPECT_TRUE(IsVertexOccupied(store, 2));
  EXPECT_FALSE(IsArcOccupied(store, 1));
  EXPECT_TRUE(IsArcOccupied(store, 2));
  EXPECT_EQ(FirstEmptyVertexSlot(store), 1);
  EXPECT_EQ(FirstEmptyArcSlot(store), 1);
  EXPECT_FALSE(IsVertexOccupied(store, 0));
  EXPECT_FALSE(IsVertexOccupied(store, 21));
  EXPECT_FALSE(IsVertexOccupied(store, -1));
}

TEST(GraphStore, FreeSlotIsTheLowestHoleOrNone) {
  GraphStore store;
  for (int n = 1; n <= 20; ++n) {
    store.Top[n] = {n * 10, 5};
    store.Arc[n] = {1, 2};
  }
  EXPECT_EQ(FirstEmptyVertexSlot(store), 0);
  EXPECT_EQ(FirstEmptyArcSlot(store), 0);
  store.Top[3] = {};
  store.Top[7] = {};
  // A leftover second half doesn't keep the slot from being reused.
  store.Arc[12] = {0, 4};
  EXPECT_EQ(FirstEmptyVertexSlot(store), 3);
  EXPECT_EQ(FirstEmptyArcSlot(store), 12);
}

// Selected is separate state that ClearGraph leaves alone, so a caller who wants it reset has to
// do so.
TEST(GraphStore, ClearEmptiesBothTablesAndKeepsTheSelection) {
  GraphStore store = test::MakeGraph({{1, 2}, {3, 4}}, {{1, 2}});
  store.Selected = -1;
  ClearGraph(store);
  for (int n = 0; n <= 20; ++n) {
    EXPECT_EQ(store.Top[n], TPair{});
    EXPECT_EQ(store.Arc[n], TPair{});
  }
  EXPECT_EQ(store.Selected, -1);
}

}  // namespace
}  // namespace grafwalk
