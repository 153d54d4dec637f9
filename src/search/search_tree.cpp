#include "search/search_tree.h"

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

bool IsTreeArc(std::int32_t a, std::int32_t b, const TGraf* node) {
  if (node == nullptr) {
    return false;
  }
  if (node->Parent != nullptr) {
    const std::int32_t self = node->TopNo;
    const std::int32_t up = node->Parent->TopNo;
    if ((a == self && b == up) || (b == self && a == up)) {
      return true;
    }
  }
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (IsTreeArc(a, b, node->Child[v].get())) {
      return true;
    }
  }
  return false;
}

TreeArcSet::TreeArcSet(const TGraf* root) {
  if (root != nullptr) {
    Gather(*root);
  }
}

void TreeArcSet::Gather(const TGraf& node) {
  if (node.Parent != nullptr) {
    const auto self = static_cast<std::size_t>(node.TopNo);
    const auto up = static_cast<std::size_t>(node.Parent->TopNo);
    Pairs[self][up] = true;
    Pairs[up][self] = true;
  }
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (node.Child[v]) {
      Gather(*node.Child[v]);
    }
  }
}

bool TreeArcSet::Contains(std::int32_t a, std::int32_t b) const {
  return a >= 0 && b >= 0 && a <= kMaxSlot && b <= kMaxSlot &&
         Pairs[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}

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

std::int32_t ArcLength(const GraphStore& store, int from, int to) {
  const TPair p = store.Top[from];
  const TPair q = store.Top[to];
  return Distance(MakePoint(p.X, p.Y), MakePoint(q.X, q.Y));
}

}  // namespace grafwalk
