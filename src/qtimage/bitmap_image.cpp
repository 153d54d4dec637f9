#include "qtimage/bitmap_image.h"

namespace grafwalk {

QImage BitmapImage(const TBitmap& bitmap) {
  // The bitmap keeps 0xFFRRGGBB words, which is what Format_RGB32 reads.
  return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                bitmap.BytesPerLine(), QImage::Format_RGB32);
}

}  // namespace grafwalk
