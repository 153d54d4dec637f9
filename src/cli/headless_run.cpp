/*
 * Runs a search to its end without a window and reports what every tick did. RunHeadless has
 * StartRun set up the state, then wraps each RunTick between the host's BeginTick, which notes the
 * state before the step, and EndTick, which compares and records. The host shares the SearchState
 * with the run and only reads it; what it finds goes into the RunReport. It also listens to the
 * timer and message calls, by which it tells a refusal from a finish and reads a step's result in
 * time.
 */
#include "cli/headless_run.h"

#include <algorithm>
#include <set>

#include "search/headless_boundary.h"
#include "search/run_driver.h"

namespace grafwalk::cli {

namespace {

// Visits a parent before its children, and the children by rising slot from 1, which fixes the
// order of the reported pairs.
void WalkTree(const TGraf& node, const std::function<void(const TGraf&)>& visit) {
  visit(node);
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (node.Child[v]) {
      WalkTree(*node.Child[v], visit);
    }
  }
}

std::string Joined(const std::vector<int>& values, const char* separator = " ") {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += (i == 0 ? "" : separator) + std::to_string(values[i]);
  }
  return text;
}

// Watches a run without a window and notes what each tick did.
class HeadlessHost : public HeadlessBoundary {
 public:
  HeadlessHost(SearchState& state, RunReport& report) : State(state), Report(report) {}

  void SetTimerEnabled(bool enabled) override {
    // The finish stops the timer before it cuts the tree: the step's own
    // result is read here.
    if (TimerRunning() && !enabled) {
      Observe();
    }
    HeadlessBoundary::SetTimerEnabled(enabled);
  }
  void ShowMessage(const std::string& text) override {
    // No tick has begun while StartRun is at work, so a message then is a refusal; a later one
    // marks the run's finish.
    if (Report.Ticks == 0) {
      Report.RefusalMessage = text;
    } else {
      Done = true;
    }
  }

  // The set-up's start node is the first vertex the run marks.
  void TakeStartNode() {
    // Entering the start node in Seen keeps Observe from reporting it as new in the first tick.
    Seen.insert(State.Current);
    Report.Order.push_back(State.StartTop);
  }

  // Must run before RunTick, as Observe finds changes only against the marks and best path copied
  // here. Ticks goes up first, so that Observe sees a tick it has not read yet.
  void BeginTick() {
    ++Report.Ticks;
    Record = TickRecord{};
    Record.Number = Report.Ticks;
    Line.clear();
    Done = false;
    MarkedBefore = State.Visited;
    BestBefore = Best();
  }

  void EndTick() {
    Observe();
    // The final marks and tree are read after RunTick has returned, so they show what the finish
    // left, while the rest of the record shows the step itself.
    if (Done) {
      Line.push_back("done");
      Record.Finished = true;
      for (int v = 1; v <= kMaxSlot; ++v) {
        if (State.Visited[v]) {
          Record.FinalMarks.push_back(v);
        }
      }
      for (const auto& [parent, child] : TreePairs(State)) {
        Record.FinalTree.push_back({parent, child});
      }
    }
    Report.Records.push_back(Record);
    // The parts come in the order marked, best, new, done, as in "tick 3: marked 4; new 2-4". A
    // tick that changed none of these still gets its "tick 3:".
    std::string text = "tick " + std::to_string(Report.Ticks) + ":";
    for (std::size_t i = 0; i < Line.size(); ++i) {
      text += (i == 0 ? " " : "; ") + Line[i];
    }
    Report.TickLines.push_back(text);
  }

 private:
  std::vector<int> Best() const {
    return {State.BestPath.begin(), State.BestPath.begin() + std::clamp(State.BestCount, 0, 20)};
  }

