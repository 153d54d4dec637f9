#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graph/graph_store.h"
#include "model/tick_record.h"
#include "search/run_boundary.h"
#include "search/run_setup.h"
#include "search/search_tree.h"

namespace grafwalk::cli {

// What one run did, tick by tick, as the window would have shown it.
struct RunReport {
  SetupResult Setup = SetupResult::Started;
  std::string RefusalMessage;
  int Ticks = 0;
  std::vector<int> Order;             // vertices as first marked
  std::vector<std::string> TickLines;  // one per tick
  std::vector<TickRecord> Records;     // one per tick, the same facts
};

// Runs the set-up and every tick to the end with no window and no waiting.
// afterTick, when given, is called once the tick's last redraw is done.
RunReport RunHeadless(SearchState& state, const GraphStore& store, const RunInputs& inputs,
                      const std::function<void(int tick)>& afterTick = {});

// The tree's parent-child pairs below the start node, in walk order.
std::vector<std::pair<int, int>> TreePairs(const SearchState& state);

}  // namespace grafwalk::cli
