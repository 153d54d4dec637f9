/*
 * Builds the path to a tree node by climbing its parent links, stores it in the run state and the
 * tick's record, and at the end of a run reduces marks and tree to it. MarkBestPath and
 * CutToBestPath read the stored path through BestVertices(), so StoreBestPath has to come before
 * them.
 */
#include "search/best_path.h"

#include <algorithm>
#include <limits>

namespace grafwalk {

TreePath PathTo(const TGraf& node) {
  TreePath path;
  path.Count = node.Depth;
  std::int64_t sum = 0;
  // Depth serves as the index, so the climb from the end fills the path start first without a
  // reversal; Root, at depth 0, stays out.
  for (const TGraf* at = &node; at != nullptr && at->Depth != 0; at = at->Parent) {
    if (at->Depth <= kMaxSlot) {
      path.Vertices[static_cast<std::size_t>(at->Depth)] = at->TopNo;
    }
    sum += at->ArcLen;
  }
  path.Length = static_cast<std::int32_t>(
      std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
  return path;
}

void StoreBestPath(SearchState& state, const TreePath& path, TickRecord& record) {
  state.BestCount = path.Count;
  state.BestLength = path.Length;
  for (int k = 0; k < path.Count && k < kMaxSlot; ++k) {
    state.BestPath[k] = static_cast<std::uint8_t>(path.Vertices[k + 1]);
  }
  const auto best = state.BestVertices();
  record.Best = BestPathRecord{{best.begin(), best.end()}, state.BestLength, state.BestCount};
}

void MarkBestPath(SearchState& state) {
  state.Visited.fill(false);
  for (const std::uint8_t v : state.BestVertices()) {
    if (IsSlotNumber(v)) {
      state.Visited[v] = true;
    }
  }
}

void CutToBestPath(SearchState& state) {
  if (state.BestCount <= 0 || !state.Root) {
    return;
  }
  TGraf* cursor = state.Root.get();
  for (const std::uint8_t keep : state.BestVertices()) {
    if (!IsSlotNumber(keep) || !cursor->Child[keep]) {
      // Current may have pointed into a released branch, so it moves to the last path node
      // reached.
      state.Current = cursor;
      return;
    }
    for (int v = 1; v <= kMaxSlot; ++v) {
      if (v != keep) {
        ReleaseChild(*cursor, v);
      }
    }
    cursor = cursor->Child[keep].get();
  }
  for (int v = 1; v <= kMaxSlot; ++v) {
    ReleaseChild(*cursor, v);
  }
  state.Current = cursor;
}

}  // namespace grafwalk
