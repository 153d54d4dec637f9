/*
 * Keeps one held flag per button, set or cleared by its press and spent by its next release,
 * whether or not that release counts.
 */
#include "editing/mouse_gate.h"

#include <cstddef>

namespace grafwalk {

bool MouseGate::Press(TMouseButton button, PointerPlace place) {
  bool& held = Held[static_cast<std::size_t>(button)];
  held = place == PointerPlace::OverPicture;
  return held;
}

bool MouseGate::Release(TMouseButton button, PointerPlace place) {
  bool& held = Held[static_cast<std::size_t>(button)];
  const bool counts =
      held && (button == TMouseButton::mbLeft || place == PointerPlace::OverPicture);
  held = false;
  return counts;
}

}  // namespace grafwalk
