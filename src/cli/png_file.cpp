#include "cli/png_file.h"

#include <QString>

#include "ui/bitmap_image.h"

namespace grafwalk::cli {

bool WritePng(const TBitmap& bitmap, const std::string& path) {
  return ToQImage(bitmap).save(QString::fromStdString(path), "PNG");
}

}  // namespace grafwalk::cli
