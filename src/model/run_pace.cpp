/*
 * Turns slider positions into waits and labels, and finds the position for a wait given in
 * milliseconds, all from the table kPaceSteps.
 */
#include "model/run_pace.h"

#include <cassert>

#include "platform/int_conv.h"

namespace grafwalk {

int PaceAt(int position) {
  assert(position >= 0 && position < static_cast<int>(kPaceSteps.size()));
  return kPaceSteps[static_cast<std::size_t>(position)];
}

std::string PaceLabel(int position) {
  const int milliseconds = PaceAt(position);
  if (milliseconds < 1000) {
    return IntToStr(milliseconds) + " мс";
  }
  return IntToStr(milliseconds / 1000) + " с";
}

int NearestPacePosition(std::int64_t milliseconds) {
  const int last = static_cast<int>(kPaceSteps.size()) - 1;
  // Values beyond either end return early, so the squares below stay small, under 2000 * 2000.
  if (milliseconds >= kPaceSteps[static_cast<std::size_t>(last)]) {
    return last;
  }
  if (milliseconds <= kPaceSteps.front()) {
    return 0;
  }
  int position = 0;
  // Past the geometric mean of two neighbouring steps the upper one is nearer.
  while (position < last) {
    const std::int64_t lower = kPaceSteps[static_cast<std::size_t>(position)];
    const std::int64_t upper = kPaceSteps[static_cast<std::size_t>(position) + 1];
    // Comparing squares avoids a root: for 150, 22500 is above 100 * 200 = 20000, so 200 wins. A
    // tie stays with the lower step.
    if (milliseconds * milliseconds <= lower * upper) {
      break;
    }
    ++position;
  }
  return position;
}

int StoredPacePosition(std::optional<std::int64_t> milliseconds) {
  return milliseconds ? NearestPacePosition(*milliseconds) : kDefaultPacePosition;
}

}  // namespace grafwalk
