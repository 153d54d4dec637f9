// The run's set-up: the checks of the start and end vertex and the new tree.
#pragma once

#include <string>

#include "graph/graph_store.h"
#include "search/search_tree.h"

namespace grafwalk {

inline constexpr const char* kBadStartMessage = "Перепроверьте начальную точку!";
inline constexpr const char* kBadEndMessage = "Перепроверьте конечную точку!";
inline constexpr const char* kSamePointsMessage = "Точки не должны совпадать!";

enum class RunTask { Traversal, PathSearch };             // "Обход графа" / "Поиск пути"
enum class RunOrder { DepthFirst, BreadthFirst };         // "В глубину" / "В ширину"
enum class PathCriterion { ByArcLength, ByVertexCount };  // "По длине дуг" / "По числу вершин"

// The five choices on the form that make a run.
struct RunInputs {
  RunTask Task = RunTask::PathSearch;
  RunOrder Order = RunOrder::DepthFirst;
  PathCriterion Criterion = PathCriterion::ByArcLength;
  std::string StartText = "1";
  std::string EndText = "8";

  friend bool operator==(const RunInputs&, const RunInputs&) = default;
};

enum class SetupResult { Started, BadStart, BadEnd, SamePoints };

// The message a refused start shows ("Перепроверьте начальную точку!", ...);
// nullptr for Started.
const char* SetupMessage(SetupResult result);

// The run button: checks the start vertex, then the end vertex, then that the
// two differ; a start that passes sets RunState and ByArcLength, resets the
// run state and builds a new tree. A refused start changes nothing.
SetupResult StartRun(SearchState& state, const GraphStore& store, const RunInputs& inputs);

}  // namespace grafwalk
