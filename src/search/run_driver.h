// The run driver: one timer tick of a run, its step and its finish.
#pragma once

#include "graph/graph_store.h"
#include "search/search_tree.h"
#include "search/tick_record.h"

namespace grafwalk {

// Whether a run has been set up and has not finished: a tick has a step to make.
bool IsRunning(const SearchState& state);

// One timer tick of a running run: one step. The tick whose step ends the run
// marks exactly the best path of a path search and cuts the tree down to it.
// record says what the tick did; its Number is the caller's.
void RunTick(SearchState& state, const GraphStore& store, TickRecord& record);

}  // namespace grafwalk
