#include "platform/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace grafwalk {

TBitmap::TBitmap(int width, int height, NoFill)
    : W(std::max(width, 0)),
      H(std::max(height, 0)),
      Data(std::make_unique_for_overwrite<TColor[]>(static_cast<std::size_t>(W) *
                                                    static_cast<std::size_t>(H))) {}

TBitmap::TBitmap(int width, int height, TColor fill) : TBitmap(width, height, NoFill{}) {
  Fill(fill);
}

TBitmap::TBitmap(const TBitmap& other) : TBitmap(other.W, other.H, NoFill{}) {
  std::copy(other.Pixels().begin(), other.Pixels().end(), Data.get());
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) {
    *this = TBitmap(other);
  }
  return *this;
}

TBitmap TBitmap::ForOverwrite(int width, int height) { return TBitmap(width, height, NoFill{}); }

TColor TBitmap::Pixel(int x, int y) const {
  return Contains(x, y) ? Data[static_cast<std::size_t>(y) * W + x] : clBlack;
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (Contains(x, y)) {
    Data[static_cast<std::size_t>(y) * W + x] = color;
  }
}

void TBitmap::Fill(TColor color) {
  std::fill(Data.get(), Data.get() + static_cast<std::ptrdiff_t>(W) * H, color);
}

void TBitmap::FillSpan(int x0, int x1, int y, TColor color) {
  if (y < 0 || y >= H) {
    return;
  }
  x0 = std::max(x0, 0);
  x1 = std::min(x1, W);
  if (x0 >= x1) {
    return;
  }
  TColor* row = Row(y);
  std::fill(row + x0, row + x1, color);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (std::int64_t{right} - left < 1 || std::int64_t{bottom} - top < 1 || right <= 0 ||
      bottom <= 0 || left >= Target.Width() || top >= Target.Height()) {
    return;
  }
  const int firstRow = std::max(top, 0);
  const int endRow = std::min(bottom, Target.Height());
  for (int y = firstRow; y < endRow; ++y) {
    if (y == top || y == bottom - 1) {
      Target.FillSpan(left, right, y, Pen.Color);
    } else {
      Target.SetPixel(left, y, Pen.Color);
      Target.FillSpan(left + 1, right - 1, y, Brush.Color);
      Target.SetPixel(right - 1, y, Pen.Color);
    }
  }
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  const std::int64_t w = std::int64_t{right} - left;
  const std::int64_t h = std::int64_t{bottom} - top;
  // Boxes past 2^15 pixels a side would overflow the exact test below; the
  // picture draws nothing near that size.
  constexpr std::int64_t kLargest = 1 << 15;
  if (w < 1 || h < 1 || w > kLargest || h > kLargest || right <= 0 || bottom <= 0 ||
      left >= Target.Width() || top >= Target.Height()) {
    return;
  }
  // A pixel belongs to the ellipse when its centre lies inside the ellipse
  // inscribed in the box. In doubled coordinates about the box centre,
  // u = 2x - (left + right - 1) and v = 2y - (top + bottom - 1), that is
  // u^2 h^2 + v^2 w^2 <= w^2 h^2: exact in integers and symmetric.
  // inset(y) is how many columns row y leaves uncovered on each side, or -1
  // when it covers none.
  const auto inset = [&](int y) -> int {
    if (y < top || y >= bottom) {
      return -1;
    }
    const std::int64_t v = 2 * std::int64_t{y} - (std::int64_t{top} + bottom - 1);
    const std::int64_t room = w * w * h * h - v * v * w * w;
    for (int k = 0; 2 * k < w; ++k) {
      const std::int64_t u = w - 1 - 2 * std::int64_t{k};
      if (u * u * h * h <= room) {
        return k;
      }
    }
    return -1;
  };
  // Only the rows in the bitmap are walked, with one row of context each side.
  const int firstRow = std::max(top, -1);
  const int endRow = std::min(bottom, Target.Height() + 1);
  int above = inset(firstRow - 1);
  int here = inset(firstRow);
  for (int y = firstRow; y < endRow; ++y) {
    const int below = inset(y + 1);
    if (here >= 0) {
      // A pixel is inside the outline when its four neighbours are covered.
      const int inner = std::max({here + 1, above, below});
      if (above < 0 || below < 0 || left + inner >= right - inner) {
        Target.FillSpan(left + here, right - here, y, Pen.Color);
      } else {
        Target.FillSpan(left + here, left + inner, y, Pen.Color);
        Target.FillSpan(left + inner, right - inner, y, Brush.Color);
        Target.FillSpan(right - inner, right - here, y, Pen.Color);
      }
    }
    above = here;
    here = below;
  }
}

void TCanvas::MoveTo(int x, int y) {
  PenX = x;
  PenY = y;
}

