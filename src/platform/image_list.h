// TImageList: small images of one size, drawn opaque at a point.
#pragma once

#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace grafwalk {

// Equal-sized images drawn opaquely by index.
class TImageList {
 public:
  TImageList(int width, int height) : ImageWidth(width), ImageHeight(height) {}

  int Width() const { return ImageWidth; }
  int Height() const { return ImageHeight; }
  int Count() const { return static_cast<int>(Images.size()); }

  // Returns the index of the new image; it must have the list's size.
  int Add(TBitmap image);
  const TBitmap& Image(int index) const;

  // An index outside the list draws nothing.
  void Draw(TCanvas& canvas, int x, int y, int index) const;

 private:
  int ImageWidth;
  int ImageHeight;
  std::vector<TBitmap> Images;
};

}  // namespace grafwalk
