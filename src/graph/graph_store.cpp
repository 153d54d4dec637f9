/*
 * Holds the geometry and the rules for empty slots that the editing code builds on. A vertex slot
 * is empty when its X is 0 and an arc slot when its TopA is 0, so clearing a slot means storing
 * (0, 0). The slot loops index the tables directly and need both to have all 21 entries.
 */
#include "graph/graph_store.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace grafwalk {

TPair MakePoint(std::int32_t x, std::int32_t y) { return TPair{x, y}; }

std::int32_t Distance(TPair p, TPair q) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Widened before subtracting, since 2147483647 minus -1 does not fit in 32 bits.
  const std::int64_t dx = std::llabs(std::int64_t{p.X} - q.X);
  const std::int64_t dy = std::llabs(std::int64_t{p.Y} - q.Y);
  if (dx > kMax || dy > kMax) {
    return static_cast<std::int32_t>(kMax);
  }
  // Both squares are below 2^62, so the sum fits.
  const std::uint64_t s = static_cast<std::uint64_t>(dx * dx) + static_cast<std::uint64_t>(dy * dy);
  // Offsets 3 and 4 give s = 25 and k = 5; offsets 1 and 1 give s = 2 and k = 1.
  auto k = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(s)));
  // A double's square root may be one off for sums beyond 2^53.
  while (k > 0 && k * k > s) {
    --k;
  }
  while ((k + 1) * (k + 1) <= s) {
    ++k;
  }
  // Two offsets near the limit pass the earlier check, yet their diagonal can be about 1.41 times
  // the limit.
  return k > static_cast<std::uint64_t>(kMax) ? static_cast<std::int32_t>(kMax)
                                               : static_cast<std::int32_t>(k);
}

bool IsSlotNumber(std::int64_t number) { return number >= 1 && number <= kMaxSlot; }

bool IsVertexOccupied(const GraphStore& store, std::int64_t vertex) {
  // The range test comes first and keeps a bad number from indexing the table.
  return IsSlotNumber(vertex) && store.Top[static_cast<std::size_t>(vertex)].X != 0;
}

bool IsArcOccupied(const GraphStore& store, int arc) {
  return IsSlotNumber(arc) && TopA(store.Arc[static_cast<std::size_t>(arc)]) != 0;
}

int FirstEmptyVertexSlot(const GraphStore& store) {
  for (int n = 1; n <= kMaxSlot; ++n) {
    if (store.Top[n].X == 0) {
      return n;
    }
  }
  return 0;
}

int FirstEmptyArcSlot(const GraphStore& store) {
  for (int n = 1; n <= kMaxSlot; ++n) {
    if (TopA(store.Arc[n]) == 0) {
      return n;
    }
  }
  return 0;
}

void SizeTables(GraphStore& store) {
  store.Top.assign(kSlotCount, TPair{});
  store.Arc.assign(kSlotCount, TPair{});
}

void ClearGraph(GraphStore& store) {
  for (int n = 1; n <= kMaxSlot; ++n) {
    store.Top[n] = TPair{};
    store.Arc[n] = TPair{};
  }
}

}  // namespace grafwalk