void TCanvas::Dab(int x, int y) {
  if (Pen.Width <= 1) {
    Target.SetPixel(x, y, Pen.Color);
    return;
  }
  // A disc of diameter Pen.Width around the pixel centre: for width 3 the
  // full 3 x 3 block.
  const int reach = Pen.Width / 2;
  const int limit = Pen.Width * Pen.Width;  // (2r)^2 with r the radius
  const bool inside = x >= reach && y >= reach && x < Target.Width() - reach &&
                      y < Target.Height() - reach;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      if (4 * (dx * dx + dy * dy) > limit) {
        continue;
      }
      if (inside) {
        Target.Row(y + dy)[x + dx] = Pen.Color;
      } else {
        Target.SetPixel(x + dx, y + dy, Pen.Color);
      }
    }
  }
}

namespace {

// Cuts the segment to the box [lo, hi] in both axes (Liang-Barsky). Returns
// false when nothing of it lies inside; sets endCut when the far end was moved.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double lo, double hiX,
                 double hiY, bool& endCut) {
  double t0 = 0.0;
  double t1 = 1.0;
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - lo, hiX - x0, y0 - lo, hiY - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) {
        return false;
      }
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) {
    return false;
  }
  endCut = t1 < 1.0;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = x0 + t0 * dx;
  y0 = y0 + t0 * dy;
  return true;
}

}  // namespace

void TCanvas::LineTo(int x, int y) {
  std::int64_t x0 = PenX;
  std::int64_t y0 = PenY;
  std::int64_t x1 = x;
  std::int64_t y1 = y;
  PenX = x;
  PenY = y;
  bool drawEnd = false;
  // Lines to far-off points (only a hand-edited graph file has them) are cut
  // to the neighbourhood of the bitmap first, so that the walk stays short.
  constexpr std::int64_t kFar = 1 << 15;
  if (std::max({std::llabs(x0), std::llabs(y0), std::llabs(x1), std::llabs(y1)}) > kFar) {
    double fx0 = static_cast<double>(x0);
    double fy0 = static_cast<double>(y0);
    double fx1 = static_cast<double>(x1);
    double fy1 = static_cast<double>(y1);
    const double margin = 16.0 + Pen.Width;
    if (!ClipSegment(fx0, fy0, fx1, fy1, -margin, Target.Width() + margin,
                     Target.Height() + margin, drawEnd)) {
      return;
    }
    x0 = std::llround(fx0);
    y0 = std::llround(fy0);
    x1 = std::llround(fx1);
    y1 = std::llround(fy1);
  }
  const std::int64_t dx = std::llabs(x1 - x0);
  const std::int64_t dy = std::llabs(y1 - y0);
  const int stepX = x1 >= x0 ? 1 : -1;
  const int stepY = y1 >= y0 ? 1 : -1;
  const std::int64_t steps = std::max(dx, dy) + (drawEnd ? 1 : 0);
  // Walks the one-pixel line (Bresenham), leaving out the end point.
  const auto walk = [&](auto&& visit) {
    std::int64_t error = dx - dy;
    std::int64_t px = x0;
    std::int64_t py = y0;
    for (std::int64_t i = 0; i < steps; ++i) {
      visit(static_cast<int>(px), static_cast<int>(py));
      // Written without branches: which way a step goes is data, and
      // guessing it wrong costs more than both additions.
      const std::int64_t doubled = 2 * error;
      const bool stepAlongX = doubled > -dy;
      const bool stepAlongY = doubled < dx;
      error += (stepAlongY ? dx : 0) - (stepAlongX ? dy : 0);
      px += stepAlongX ? stepX : 0;
      py += stepAlongY ? stepY : 0;
    }
  };
  if (Pen.Width <= 1) {
    const TColor color = Pen.Color;
    walk([&](int x, int y) {
      if (Target.Contains(x, y)) {
        Target.Row(y)[x] = color;
      }
    });
    return;
  }
  if (Pen.Width != 3) {
    walk([&](int x, int y) { Dab(x, y); });
    return;
  }
  // A 3-pixel pen's dab is the full 3 x 3 block; away from the edges it is
  // written without clipping each pixel.
  const TColor color = Pen.Color;
  const int width = Target.Width();
  walk([&](int x, int y) {
    if (x < 1 || y < 1 || x >= width - 1 || y >= Target.Height() - 1) {
      Dab(x, y);
      return;
    }
    TColor* pixel = Target.Row(y - 1) + (x - 1);
    for (int row = 0; row < 3; ++row, pixel += width) {
      pixel[0] = color;
      pixel[1] = color;
      pixel[2] = color;
    }
  });
}

void TCanvas::Draw(int x, int y, const TBitmap& image) {
  const int firstCol = std::max(0, -x);
  const int lastCol = std::min(image.Width(), Target.Width() - x);  // exclusive
  if (firstCol >= lastCol) {
    return;
  }
  const auto pixels = image.Pixels();
  for (int row = std::max(0, -y); row < image.Height() && y + row < Target.Height(); ++row) {
    const TColor* from = pixels.data() + static_cast<std::ptrdiff_t>(row) * image.Width();
    std::copy(from + firstCol, from + lastCol, Target.Row(y + row) + x + firstCol);
  }
}

}  // namespace grafwalk
