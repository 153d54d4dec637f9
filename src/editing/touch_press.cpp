/*
 * Decides a touch's button from its held time first, then from wandering or lifting.
 */
#include "editing/touch_press.h"

namespace grafwalk {

TouchButton TouchPressButton(const TouchSoFar& touch) {
  const std::int64_t dx = touch.OffsetX;
  const std::int64_t dy = touch.OffsetY;
  // Squares avoid a root: offset (8, 0) gives 64, still; (8, 1) gives 65, wandered.
  const bool wandered = dx * dx + dy * dy > std::int64_t{kTouchSlopPixels} * kTouchSlopPixels;
  if (touch.HeldMilliseconds >= kLongPressMilliseconds) {
    return TouchButton::Right;
  }
  if (wandered || touch.Lifted) {
    return TouchButton::Left;
  }
  return TouchButton::Undecided;
}

}  // namespace grafwalk