  // Reads what the step changed; a second call in the same tick adds nothing.
  void Observe() {
    if (Observed == Report.Ticks) {
      return;
    }
    // The first call in a tick is the one that counts: on the finishing tick it comes from
    // SetTimerEnabled, and the later one from EndTick would find the tree already cut.
    Observed = Report.Ticks;
    std::vector<int> marked;
    for (int v = 1; v <= kMaxSlot; ++v) {
      // Only marks that were set are reported; a mark taken away during the step is not.
      if (State.Visited[v] && !MarkedBefore[v]) {
        marked.push_back(v);
      }
    }
    if (!marked.empty()) {
      Line.push_back("marked " + Joined(marked));
      Record.Marked.assign(marked.begin(), marked.end());
    }
    // A best path that was emptied also differs from BestBefore, and the count keeps it out of the
    // report.
    if (Best() != BestBefore && State.BestCount > 0) {
      const std::vector<int> best = Best();
      Record.Best = BestPathRecord{{best.begin(), best.end()}, State.BestLength, State.BestCount};
      Line.push_back("best " + Joined(Best()) + " (length " + std::to_string(State.BestLength) +
                     ", count " + std::to_string(State.BestCount) + ")");
    }
    std::vector<std::string> added;
    if (State.Root) {
      WalkTree(*State.Root, [&](const TGraf& node) {
        // A node of depth 0 is passed over without entering Seen, so it is still reported in a
        // later tick if it has a depth by then.
        if (node.Depth == 0 || !Seen.insert(&node).second) {
          return;
        }
        // Several nodes can stand for the same vertex, and Order keeps only its first appearance.
        if (std::find(Report.Order.begin(), Report.Order.end(), node.TopNo) ==
            Report.Order.end()) {
          Report.Order.push_back(node.TopNo);
        }
        // A node of depth 1 has no arc leading to it; from depth 2 on, Parent must be set.
        if (node.Depth >= 2) {
          added.push_back(std::to_string(node.Parent->TopNo) + "-" + std::to_string(node.TopNo));
          Record.NewArcs.push_back({node.Parent->TopNo, node.TopNo});
        }
      });
    }
    if (!added.empty()) {
      std::string text = "new";
      for (const std::string& pair : added) {
        text += " " + pair;
      }
      Line.push_back(text);
    }
  }

  SearchState& State;
  RunReport& Report;
  bool Done = false;
  // Starts at -1 so that it equals no tick count.
  int Observed = -1;
  std::array<bool, kSlotCount> MarkedBefore{};
  std::vector<int> BestBefore;
  std::vector<std::string> Line;
  TickRecord Record;
  // No node is released while a run goes on, so addresses name nodes.
  std::set<const TGraf*> Seen;
};

}  // namespace

// A refused run returns with no ticks, its reason in Setup and any message in RefusalMessage. The
// callback may be empty; otherwise it runs after EndTick, when the tick's record is complete and
// state still stands as the tick left it.
RunReport RunHeadless(SearchState& state, const GraphStore& store, const RunInputs& inputs,
                      const std::function<void(int tick)>& afterTick) {
  RunReport report;
  HeadlessHost host(state, report);
  report.Setup = StartRun(state, store, inputs, host);
  if (report.Setup != SetupResult::Started) {
    return report;
  }
  host.TakeStartNode();
  // A run of 20 vertices and 20 arcs is bounded; the cap only guards the loop.
  constexpr int kTickCap = 1 << 22;
  // The cap is 4,194,304 ticks. A run stopped by it has no record marked as finished.
  while (host.TimerRunning() && report.Ticks < kTickCap) {
    host.BeginTick();
    RunTick(state, store, host);
    host.EndTick();
    if (afterTick) {
      afterTick(report.Ticks);
    }
  }
  return report;
}

// Under a root of depth 1, the tree 1 to 2 to 4 with a second branch 1 to 3 gives 1-2, 2-4, 1-3. A
// vertex held by several nodes appears once for each of them.
std::vector<std::pair<int, int>> TreePairs(const SearchState& state) {
  std::vector<std::pair<int, int>> pairs;
  if (state.Root) {
    WalkTree(*state.Root, [&](const TGraf& node) {
      if (node.Depth >= 2) {
        pairs.emplace_back(node.Parent->TopNo, node.TopNo);
      }
    });
  }
  return pairs;
}

}  // namespace grafwalk::cli
