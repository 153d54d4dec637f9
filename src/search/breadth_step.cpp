#include "search/breadth_step.h"

#include <cassert>

#include "search/best_path.h"

namespace grafwalk {

namespace {

const TGraf* FindNode(const TGraf& node, std::int32_t vertex) {
  if (node.TopNo == vertex) {
    return &node;
  }
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (node.Child[v]) {
      if (const TGraf* found = FindNode(*node.Child[v], vertex)) {
        return found;
      }
    }
  }
  return nullptr;
}

}  // namespace

std::int32_t BreadthStep(SearchState& state, const GraphStore& store) {
  assert(state.Current != nullptr && state.Current->Depth >= 1);
  TGraf& current = *state.Current;
  state.Visited[current.TopNo] = true;
  if (current.Depth == state.Level) {
    return 1;
  }

  CollectNear(current, state, store);
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (current.Near.test(static_cast<std::size_t>(v)) && !current.Child[v]) {
      MakeChild(current, v, ArcLength(store, current.TopNo, v));
    }
  }

  std::int32_t sum = 0;
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (current.Child[v]) {
      state.Current = current.Child[v].get();
      sum += BreadthStep(state, store);
      state.Current = &current;
    }
  }

  if (sum == 0 && current.Depth == 1) {
    if (state.RunState == TRunState::rsBreadthPath && IsSlotNumber(state.EndTop)) {
      // Each vertex has one node in a breadth-first tree, so its path is the
      // one with the fewest arcs.
      if (const TGraf* end = FindNode(current, state.EndTop)) {
        StoreBestPath(state, PathTo(*end));
      }
    }
    state.RunState = TRunState::rsDone;
  }
  return sum;
}

}  // namespace grafwalk
