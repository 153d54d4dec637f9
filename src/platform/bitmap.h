#pragma once

#include <cstdint>
#include <vector>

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

  int Width() const { return W; }
  int Height() const { return H; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }

  // Reading outside the bitmap gives black; writing there does nothing.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  void Fill(TColor color);
  // Pixels x0..x1-1 of row y, clipped.
  void FillSpan(int x0, int x1, int y, TColor color);

  const std::vector<TColor>& Pixels() const { return Data; }

 private:
  int W = 0;
  int H = 0;
  std::vector<TColor> Data;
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
