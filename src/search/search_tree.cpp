/*
 * Grows, walks and releases the search tree, and keeps the marks that steer the steppers. ResetRun
 * plants an unnumbered Root with the start node below it; the steppers then mark a node, collect
 * its unvisited neighbours and hang children, noting marks and arcs in the tick's record. Since a
 * child sits in the slot of its own vertex number, walks need no list or stack.
 */
#include "search/search_tree.h"

#include <algorithm>
#include <cassert>

namespace grafwalk {

TGraf& MakeChild(TGraf& parent, int v, std::int32_t arcLen) {
  assert(IsSlotNumber(v) && !parent.Child[v]);
  auto node = std::make_unique<TGraf>();
  node->Parent = &parent;
  node->Depth = parent.Depth + 1;
  node->TopNo = v;
  node->ArcLen = arcLen;
  parent.Child[v] = std::move(node);
  return *parent.Child[v];
}

void ReleaseChild(TGraf& parent, int v) { parent.Child[v].reset(); }

// With children 2 and 5 under the top and 4 under 2, the order is top, 2, 4, 5: from 4 no later
// sibling exists, so the search climbs to 2 and scans its parent's slots from 3 on.
TreeWalk::Iterator& TreeWalk::Iterator::operator++() {
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (At->Child[v]) {
      At = At->Child[v].get();
      return *this;
    }
  }
  // No children: on to the next sibling of this node or of the nearest
  // ancestor that has one, without leaving the subtree.
  for (const TGraf* node = At; node != Top; node = node->Parent) {
    const TGraf& parent = *node->Parent;
    for (int v = node->TopNo + 1; v <= kMaxSlot; ++v) {
      if (parent.Child[v]) {
        At = parent.Child[v].get();
        return *this;
      }
    }
  }
  At = nullptr;
  return *this;
}

bool IsTreeArc(std::int32_t a, std::int32_t b, const TGraf* node) {
  const TreeWalk walk(node);
  return std::any_of(walk.begin(), walk.end(), [&](const TGraf& n) {
    if (n.Parent == nullptr) {
      return false;
    }
    const std::int32_t self = n.TopNo;
    const std::int32_t up = n.Parent->TopNo;
    return (a == self && b == up) || (b == self && a == up);
  });
}

TreeArcSet::TreeArcSet(const TGraf* root) {
  for (const TGraf& node : TreeWalk(root)) {
    if (node.Parent != nullptr) {
      Add(node.TopNo, node.Parent->TopNo);
    }
  }
}

void TreeArcSet::Add(std::int32_t a, std::int32_t b) {
  // Tested before the casts, as a negative end would turn into a huge index.
  if (a >= 0 && b >= 0 && a <= kMaxSlot && b <= kMaxSlot) {
    Pairs[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = true;
    Pairs[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = true;
  }
}

std::span<const std::uint8_t> SearchState::BestVertices() const {
  return {BestPath.data(), static_cast<std::size_t>(std::clamp(BestCount, 0, kMaxSlot))};
}

void SearchState::ResetRun(std::int32_t start, std::int32_t end) {
  StartTop = start;
  EndTop = end;
  Level = 0;
  BestLength = 0;
  BestCount = 0;
  Visited.fill(false);
  // Current points into the old tree, so it is cleared before that tree is released.
  Current = nullptr;
  Root.reset();
  Root = std::make_unique<TGraf>();
  Current = &MakeChild(*Root, start, 0);
}

std::vector<TreeArcPair> TreeArcs(const SearchState& state) {
  std::vector<TreeArcPair> arcs;
  for (const TGraf& node : state.Nodes()) {
    // Depth 1 is the start node, whose parent Root stands for no vertex, so that link is not an
    // arc.
    if (node.Depth >= 2) {
      arcs.push_back({node.Parent->TopNo, node.TopNo});
    }
  }
  return arcs;
}

std::vector<std::int32_t> MarkedVertices(const SearchState& state) {
  std::vector<std::int32_t> marked;
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (state.Visited[v]) {
      marked.push_back(v);
    }
  }
  return marked;
}

void MarkVisited(SearchState& state, std::int32_t v, TickRecord& record) {
  // Steppers mark the same node again on later ticks; the test keeps such repeats out of the
  // record.
  if (!state.Visited[v]) {
    state.Visited[v] = true;
    record.Marked.push_back(v);
  }
}

void UnmarkVisited(SearchState& state, std::int32_t v, TickRecord& record) {
  state.Visited[v] = false;
  std::erase(record.Marked, v);
}

TGraf& HangChild(TGraf& parent, int v, std::int32_t arcLen, TickRecord& record) {
  record.NewArcs.push_back({parent.TopNo, v});
  return MakeChild(parent, v, arcLen);
}

// Arcs count in both directions, and two arcs to the same vertex set one bit. Both steppers mark
// the node before calling this, so an arc from a vertex to itself adds nothing.
void CollectNear(TGraf& node, const SearchState& state, const GraphStore& store) {
  node.Near.reset();
  for (int i = 1; i <= kMaxSlot; ++i) {
    const std::int32_t a = TopA(store.Arc[i]);
    const std::int32_t b = TopB(store.Arc[i]);
    if (a == node.TopNo) {
      if (IsSlotNumber(b) && !state.Visited[b]) {
        node.Near.set(static_cast<std::size_t>(b));
      }
    } else if (b == node.TopNo) {
      if (IsSlotNumber(a) && !state.Visited[a]) {
        node.Near.set(static_cast<std::size_t>(a));
      }
    }
  }
}

// Measured between the two vertex positions; it does not check that an arc joins them.
std::int32_t ArcLength(const GraphStore& store, int from, int to) {
  const TPair p = store.Top[from];
  const TPair q = store.Top[to];
  return Distance(MakePoint(p.X, p.Y), MakePoint(q.X, q.Y));
}

}  // namespace grafwalk
