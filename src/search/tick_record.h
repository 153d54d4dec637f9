// TickRecord: what one tick of a run did, filled in by the steppers and the driver.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace grafwalk {

// A tree arc as a parent's vertex and its child's.
struct TreeArcPair {
  std::int32_t Parent = 0;
  std::int32_t Child = 0;
  friend bool operator==(const TreeArcPair&, const TreeArcPair&) = default;
};

struct BestPathRecord {
  std::vector<std::int32_t> Vertices;  // start .. end
  std::int32_t Length = 0;
  std::int32_t Count = 0;
  friend bool operator==(const BestPathRecord&, const BestPathRecord&) = default;
};

// What one timer tick of a run did, filled in by the steppers and the driver.
struct TickRecord {
  int Number = 0;                    // 1 for a run's first tick
  std::vector<std::int32_t> Marked;  // vertices the step left marked that were
                                     // not marked before it, ascending
  std::vector<TreeArcPair> NewArcs;  // tree arcs hung by this tick, in order
  std::optional<BestPathRecord> Best;  // set when the best path changed
  bool Finished = false;               // this tick ended the run
  // On the finishing tick only: the marked vertices and the tree arcs (walk
  // order) after the best path was marked and the tree cut.
  std::vector<std::int32_t> FinalMarks;
  std::vector<TreeArcPair> FinalTree;
};

}  // namespace grafwalk
