// TGraf and the run state: the search tree, RunState and IsTreeArc.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "graph/graph_store.h"
#include "search/tick_record.h"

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

// The nodes of the subtree under top in walk order: top first, every node
// before its children, and the children by vertex number. It follows the
// links (a child's vertex is its slot under its parent) and keeps no list.
class TreeWalk {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TGraf;
    using difference_type = std::ptrdiff_t;
    using pointer = const TGraf*;
    using reference = const TGraf&;

    Iterator() = default;
    const TGraf& operator*() const { return *At; }
    const TGraf* operator->() const { return At; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.At == b.At; }

   private:
    friend class TreeWalk;
    Iterator(const TGraf* at, const TGraf* top) : At(at), Top(top) {}
    const TGraf* At = nullptr;
    const TGraf* Top = nullptr;
  };

  explicit TreeWalk(const TGraf* top) : Top(top) {}
  Iterator begin() const { return {Top, Top}; }
  Iterator end() const { return {nullptr, Top}; }

 private:
  const TGraf* Top;
};

// Whether some node in the subtree under node, node included, stands for one
// of a and b while its parent stands for the other.
bool IsTreeArc(std::int32_t a, std::int32_t b, const TGraf* node);

// The tree's parent-child vertex pairs, for a redraw that asks about every
// arc slot: Contains(a, b) answers as IsTreeArc(a, b, root) does. Gathered in
// one walk of the tree, or kept up as the tree grows, pair by pair.
class TreeArcSet {
 public:
  TreeArcSet() = default;
  explicit TreeArcSet(const TGraf* root);
  bool Contains(std::int32_t a, std::int32_t b) const {
    return a >= 0 && b >= 0 && a <= kMaxSlot && b <= kMaxSlot &&
           Pairs[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
  }
  // A node for one of a and b hung under a node for the other; ends outside
  // 0..20 name no node and are left out.
  void Add(std::int32_t a, std::int32_t b);

 private:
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

  // Every node of the tree in walk order, Root first; nothing without a tree.
  TreeWalk Nodes() const { return TreeWalk(Root.get()); }

  // The recorded best path, start vertex to end vertex: the first BestCount
  // entries of BestPath.
  std::span<const std::uint8_t> BestVertices() const;

  // Puts a new run from start to end in place of the old one: no marks, no
  // best path (BestPath itself keeps its old entries), and a fresh tree of
  // Root and the start node, which becomes Current. RunState and ByArcLength
  // are the caller's.
  void ResetRun(std::int32_t start, std::int32_t end);
};

// The parent-child pairs below the start node, in walk order.
std::vector<TreeArcPair> TreeArcs(const SearchState& state);

// The marked vertices, ascending.
std::vector<std::int32_t> MarkedVertices(const SearchState& state);

// Marks vertex v; one that was not marked goes into record.Marked.
void MarkVisited(SearchState& state, std::int32_t v, TickRecord& record);

// Takes the mark off vertex v; one that this tick marked leaves record.Marked.
void UnmarkVisited(SearchState& state, std::int32_t v, TickRecord& record);

// MakeChild for a stepper: the new arc goes into record.NewArcs.
TGraf& HangChild(TGraf& parent, int v, std::int32_t arcLen, TickRecord& record);

// Refills node.Near with the unvisited neighbours of node.TopNo. An arc end
// outside 1..20 is never a candidate.
void CollectNear(TGraf& node, const SearchState& state, const GraphStore& store);

// The length of the arc from vertex from to vertex to, as a node records it.
std::int32_t ArcLength(const GraphStore& store, int from, int to);

}  // namespace grafwalk
