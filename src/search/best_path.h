// The best path of a path search: the tree path to a node, and its count and length.
#pragma once

#include "search/search_tree.h"
#include "search/tick_record.h"

namespace grafwalk {

// The vertices from the start node down to node, and the sum of their ArcLen
// values, saturated at the largest 32-bit value.
struct TreePath {
  std::array<std::int32_t, kSlotCount> Vertices{};  // position k holds depth k
  std::int32_t Count = 0;
  std::int32_t Length = 0;
};

TreePath PathTo(const TGraf& node);

// Stores path as BestPath, BestCount and BestLength, and as record.Best.
void StoreBestPath(SearchState& state, const TreePath& path, TickRecord& record);

// Marks exactly the vertices of the best path.
void MarkBestPath(SearchState& state);

// Releases every node off the best path, and the end node's children, so that
// the tree holds exactly the path. Stops at a path node that is missing.
void CutToBestPath(SearchState& state);

}  // namespace grafwalk
