/*
 * Encodes a bitmap through libpng into memory and then hands the bytes to WriteOutput, so a failed
 * encoding leaves the destination untouched. PngBytes turns Encode's false into an exception;
 * WritePng turns a runtime_error back into a message, while bad_alloc passes on to its caller.
 */
#include "cli/png_file.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <stdexcept>
#include <vector>

#include "cli/output_file.h"

namespace grafwalk::cli {

namespace {

struct Sink {
  std::string Bytes;
  bool OutOfMemory = false;
};

// Called by libpng, a C library, through which no exception may pass: the failure is kept in the
// sink instead. png_error jumps away and does not return, so it is called only after the handler
// has ended.
void Append(png_structp png, png_bytep data, png_size_t size) {
  Sink& sink = *static_cast<Sink*>(png_get_io_ptr(png));
  try {
    sink.Bytes.append(reinterpret_cast<const char*>(data), size);
  } catch (const std::bad_alloc&) {
    sink.OutOfMemory = true;
  }
  if (sink.OutOfMemory) {
    png_error(png, "no memory for the PNG file");
  }
}

// The sink has nothing to flush, but with a null function here libpng would use its own, which
// takes the io pointer for a FILE.
void Flush(png_structp) {}

// libpng reports a failure by a long jump back into this function, so it
// holds nothing that has a destructor; row is as long as one row of RGB.
bool Encode(const TBitmap& bitmap, Sink& sink, png_bytep row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Has to stand before the calls below, whose errors jump back here. Neither png nor info changes
  // after it, so both can still be destroyed then.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, &Append, &Flush);
  const int width = bitmap.Width();
  png_set_IHDR(png, info, static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(bitmap.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // 100 pixels to the inch, as the pictures have always said.
  png_set_pHYs(png, info, 3937, 3937, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint32_t* pixels = bitmap.Row(y);
    for (int x = 0; x < width; ++x) {
      // Red comes from bits 16 to 23, green from 8 to 15, blue from 0 to 7: 0x00FF8000 gives FF,
      // 80, 00. The top byte is dropped.
      row[3 * x] = static_cast<png_byte>(pixels[x] >> 16 & 0xFF);
      row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8 & 0xFF);
      row[3 * x + 2] = static_cast<png_byte>(pixels[x] & 0xFF);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string PngBytes(const TBitmap& bitmap) {
  Sink sink;
  // Owned here and not in Encode, where a long jump would skip its destructor.
  std::vector<png_byte> row(static_cast<std::size_t>(bitmap.Width()) * 3);
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0 || !Encode(bitmap, sink, row.data())) {
    if (sink.OutOfMemory) {
      throw std::bad_alloc();
    }
    throw std::runtime_error("libpng could not make the PNG file");
  }
  return std::move(sink.Bytes);
}

std::optional<std::string> WritePng(const TBitmap& bitmap, const std::string& path) {
  std::string bytes;
  try {
    bytes = PngBytes(bitmap);
  } catch (const std::runtime_error& error) {
    return "cannot write " + path + ": " + error.what();
  }
  return WriteOutput(path, bytes);
}

}  // namespace grafwalk::cli
