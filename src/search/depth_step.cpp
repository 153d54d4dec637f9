#include "search/depth_step.h"

#include <cassert>

#include "search/best_path.h"

namespace grafwalk {

namespace {

bool IsBetter(const SearchState& state, const TreePath& path) {
  if (state.ByArcLength) {
    return state.BestLength == 0 || path.Length < state.BestLength;
  }
  return state.BestCount == 0 || path.Count < state.BestCount;
}

}  // namespace

void DepthStep(SearchState& state, const GraphStore& store, TickRecord& record) {
  assert(state.Current != nullptr && state.Current->Depth >= 1);
  const bool pathSearch = state.RunState == TRunState::rsDepthPath;
  for (;;) {
    TGraf& current = *state.Current;
    MarkVisited(state, current.TopNo, record);

    // A node of the end vertex is never expanded: no path passes through it.
    if (pathSearch && current.TopNo == state.EndTop) {
      const TreePath path = PathTo(current);
      if (IsBetter(state, path)) {
        StoreBestPath(state, path, record);
      }
    } else {
      CollectNear(current, state, store);
      for (int v = 1; v <= kMaxSlot; ++v) {
        // A set child link means v was already tried from this node.
        if (current.Near.test(static_cast<std::size_t>(v)) && !current.Child[v]) {
          state.Current = &HangChild(current, v, ArcLength(store, current.TopNo, v), record);
          return;
        }
      }
    }

    if (pathSearch) {
      UnmarkVisited(state, current.TopNo, record);
    }
    state.Current = current.Parent;
    if (state.Current->Depth == 0) {
      state.RunState = TRunState::rsDone;
      return;
    }
  }
}

}  // namespace grafwalk
