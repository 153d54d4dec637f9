// MouseGate: which presses and releases count, by button and by where they happened.
#pragma once

// Owns which raw presses and releases on the picture reach the edits.

#include <array>

#include "editing/mouse_editing.h"

namespace grafwalk {

enum class PointerPlace { OverPicture, Outside };

// A press counts when it is over the picture. From a counted left press to
// its release the picture holds the mouse, so that release counts wherever it
// happens; a right or middle release counts only over the picture. A release
// whose press did not count never does, and neither does a second one.
class MouseGate {
 public:
  bool Press(TMouseButton button, PointerPlace place);
  bool Release(TMouseButton button, PointerPlace place);

 private:
  std::array<bool, 3> Held{};
};

}  // namespace grafwalk
