#pragma once

#include <string>

#include "platform/bitmap.h"

namespace grafwalk::cli {

// Returns false when the file could not be written.
bool WritePng(const TBitmap& bitmap, const std::string& path);

}  // namespace grafwalk::cli
