#pragma once

#include <cstdint>
#include <memory>
#include <span>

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

// A width x height grid of 32-bit RGB pixels, row after row from the top.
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

  int Width() const { return W; }
  int Height() const { return H; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }

  // Reading outside the bitmap gives black; writing there does nothing.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  void Fill(TColor color);
  // Pixels x0..x1-1 of row y, clipped.
  void FillSpan(int x0, int x1, int y, TColor color);

  std::span<const TColor> Pixels() const {
    return {Data.get(), static_cast<std::size_t>(W) * static_cast<std::size_t>(H)};
  }
  // Row y's pixels; y must lie inside the bitmap.
  TColor* Row(int y) { return Data.get() + static_cast<std::ptrdiff_t>(y) * W; }

 private:
  struct NoFill {};
  TBitmap(int width, int height, NoFill);

  int W = 0;
  int H = 0;
  std::unique_ptr<TColor[]> Data;
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

struct TBrush {
  TColor Color = clWhite;
};

// Drawing on a bitmap. A box (left, top, right, bottom) covers the columns
// left..right-1 and the rows top..bottom-1: its right and bottom edges are
// outside it. A line leaves out its end point. Everything is clipped.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap) : Target(bitmap) {}

  TPen Pen;
  TBrush Brush;

  // Outlined with a one-pixel pen line, filled with the brush.
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);

  void MoveTo(int x, int y);
  // A pen wider than one pixel is a round dab along the line.
  void LineTo(int x, int y);

  // Copies pixels opaquely, top-left at (x, y).
  void Draw(int x, int y, const TBitmap& image);

  TBitmap& Bitmap() { return Target; }
  const TBitmap& Bitmap() const { return Target; }

 private:
  void Dab(int x, int y);

  TBitmap& Target;
  int PenX = 0;
  int PenY = 0;
};

}  // namespace grafwalk
