// GraphStore: the vertex and arc tables, the selection, point geometry and the clear operation.
#pragma once

#include <cstdint>
#include <vector>

namespace grafwalk {

// A vertex slot's position (X, Y), an arc slot's end vertices (TopA, TopB),
// or a plain point.
struct TPair {
  std::int32_t X = 0;
  std::int32_t Y = 0;

  friend bool operator==(const TPair&, const TPair&) = default;
};

using TPairArray = std::vector<TPair>;

inline constexpr int kSlotCount = 21;  // slot 0 holds nothing
inline constexpr int kMaxSlot = 20;

// Reads better than X and Y where a pair is an arc.
inline std::int32_t TopA(const TPair& arc) { return arc.X; }
inline std::int32_t TopB(const TPair& arc) { return arc.Y; }

struct GraphStore {
  TPairArray Top = TPairArray(kSlotCount);
  TPairArray Arc = TPairArray(kSlotCount);
  // A vertex number when positive, minus an arc number when negative, 0 for none.
  std::int32_t Selected = 0;
};

TPair MakePoint(std::int32_t x, std::int32_t y);

// Euclidean distance truncated toward zero. Worked in 64 bits so that no
// position a graph file can hold overflows; saturates at the largest 32-bit value.
std::int32_t Distance(TPair p, TPair q);

// 1..20: a number that can index the tables as a vertex or an arc.
bool IsSlotNumber(std::int64_t number);

bool IsVertexOccupied(const GraphStore& store, std::int64_t vertex);
bool IsArcOccupied(const GraphStore& store, int arc);

// The lowest empty slot, or 0 when all twenty are taken.
int FirstEmptyVertexSlot(const GraphStore& store);
int FirstEmptyArcSlot(const GraphStore& store);

// Sizes both tables to 21 slots of (0, 0).
void SizeTables(GraphStore& store);

// Empties slots 1 to 20 of both tables; the selection stays.
void ClearGraph(GraphStore& store);

}  // namespace grafwalk
