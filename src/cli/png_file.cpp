#include "cli/png_file.h"

#include <QImage>
#include <QString>

namespace grafwalk::cli {

bool WritePng(const TBitmap& bitmap, const std::string& path) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      row[x] = 0xFF000000u | bitmap.Pixel(x, y);
    }
  }
  return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace grafwalk::cli
