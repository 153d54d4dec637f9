/*
 * Turns the form's choices into a ready run: the vertex texts are parsed and checked against the
 * graph store, and then the run state is filled and a new tree built. All checks come before the
 * first write to state, which is how a refused start leaves the previous run intact.
 */
#include "search/run_setup.h"

#include <optional>

#include "platform/int_conv.h"

namespace grafwalk {

namespace {

TRunState KindOfRun(const RunInputs& inputs) {
  const bool depthFirst = inputs.Order == RunOrder::DepthFirst;
  if (inputs.Task == RunTask::Traversal) {
    return depthFirst ? TRunState::rsDepthWalk : TRunState::rsBreadthWalk;
  }
  return depthFirst ? TRunState::rsDepthPath : TRunState::rsBreadthPath;
}

// The vertex a text names, when it is a number of an occupied vertex.
std::optional<std::int32_t> PresentVertex(const GraphStore& store, const std::string& text) {
  const std::optional<std::int32_t> number = TryStrToInt(text);
  if (!number || !IsVertexOccupied(store, *number)) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

const char* SetupMessage(SetupResult result) {
  switch (result) {
    case SetupResult::Started:
      return nullptr;
    case SetupResult::BadStart:
      return kBadStartMessage;
    case SetupResult::BadEnd:
      return kBadEndMessage;
    case SetupResult::SamePoints:
      return kSamePointsMessage;
  }
  return nullptr;
}

SetupResult StartRun(SearchState& state, const GraphStore& store, const RunInputs& inputs) {
  const std::optional<std::int32_t> start = PresentVertex(store, inputs.StartText);
  if (!start) {
    return SetupResult::BadStart;
  }
  // Stays 0 for a traversal, which RunTick reads as having no best path to finish with; EndText is
  // then not looked at.
  std::int32_t end = 0;
  if (inputs.Task == RunTask::PathSearch) {
    const std::optional<std::int32_t> endVertex = PresentVertex(store, inputs.EndText);
    if (!endVertex) {
      return SetupResult::BadEnd;
    }
    // Compares numbers rather than texts, so "5" and "$5" count as the same point.
    if (*endVertex == *start) {
      return SetupResult::SamePoints;
    }
    end = *endVertex;
  }
  // ResetRun leaves RunState and ByArcLength alone, so both are set here.
  state.RunState = KindOfRun(inputs);
  state.ByArcLength = inputs.Criterion == PathCriterion::ByArcLength;
  state.ResetRun(*start, end);
  return SetupResult::Started;
}

}  // namespace grafwalk
