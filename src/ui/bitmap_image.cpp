/*
 * Copies a bitmap into a QImage that owns its memory, row by row.
 */
#include "ui/bitmap_image.h"


namespace grafwalk {

QImage ToQImage(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  const auto pixels = bitmap.Pixels();
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Sets the alpha byte, so 0x00102030 is stored as 0xFF102030.
      row[x] = 0xFF000000u | pixels[static_cast<std::size_t>(y) * bitmap.Width() + x];
    }
  }
  return image;
}

}  // namespace grafwalk
