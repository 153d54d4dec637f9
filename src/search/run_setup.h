#pragma once

#include <string>

#include "graph/graph_store.h"
#include "search/run_boundary.h"
#include "search/search_tree.h"

namespace grafwalk {

inline constexpr const char* kBadStartMessage = "Перепроверьте начальную точку!";
inline constexpr const char* kBadEndMessage = "Перепроверьте конечную точку!";
inline constexpr const char* kSamePointsMessage = "Точки не должны совпадать!";

// The five choices on the form that make a run.
struct RunInputs {
  bool Traversal = false;   // "Обход графа" down; otherwise "Поиск пути"
  bool DepthFirst = true;   // "В глубину" down; otherwise "В ширину"
  bool ByArcLength = true;  // "По длине дуг" down; otherwise "По числу вершин"
  std::string StartText = "1";
  std::string EndText = "8";
};

enum class SetupResult { Started, BadStart, BadEnd, SamePoints };

// The run button: checks the start and end vertex, resets the run state,
// builds a new tree and arms the timer. A refused start shows its message and
// leaves all but RunState and ByArcLength as they were.
SetupResult StartRun(SearchState& state, const GraphStore& store, const RunInputs& inputs,
                     RunBoundary& boundary);

}  // namespace grafwalk
