/*
 * Advances a run by one tick through the depth-first or breadth-first stepper, then closes the run
 * once the stepper has set rsDone.
 */
#include "search/run_driver.h"

#include <algorithm>
#include <cassert>

#include "search/best_path.h"
#include "search/breadth_step.h"
#include "search/depth_step.h"

namespace grafwalk {

bool IsRunning(const SearchState& state) {
  return state.Current != nullptr && state.RunState >= TRunState::rsDepthWalk &&
         state.RunState <= TRunState::rsBreadthPath;
}

void RunTick(SearchState& state, const GraphStore& store, TickRecord& record) {
  assert(IsRunning(state));
  if (state.RunState == TRunState::rsDepthWalk || state.RunState == TRunState::rsDepthPath) {
    DepthStep(state, store, record);
  } else {
    ++state.Level;
    BreadthStep(state, store, record);
  }
  // Steppers append vertices in the order they reach them; the record promises ascending order.
  std::sort(record.Marked.begin(), record.Marked.end());

  if (state.RunState == TRunState::rsDone) {
    record.Finished = true;
    if (state.EndTop != 0) {
      // Without a recorded path this clears every mark, while the cut leaves the tree whole.
      MarkBestPath(state);
      CutToBestPath(state);
    }
    record.FinalMarks = MarkedVertices(state);
    record.FinalTree = TreeArcs(state);
  }
}

}  // namespace grafwalk
