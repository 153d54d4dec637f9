#include "search/run_driver.h"

#include "search/best_path.h"
#include "search/breadth_step.h"
#include "search/depth_step.h"

namespace grafwalk {

namespace {

bool IsRunning(const SearchState& state) {
  return state.Current != nullptr && state.RunState >= TRunState::rsDepthWalk &&
         state.RunState <= TRunState::rsBreadthPath;
}

void MarkBestPath(SearchState& state) {
  state.Visited.fill(false);
  for (int k = 0; k < state.BestCount && k < kMaxSlot; ++k) {
    if (IsSlotNumber(state.BestPath[k])) {
      state.Visited[state.BestPath[k]] = true;
    }
  }
}

}  // namespace

void RunTick(SearchState& state, const GraphStore& store, RunBoundary& boundary) {
  // A tick with no run behind it has nothing to step; it only stops the timer.
  if (!IsRunning(state)) {
    boundary.SetFormEnabled(true);
    boundary.SetTimerEnabled(false);
    return;
  }

  boundary.SetTimerInterval(5);
  if (boundary.TimerTag() == -1) {
    boundary.SetFormEnabled(false);
    boundary.SetTimerTag(0);
  }

  if (state.RunState == TRunState::rsDepthWalk || state.RunState == TRunState::rsDepthPath) {
    DepthStep(state, store);
  } else {
    ++state.Level;
    BreadthStep(state, store);
  }

  if (state.RunState == TRunState::rsDone) {
    boundary.SetFormEnabled(true);
    boundary.SetTimerEnabled(false);
    if (state.EndTop != 0) {
      MarkBestPath(state);
      CutToBestPath(state);
    }
    boundary.GrafRefresh();
    boundary.ShowMessage(kDoneMessage);
  }
  boundary.GrafRefresh();
}

}  // namespace grafwalk
