#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/run_texts.h"
#include "model/tick_record.h"
#include "search/run_setup.h"

namespace grafwalk::cli {

// One run as grafwalk-cli tells it, gathered from its tick records: what
// every output reads, whether it prints the run or draws it.
struct RunResult {
  RunInputs Inputs;
  int StartTop = 0;
  int EndTop = 0;  // 0 in a traversal
  std::vector<TickRecord> Ticks;
  std::vector<std::int32_t> Order;  // vertices as first marked, the start first
  std::vector<TreeArcPair> Tree;    // after the finish
  BestPathRecord Best;              // the last one recorded; empty when none was
  // What the model shows beside the picture: before the first tick, and
  // after each tick (one per entry of Ticks).
  RunFacts AtStart;
  std::vector<RunFacts> Facts;

  bool PathSearch() const { return Inputs.Task == RunTask::PathSearch; }
  // Takes in what the next tick did and the facts it left.
  void Add(TickRecord record, RunFacts facts);
};

// "tick 3: marked 2; best 1 2 (length 100, count 2); new 2-3; done"
std::string TraceLine(const TickRecord& record);

// The result as lines of text, or as one JSON object; a path search adds the
// path, its length and its count.
std::string ResultText(const RunResult& result);
std::string ResultJson(const RunResult& result);

}  // namespace grafwalk::cli
