/*
 * Keeps images in a vector that only grows, so the index Add returns stays valid for as long as
 * the list lives.
 */
#include "platform/image_list.h"

#include <cassert>

namespace grafwalk {

int TImageList::Add(TBitmap image) {
  assert(image.Width() == ImageWidth && image.Height() == ImageHeight);
  Images.push_back(std::move(image));
  return Count() - 1;
}

// The reference points into the vector, so a later Add may invalidate it.
const TBitmap& TImageList::Image(int index) const {
  assert(index >= 0 && index < Count());
  return Images[static_cast<std::size_t>(index)];
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
  if (index < 0 || index >= Count()) {
    return;
  }
  canvas.Draw(x, y, Images[static_cast<std::size_t>(index)]);
}

}  // namespace grafwalk
