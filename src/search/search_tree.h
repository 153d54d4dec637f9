#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

#include "graph/graph_store.h"

namespace grafwalk {

// One vertex reached along one path from the start vertex. A node owns its
// children; Parent is a plain back link.
struct TGraf {
  TGraf* Parent = nullptr;
  std::array<std::unique_ptr<TGraf>, kSlotCount> Child;  // by vertex number 1..20
  std::int32_t ArcLen = 0;
  std::int32_t Depth = 0;
  std::int32_t TopNo = 0;
  std::bitset<256> Near;
};

// Hangs a new node for vertex v under parent and returns it.
TGraf& MakeChild(TGraf& parent, int v, std::int32_t arcLen);

// Releases the child for vertex v with its whole subtree and clears the link.
void ReleaseChild(TGraf& parent, int v);

// Whether some node in the subtree under node, node included, stands for one
// of a and b while its parent stands for the other.
bool IsTreeArc(std::int32_t a, std::int32_t b, const TGraf* node);

// The tree's parent-child vertex pairs, gathered in one walk, for a redraw
// that asks about every arc slot: Contains(a, b) answers as IsTreeArc(a, b,
// root) does.
class TreeArcSet {
 public:
  explicit TreeArcSet(const TGraf* root);
  bool Contains(std::int32_t a, std::int32_t b) const;

 private:
  void Gather(const TGraf& node);
  std::array<std::bitset<kSlotCount>, kSlotCount> Pairs{};
};

enum class TRunState : std::uint8_t {
  rsIdle = 0,
  rsDepthWalk = 1,
  rsBreadthWalk = 2,
  rsDepthPath = 3,
  rsBreadthPath = 4,
  rsDone = 5,
};

// The run state and the search tree; one instance lives beside the graph store.
struct SearchState {
  TRunState RunState = TRunState::rsIdle;
  bool ByArcLength = false;
  std::int32_t StartTop = 0;
  std::int32_t EndTop = 0;
  std::int32_t Level = 0;
  std::array<bool, kSlotCount> Visited{};  // by vertex number 1..20
  std::array<std::uint8_t, kMaxSlot> BestPath{};
  std::int32_t BestCount = 0;
  std::int32_t BestLength = 0;
  std::unique_ptr<TGraf> Root;
  TGraf* Current = nullptr;
};

// Refills node.Near with the unvisited neighbours of node.TopNo. An arc end
// outside 1..20 is never a candidate.
void CollectNear(TGraf& node, const SearchState& state, const GraphStore& store);

// The length of the arc from vertex from to vertex to, as a node records it.
std::int32_t ArcLength(const GraphStore& store, int from, int to);

}  // namespace grafwalk
