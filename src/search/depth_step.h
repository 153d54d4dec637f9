// DepthStep: one step of the depth-first search.
#pragma once

#include "graph/graph_store.h"
#include "search/search_tree.h"
#include "search/tick_record.h"

namespace grafwalk {

// One step of a depth-first run (rsDepthWalk or rsDepthPath): hangs one new
// node and makes it Current, or backs out to Root and sets rsDone. What it
// marks, hangs and records goes into record.
void DepthStep(SearchState& state, const GraphStore& store, TickRecord& record);

}  // namespace grafwalk
