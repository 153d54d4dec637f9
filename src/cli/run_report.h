#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/graf_model.h"
#include "model/tick_record.h"

namespace grafwalk::cli {

// What grafwalk-cli tells of one run, gathered from its tick records.
struct RunReport {
  std::vector<TickRecord> Ticks;
  std::vector<std::int32_t> Order;  // vertices as first marked
  std::vector<TreeArcPair> Tree;    // after the finish
  BestPathRecord Best;              // the last one recorded; empty when none was
};

// Ticks a started run to its end, back to back. afterTick, when given, is
// called after every tick.
RunReport RunToEnd(GrafModel& model,
                   const std::function<void(const TickRecord&)>& afterTick = {});

// "tick 3: marked 2; best 1 2 (length 100, count 2); new 2-3; done"
std::string TraceLine(const TickRecord& record);

// The result as lines of text, or as one JSON object; pathSearch adds the
// path, its length and its count.
std::string ReportText(const RunReport& report, bool pathSearch);
std::string ReportJson(const RunReport& report, bool pathSearch);

}  // namespace grafwalk::cli
