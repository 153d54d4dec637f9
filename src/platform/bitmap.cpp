#include "platform/bitmap.h"

#include <algorithm>

namespace grafwalk {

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
  if (this != &other) {
    *this = TBitmap(other);
  }
  return *this;
}

TBitmap TBitmap::ForOverwrite(int width, int height) { return TBitmap(width, height, NoFill{}); }

void TBitmap::Fill(TColor color) { std::fill(Data.get(), Data.get() + Size(), Word(color)); }

bool operator==(const TBitmap& a, const TBitmap& b) {
  return a.W == b.W && a.H == b.H && std::equal(a.Data.get(), a.Data.get() + a.Size(), b.Data.get());
}

}  // namespace grafwalk
