// TCanvas: pen, brush, rectangles, ellipses and lines drawn into a TBitmap, within a clip.
#pragma once

#include <cstdint>

#include "platform/bitmap.h"

namespace grafwalk {

struct TPen {
  TColor Color = clBlack;
  // Lines are one pixel wide, or with any wider pen three: a 3 x 3 dab along
  // the line, which gives them round ends.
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
  explicit TCanvas(TBitmap& bitmap)
      : Target(bitmap), ClipRight(bitmap.Width()), ClipBottom(bitmap.Height()) {}

  // From now on nothing is drawn outside the box; inside it every pixel comes
  // out exactly as without the clip.
  void ClipTo(int left, int top, int right, int bottom);

  TPen Pen;
  TBrush Brush;

  // Outlined with a one-pixel pen line, filled with the brush.
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);

  // Copies pixels opaquely, top-left at (x, y).
  void Draw(int x, int y, const TBitmap& image);

  TBitmap& Bitmap() { return Target; }
  const TBitmap& Bitmap() const { return Target; }

 private:
  // Columns x0..x1-1 of row y, within the clip; the span may reach anywhere.
  void Span(std::int64_t x0, std::int64_t x1, std::int64_t y, TColor color);
  // Columns x0..x1-1 of rows y0..y1-1, within the clip.
  void Block(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, TColor color);
  // The 3 x 3 block around (x, y), where it may cross the clip.
  void Dab(int x, int y, TColor color);

  TBitmap& Target;
  int ClipLeft = 0;
  int ClipTop = 0;
  int ClipRight;
  int ClipBottom;
  int PenX = 0;
  int PenY = 0;
};

}  // namespace grafwalk
