// TouchPress: which mouse button a touch on a touch screen stands for.
#pragma once

// A finger has one button's worth of meaning: a short touch is the left
// button, one held still for about half a second the right. The front end
// measures the touch and asks; once the answer is a button it stays that one,
// and the press is given at the point where the finger came down.

#include <cstdint>

namespace grafwalk {

inline constexpr int kLongPressMilliseconds = 500;
// How far, in pixels, a finger may wander and still be held still.
inline constexpr int kTouchSlopPixels = 8;

enum class TouchButton { Undecided, Left, Right };

struct TouchSoFar {
  std::int64_t HeldMilliseconds = 0;  // since the finger came down
  // From where it came down to where it is now.
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  bool Lifted = false;
};

// A finger that moves away before the long press is a left drag; one held
// still that long is the right button, to drag or just to lift; one lifted
// sooner is a left click.
TouchButton TouchPressButton(const TouchSoFar& touch);

}  // namespace grafwalk
