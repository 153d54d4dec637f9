/*
 * Each call walks the tree from the start node down to depth Level, hanging children where
 * unvisited neighbours turn up and marking every node it enters. A child hung at depth Level is
 * entered and marked before the next branch collects its neighbours, so no vertex gets a second
 * node.
 */
#include "search/breadth_step.h"

#include <algorithm>
#include <cassert>

#include "search/best_path.h"

namespace grafwalk {

std::int32_t BreadthStep(SearchState& state, const GraphStore& store, TickRecord& record) {
  assert(state.Current != nullptr && state.Current->Depth >= 1);
  TGraf& current = *state.Current;
  MarkVisited(state, current.TopNo, record);
  if (current.Depth == state.Level) {
    return 1;
  }

  CollectNear(current, state, store);
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (current.Near.test(static_cast<std::size_t>(v)) && !current.Child[v]) {
      HangChild(current, v, ArcLength(store, current.TopNo, v), record);
    }
  }

  std::int32_t sum = 0;
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (current.Child[v]) {
      // The recursion takes its node from Current, so Current is set for the child and put back
      // afterwards.
      state.Current = current.Child[v].get();
      sum += BreadthStep(state, store, record);
      state.Current = &current;
    }
  }

  // A zero deeper down only means that branch has run out; at the start node it means the whole
  // level is empty.
  if (sum == 0 && current.Depth == 1) {
    if (state.RunState == TRunState::rsBreadthPath && IsSlotNumber(state.EndTop)) {
      // Each vertex has one node in a breadth-first tree, so its path is the
      // one with the fewest arcs.
      const TreeWalk nodes = state.Nodes();
      const auto end = std::find_if(nodes.begin(), nodes.end(),
                                    [&](const TGraf& node) { return node.TopNo == state.EndTop; });
      if (end != nodes.end()) {
        StoreBestPath(state, PathTo(*end), record);
      }
    }
    state.RunState = TRunState::rsDone;
  }
  return sum;
}

}  // namespace grafwalk
