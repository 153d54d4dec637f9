/*
 * Checks the pace scale: the label of each step in kPaceSteps and the choice of the step for a
 * number of milliseconds. Labels and steps are matched by position, so a changed scale needs both
 * tables changed.
 */
#include "model/run_pace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace grafwalk {
namespace {

TEST(PaceLabel, NamesEveryPositionInMillisecondsThenSeconds) {
  const char* const expected[] = {"5 мс",   "10 мс",  "20 мс", "50 мс", "100 мс",
                                  "200 мс", "500 мс", "1 с",   "2 с"};
  ASSERT_EQ(std::size(expected), kPaceSteps.size());
  for (int position = 0; position < static_cast<int>(kPaceSteps.size()); ++position) {
    EXPECT_EQ(PaceLabel(position), expected[position]) << position;
  }
}

TEST(NearestPacePosition, TakesTheStepNearestByRatio) {
  struct Case {
    std::int64_t Milliseconds;
    int Position;
  };
  // Nearness is by ratio, so two steps part at their geometric mean. Between 100 and 200 that is
  // about 141.4: 141 gives position 4, 142 gives 5.
  const Case cases[] = {
      {5, 0},     {200, 5},   {2000, 8},  {150, 5},       {120, 4},         {141, 4},
      {142, 5},   {7, 0},     {8, 1},     {0, 0},         {-40, 0},         {1, 0},
      {3000, 8},  {1414, 7},  {1415, 8},  {INT64_MAX, 8}, {INT64_MIN, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestPacePosition(c.Milliseconds), c.Position) << c.Milliseconds;
  }
}

TEST(NearestPacePosition, GivesEveryStepItsOwnPosition) {
  for (int position = 0; position < static_cast<int>(kPaceSteps.size()); ++position) {
    EXPECT_EQ(NearestPacePosition(kPaceSteps[static_cast<std::size_t>(position)]), position);
  }
}

}  // namespace
}  // namespace grafwalk
