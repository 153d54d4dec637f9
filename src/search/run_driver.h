#pragma once

#include "graph/graph_store.h"
#include "search/run_boundary.h"
#include "search/search_tree.h"

namespace grafwalk {

inline constexpr const char* kDoneMessage = "Работа окончена!";

// One timer tick of a run: one step and one redraw. The tick whose step ends
// the run enables the form, stops the timer, marks and cuts the best path of a
// path search, redraws, shows "Работа окончена!" and redraws again.
void RunTick(SearchState& state, const GraphStore& store, RunBoundary& boundary);

}  // namespace grafwalk
