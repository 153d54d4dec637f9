#include "cli/png_file.h"

#include <QString>

#include "qtimage/bitmap_image.h"

namespace grafwalk::cli {

bool WritePng(const TBitmap& bitmap, const std::string& path) {
  return BitmapImage(bitmap).save(QString::fromStdString(path), "PNG");
}

}  // namespace grafwalk::cli
