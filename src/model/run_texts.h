// The run's facts after each tick (order, stack or queue, best path) and the lines that word them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search/search_tree.h"
#include "search/tick_record.h"

namespace grafwalk {

// A depth-first run keeps its way back on a stack, a breadth-first one its next
// level in a queue.
enum class FrontierKind { Stack, Queue };

// What a run shows beside its picture at one tick, as plain data: the window's
// labels, the page and grafwalk-cli all word it from these.
struct RunFacts {
  FrontierKind Kind = FrontierKind::Stack;
  bool PathSearch = false;
  bool Finished = false;
  // The vertices in the order they were first marked.
  std::vector<std::int32_t> Order;
  // Stack: the tree path from the start to the vertex the next tick marks,
  // bottom first. Queue: the newest level, in the order the next tick expands
  // it. Empty once the run has finished.
  std::vector<std::int32_t> Frontier;
  // The best path recorded so far.
  std::optional<BestPathRecord> Best;

  friend bool operator==(const RunFacts&, const RunFacts&) = default;
};

// A run just set up, before its first tick: nothing marked, the start vertex
// alone on the stack or in the queue.
RunFacts FactsAtStart(const SearchState& state);

// The facts after a tick, from those before it, the state the tick left and
// what it did.
RunFacts FactsAfterTick(const RunFacts& before, const SearchState& state,
                        const TickRecord& record);

// The three lines beside the picture.
struct RunTexts {
  std::string Order;     // "Порядок обхода: 1 2 5 3"
  std::string Frontier;  // "Стек: 1 2 5", "Очередь: 3 6 8", "Стек пуст", "Очередь пуста"
  std::string Result;    // "Лучший путь: …", "Путь: …", "Путь не найден", "Посещено вершин: 10"

  friend bool operator==(const RunTexts&, const RunTexts&) = default;
};

RunTexts TextsOf(const RunFacts& facts);

// One tick as one line of JSON, without the line break:
// {"tick":3,"marked":[3],"new":[[3,4]],"best":null,
//  "frontier":{"kind":"stack","vertices":[1,2,3,4]},"order":[1,2,3],"finished":false}
// best is the path the tick recorded as better, if it did.
std::string StepsJsonLine(const TickRecord& record, const RunFacts& facts);

}  // namespace grafwalk
