// BreadthStep: one level of the breadth-first search.
#pragma once

#include <cstdint>

#include "graph/graph_store.h"
#include "search/search_tree.h"
#include "search/tick_record.h"

namespace grafwalk {

// One level of a breadth-first run (rsBreadthWalk or rsBreadthPath), called
// on the start node after Level has been raised by one. Returns the number of
// nodes of depth Level below Current; the tick that reaches none sets rsDone.
// A path search that reached its end vertex then records the tree's path to it.
// What it marks, hangs and records goes into record.
std::int32_t BreadthStep(SearchState& state, const GraphStore& store, TickRecord& record);

}  // namespace grafwalk
