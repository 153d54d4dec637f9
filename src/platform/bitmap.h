// TBitmap: a picture's pixels as 0xFFRRGGBB words, row after row.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace grafwalk {

// 0x00RRGGBB.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0xFF0000;
inline constexpr TColor clBlue = 0x0000FF;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clGreen = 0x008000;

inline constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
}

// A width x height grid of RGB pixels, row after row from the top. Each pixel
// is kept as the 32-bit word 0xFFRRGGBB, so that the memory reads as an opaque
// 32-bit RGB image (QImage::Format_RGB32) without a copy.
class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height, TColor fill = clWhite);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  TBitmap(TBitmap&&) noexcept = default;
  TBitmap& operator=(TBitmap&&) noexcept = default;

  // Pixels left unset, for a caller that paints every one of them at once.
  static TBitmap ForOverwrite(int width, int height);

  // The stored word of a pixel of colour color.
  static constexpr std::uint32_t Word(TColor color) { return 0xFF000000u | color; }

  int Width() const { return W; }
  int Height() const { return H; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }

  // Reading outside the bitmap gives black; writing there does nothing.
  TColor Pixel(int x, int y) const { return Contains(x, y) ? Row(y)[x] & 0xFFFFFFu : clBlack; }
  void SetPixel(int x, int y, TColor color) {
    if (Contains(x, y)) {
      Row(y)[x] = Word(color);
    }
  }
  void Fill(TColor color);
  // Pixels x0..x1-1 of row y, clipped.
  void FillSpan(int x0, int x1, int y, TColor color) {
    if (y < 0 || y >= H) {
      return;
    }
    x0 = std::max(x0, 0);
    x1 = std::min(x1, W);
    if (x0 < x1) {
      FillWords(Row(y) + x0, static_cast<std::size_t>(x1 - x0), Word(color));
    }
  }
  // Columns x0..x1-1 of rows y0..y1-1, clipped.
  void FillBox(int x0, int y0, int x1, int y1, TColor color);

  // The stored words, row after row, BytesPerLine() bytes apart.
  const std::uint32_t* Bits() const { return Data.get(); }
  int BytesPerLine() const { return W * static_cast<int>(sizeof(std::uint32_t)); }
  // Row y's words; y must lie inside the bitmap. Write Word(colour) into them.
  std::uint32_t* Row(int y) { return Data.get() + static_cast<std::ptrdiff_t>(y) * W; }
  const std::uint32_t* Row(int y) const {
    return Data.get() + static_cast<std::ptrdiff_t>(y) * W;
  }

  // Sets count stored words from words on to word. White, the picture's
  // background, has four equal bytes, so that long runs of it go through
  // memset; other runs are stored four words at a time, the last four ending
  // where the run ends.
  static void FillWords(std::uint32_t* words, std::size_t count, std::uint32_t word) {
    if (count < 4) {
      for (std::size_t i = 0; i < count; ++i) {
        words[i] = word;
      }
      return;
    }
    if (word == 0xFFFFFFFFu && count >= 64) {
      std::memset(words, 0xFF, count * sizeof(std::uint32_t));
      return;
    }
    const std::uint32_t four[4] = {word, word, word, word};
    std::uint32_t* const lastFour = words + count - 4;
    for (; words < lastFour; words += 4) {
      std::memcpy(words, four, sizeof four);
    }
    std::memcpy(lastFour, four, sizeof four);
  }

  // Copies count stored words from from to to, four at a time in the same
  // way; the two must not overlap.
  static void CopyWords(std::uint32_t* to, const std::uint32_t* from, std::size_t count) {
    if (count < 4) {
      for (std::size_t i = 0; i < count; ++i) {
        to[i] = from[i];
      }
      return;
    }
    for (std::size_t i = 0; i + 4 < count; i += 4) {
      std::memcpy(to + i, from + i, 4 * sizeof(std::uint32_t));
    }
    std::memcpy(to + count - 4, from + count - 4, 4 * sizeof(std::uint32_t));
  }

  friend bool operator==(const TBitmap& a, const TBitmap& b);

 private:
  struct NoFill {};
  TBitmap(int width, int height, NoFill);
  std::size_t Size() const { return static_cast<std::size_t>(W) * static_cast<std::size_t>(H); }

  int W = 0;
  int H = 0;
  std::unique_ptr<std::uint32_t[]> Data;
};

}  // namespace grafwalk
