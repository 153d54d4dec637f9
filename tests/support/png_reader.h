#pragma once

#include <png.h>

#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace grafwalk::test {

// A PNG file as libpng reads it, whatever its colour type and depth, as the
// 0xRRGGBB pixels a viewer shows (alpha left out).
struct ReadPng {
  bool Ok = false;
  std::string Error;
  TBitmap Pixels;
};

inline ReadPng ReadPngFile(const std::string& path) {
  ReadPng read;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    read.Error = path + ": " + image.message;
    return read;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    read.Error = path + ": " + image.message;
    png_image_free(&image);
    return read;
  }
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  read.Pixels = TBitmap(width, height);
  for (int y = 0; y < height; ++y) {
    const png_byte* row = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      read.Pixels.SetPixel(x, y, RGB(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
    }
  }
  read.Ok = true;
  return read;
}

}  // namespace grafwalk::test
