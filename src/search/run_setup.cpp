#include "search/run_setup.h"

#include <optional>

#include "platform/int_conv.h"

namespace grafwalk {

namespace {

TRunState KindOfRun(const RunInputs& inputs) {
  if (inputs.Traversal) {
    return inputs.DepthFirst ? TRunState::rsDepthWalk : TRunState::rsBreadthWalk;
  }
  return inputs.DepthFirst ? TRunState::rsDepthPath : TRunState::rsBreadthPath;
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

SetupResult StartRun(SearchState& state, const GraphStore& store, const RunInputs& inputs,
                     RunBoundary& boundary) {
  state.RunState = KindOfRun(inputs);
  state.ByArcLength = inputs.ByArcLength;

  const std::optional<std::int32_t> start = PresentVertex(store, inputs.StartText);
  if (!start) {
    boundary.ShowMessage(kBadStartMessage);
    return SetupResult::BadStart;
  }
  std::int32_t end = 0;
  if (!inputs.Traversal) {
    const std::optional<std::int32_t> endVertex = PresentVertex(store, inputs.EndText);
    if (!endVertex) {
      boundary.ShowMessage(kBadEndMessage);
      return SetupResult::BadEnd;
    }
    if (*endVertex == *start) {
      boundary.ShowMessage(kSamePointsMessage);
      return SetupResult::SamePoints;
    }
    end = *endVertex;
  }

  state.StartTop = *start;
  state.EndTop = end;
  state.Level = 0;
  state.BestLength = 0;
  state.BestCount = 0;
  state.Visited.fill(false);

  state.Current = nullptr;
  state.Root.reset();
  state.Root = std::make_unique<TGraf>();
  state.Current = &MakeChild(*state.Root, *start, 0);

  boundary.SetTimerTag(-1);
  boundary.SetTimerInterval(1);
  boundary.SetTimerEnabled(true);
  return SetupResult::Started;
}

}  // namespace grafwalk
