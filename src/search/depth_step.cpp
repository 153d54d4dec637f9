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

void DepthStep(SearchState& state, const GraphStore& store) {
  assert(state.Current != nullptr && state.Current->Depth >= 1);
  const bool pathSearch = state.RunState == TRunState::rsDepthPath;
  for (;;) {
    TGraf& current = *state.Current;
    state.Visited[current.TopNo] = true;

    // A node of the end vertex is never expanded: no path passes through it.
    if (pathSearch && current.TopNo == state.EndTop) {
      const TreePath path = PathTo(current);
      if (IsBetter(state, path)) {
        StoreBestPath(state, path);
      }
    } else {
      CollectNear(current, state, store);
      for (int v = 1; v <= kMaxSlot; ++v) {
        // A set child link means v was already tried from this node.
        if (current.Near.test(static_cast<std::size_t>(v)) && !current.Child[v]) {
          state.Current = &MakeChild(current, v, ArcLength(store, current.TopNo, v));
          return;
        }
      }
    }

    if (pathSearch) {
      state.Visited[current.TopNo] = false;
    }
    state.Current = current.Parent;
    if (state.Current->Depth == 0) {
      state.RunState = TRunState::rsDone;
      return;
    }
  }
}

}  // namespace grafwalk
