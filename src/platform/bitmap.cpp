/*
 * Allocates, copies, fills and compares a bitmap's stored words. The sized and copying
 * constructors and ForOverwrite share the NoFill constructor, which leaves the words unset until
 * they are written. Fills work out the stored word once and pass it to FillWords, except for
 * narrow upright boxes.
 */
#include "platform/bitmap.h"

#include <algorithm>

namespace grafwalk {

// Size() reads W and H, so both must stay declared before Data.
TBitmap::TBitmap(int width, int height, NoFill)
    : W(std::max(width, 0)),
      H(std::max(height, 0)),
      Data(new std::uint32_t[Size()]) {}

TBitmap::TBitmap(int width, int height, TColor fill) : TBitmap(width, height, NoFill{}) {
  Fill(fill);
}

TBitmap::TBitmap(const TBitmap& other) : TBitmap(other.W, other.H, NoFill{}) {
  std::copy(other.Data.get(), other.Data.get() + Size(), Data.get());
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  // The copy is complete before the old pixels go, so a failed allocation leaves this bitmap
  // unchanged.
  if (this != &other) {
    *this = TBitmap(other);
  }
  return *this;
}

TBitmap TBitmap::ForOverwrite(int width, int height) { return TBitmap(width, height, NoFill{}); }

void TBitmap::Fill(TColor color) { FillWords(Data.get(), Size(), Word(color)); }

void TBitmap::FillBox(int x0, int y0, int x1, int y1, TColor color) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, W);
  y1 = std::min(y1, H);
  // With W = 10, x0 = 12 and x1 = 15 clip to 12 and 10: nothing to fill.
  if (x0 >= x1 || y0 >= y1) {
    return;
  }
  if (x0 == 0 && x1 == W) {
    // Whole rows lie end to end.
    FillWords(Row(y0), static_cast<std::size_t>(y1 - y0) * static_cast<std::size_t>(W), Word(color));
    return;
  }
  const auto count = static_cast<std::size_t>(x1 - x0);
  const std::uint32_t word = Word(color);
  // Read once: the stores could otherwise be taken to change the size.
  const std::ptrdiff_t stride = W;
  std::uint32_t* const bits = Data.get() + x0;
  // An upright edge or line, one or three pixels wide.
  if (count == 1) {
    for (std::ptrdiff_t y = y0; y < y1; ++y) {
      bits[y * stride] = word;
    }
    return;
  }
  if (count == 3) {
    for (std::ptrdiff_t y = y0; y < y1; ++y) {
      std::uint32_t* const at = bits + y * stride;
      at[0] = word;
      at[1] = word;
      at[2] = word;
    }
    return;
  }
  for (std::ptrdiff_t y = y0; y < y1; ++y) {
    FillWords(bits + y * stride, count, word);
  }
}

bool operator==(const TBitmap& a, const TBitmap& b) {
  // The sizes go first: 2 x 3 and 3 x 2 both hold six words.
  return a.W == b.W && a.H == b.H && std::equal(a.Data.get(), a.Data.get() + a.Size(), b.Data.get());
}

}  // namespace grafwalk
