#include "platform/bitmap.h"

#include <algorithm>

namespace grafwalk {

TBitmap::TBitmap(int width, int height, NoFill)
    : W(std::max(width, 0)),
      H(std::max(height, 0)),
      Data(std::make_unique_for_overwrite<std::uint32_t[]>(Size())) {}

TBitmap::TBitmap(int width, int height, TColor fill) : TBitmap(width, height, NoFill{}) {
  Fill(fill);
}

TBitmap::TBitmap(const TBitmap& other) : TBitmap(other.W, other.H, NoFill{}) {
  std::copy(other.Data.get(), other.Data.get() + Size(), Data.get());
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) {
    *this = TBitmap(other);
  }
  return *this;
}

TBitmap TBitmap::ForOverwrite(int width, int height) { return TBitmap(width, height, NoFill{}); }

TColor TBitmap::Pixel(int x, int y) const {
  return Contains(x, y) ? Row(y)[x] & 0xFFFFFFu : clBlack;
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (Contains(x, y)) {
    Row(y)[x] = Word(color);
  }
}

void TBitmap::Fill(TColor color) { std::fill(Data.get(), Data.get() + Size(), Word(color)); }

void TBitmap::FillSpan(int x0, int x1, int y, TColor color) {
  if (y < 0 || y >= H) {
    return;
  }
  x0 = std::max(x0, 0);
  x1 = std::min(x1, W);
  if (x0 >= x1) {
    return;
  }
  std::uint32_t* row = Row(y);
  std::fill(row + x0, row + x1, Word(color));
}

bool operator==(const TBitmap& a, const TBitmap& b) {
  return a.W == b.W && a.H == b.H && std::equal(a.Data.get(), a.Data.get() + a.Size(), b.Data.get());
}

}  // namespace grafwalk
