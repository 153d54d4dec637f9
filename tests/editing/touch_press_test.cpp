/*
 * Checks how the time held, the movement and the lifting of a finger decide between the left
 * button, the right button and no decision yet.
 */
#include "editing/touch_press.h"

#include <gtest/gtest.h>

namespace grafwalk {
namespace {

constexpr auto Undecided = TouchButton::Undecided;
constexpr auto Left = TouchButton::Left;
constexpr auto Right = TouchButton::Right;

TEST(TouchPress, HoldingStillLongEnoughIsTheRightButton) {
  struct Case {
    const char* Story;
    TouchSoFar Touch;
    TouchButton Button;
  };
  constexpr int kLong = kLongPressMilliseconds;
  constexpr int kSlop = kTouchSlopPixels;
  // Time comes first: from kLong on the answer is Right, even after a drag or a lift. Before that,
  // (5, -6) is still a wobble but (-6, -6) is a move, so the two offsets are weighed together, not
  // one by one. The last case has offsets whose sum alone, 4000000000, would overflow a 32-bit
  // int.
  const Case cases[] = {
      {"just down", {0, 0, 0, false}, Undecided},
      {"held still, not yet long", {kLong - 1, 0, 0, false}, Undecided},
      {"a wobble within the slop", {kLong - 1, kSlop, 0, false}, Undecided},
      {"a diagonal wobble within the slop", {100, 5, -6, false}, Undecided},
      {"lifted soon: a left click", {120, 0, 0, true}, Left},
      {"lifted soon after a wobble", {120, 3, 3, true}, Left},
      {"moved away soon: a left drag", {80, kSlop + 1, 0, false}, Left},
      {"moved away up and left", {80, -6, -6, false}, Left},
      {"held long: the right button", {kLong, 0, 0, false}, Right},
      {"held long, then dragged", {kLong + 300, 150, -40, false}, Right},
      {"held long, lifted where it was: a right click", {kLong + 50, 2, 1, true}, Right},
      {"far beyond any screen", {kLong - 1, 2000000000, 2000000000, false}, Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Story);
    EXPECT_EQ(TouchPressButton(c.Touch), c.Button);
  }
}

}  // namespace
}  // namespace grafwalk
