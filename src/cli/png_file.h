#pragma once

#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace grafwalk::cli {

// The bitmap as a PNG file: 8-bit RGB, not interlaced.
std::string PngBytes(const TBitmap& bitmap);

// Writes the bitmap as PNG to path (see WriteOutput); returns the failure, if
// any.
[[nodiscard]] std::optional<std::string> WritePng(const TBitmap& bitmap, const std::string& path);

}  // namespace grafwalk::cli
