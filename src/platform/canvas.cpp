#include "platform/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace grafwalk {

namespace {

// The pixels a line from a to b covers on an axis it runs along: a to b with
// b left out, as the first and last of them.
std::pair<std::int64_t, std::int64_t> Covered(std::int64_t a, std::int64_t b) {
  return b > a ? std::pair{a, b - 1} : std::pair{b + 1, a};
}

}  // namespace

void TCanvas::ClipTo(int left, int top, int right, int bottom) {
  ClipLeft = std::max(left, 0);
  ClipTop = std::max(top, 0);
  ClipRight = std::min(right, Target.Width());
  ClipBottom = std::min(bottom, Target.Height());
}

void TCanvas::Span(std::int64_t x0, std::int64_t x1, std::int64_t y, TColor color) {
  if (y < ClipTop || y >= ClipBottom) {
    return;
  }
  x0 = std::max<std::int64_t>(x0, ClipLeft);
  x1 = std::min<std::int64_t>(x1, ClipRight);
  if (x0 < x1) {
    Target.FillSpan(static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(y), color);
  }
}

void TCanvas::Block(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                    TColor color) {
  x0 = std::max<std::int64_t>(x0, ClipLeft);
  y0 = std::max<std::int64_t>(y0, ClipTop);
  x1 = std::min<std::int64_t>(x1, ClipRight);
  y1 = std::min<std::int64_t>(y1, ClipBottom);
  if (x0 < x1 && y0 < y1) {
    Target.FillBox(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                   static_cast<int>(y1), color);
  }
}

// The 3 x 3 block around (x, y), where it may cross the clip's edge.
void TCanvas::Dab(int x, int y, TColor color) {
  // The walk reaches the bitmap along its major axis only, so the other
  // coordinate may be anywhere, up to the ends of the int range.
  for (std::int64_t row = std::int64_t{y} - 1; row <= std::int64_t{y} + 1; ++row) {
    Span(std::int64_t{x} - 1, std::int64_t{x} + 2, row, color);
  }
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (std::int64_t{right} - left < 1 || std::int64_t{bottom} - top < 1 || right <= 0 ||
      bottom <= 0 || left >= Target.Width() || top >= Target.Height()) {
    return;
  }
  // The brush under the whole box, then the outline over its edge: the
  // picture's background is then one fill of whole rows.
  Block(left, top, right, bottom, Brush.Color);
  Block(left, top, right, std::int64_t{top} + 1, Pen.Color);
  Block(left, std::int64_t{bottom} - 1, right, bottom, Pen.Color);
  Block(left, top, std::int64_t{left} + 1, bottom, Pen.Color);
  Block(std::int64_t{right} - 1, top, right, bottom, Pen.Color);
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
        Span(left + here, right - here, y, Pen.Color);
      } else {
        Span(left + here, left + inner, y, Pen.Color);
        Span(left + inner, right - inner, y, Brush.Color);
        Span(right - inner, right - here, y, Pen.Color);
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

void TCanvas::LineTo(int x, int y) {
  const std::int64_t x0 = PenX;
  const std::int64_t y0 = PenY;
  const std::int64_t x1 = x;
  const std::int64_t y1 = y;
  PenX = x;
  PenY = y;
  if (x0 == x1 && y0 == y1) {
    return;
  }
  // How far the dab reaches beyond the line's own pixel.
  const int reach = Pen.Width > 1 ? 1 : 0;

  if (y0 == y1) {
    const auto [first, last] = Covered(x0, x1);
    for (std::int64_t row = y0 - reach; row <= y0 + reach; ++row) {
      Span(first - reach, last + reach + 1, row, Pen.Color);
    }
    return;
  }
  if (x0 == x1) {
    const auto [first, last] = Covered(y0, y1);
    const std::int64_t top = std::max<std::int64_t>(first - reach, ClipTop);
    const std::int64_t bottom = std::min<std::int64_t>(last + reach, ClipBottom - 1);
    for (std::int64_t row = top; row <= bottom; ++row) {
      Span(x0 - reach, x0 + reach + 1, row, Pen.Color);
    }
    return;
  }

  // The line walk (Bresenham) moves one pixel along the major axis, the one
  // with the larger extent, at every step, so the steps whose pixel or dab can
  // reach the clip form one range that is found without walking to it.
  const std::int64_t dx = std::llabs(x1 - x0);
  const std::int64_t dy = std::llabs(y1 - y0);
  const int stepX = x1 > x0 ? 1 : -1;
  const int stepY = y1 > y0 ? 1 : -1;
  const bool alongX = dx >= dy;
  const std::int64_t major0 = alongX ? x0 : y0;
  const int majorStep = alongX ? stepX : stepY;
  const std::int64_t majorLow = alongX ? ClipLeft : ClipTop;
  const std::int64_t majorHigh = (alongX ? ClipRight : ClipBottom) - 1;
  const std::int64_t steps = std::max(dx, dy);  // the end point is left out
  std::int64_t first = majorStep > 0 ? majorLow - reach - major0 : major0 - (majorHigh + reach);
  std::int64_t last = majorStep > 0 ? majorHigh + reach - major0 : major0 - (majorLow - reach);
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, steps - 1);
  if (first > last) {
    return;
  }

  // After i steps the minor axis has moved floor((2 i minor + major - 1) /
  // (2 major)) pixels, the one count that keeps the error term within its
  // bounds. It is worked out with i * minor split by major, which stays
  // within 64 bits for any two ints.
  const std::int64_t major = alongX ? dx : dy;
  const std::int64_t minor = alongX ? dy : dx;
  const std::uint64_t product =
      static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(minor);
  const auto whole = static_cast<std::int64_t>(product / static_cast<std::uint64_t>(major));
  const auto rest = static_cast<std::int64_t>(product % static_cast<std::uint64_t>(major));
  const std::int64_t carry = (2 * rest + major - 1) / (2 * major);  // 0 or 1
  const std::int64_t minorMoved = whole + carry;
  // The error term starts at dx - dy and loses dy with every step along x and
  // gains dx with every step along y.
  std::int64_t error = alongX ? dx - dy + carry * dx - rest : dx - dy + rest - carry * dy;
  std::int64_t px = x0 + stepX * (alongX ? first : minorMoved);
  std::int64_t py = y0 + stepY * (alongX ? minorMoved : first);

  const auto walk = [&](auto&& plot) {
    for (std::int64_t i = first; i <= last; ++i) {
      plot(static_cast<int>(px), static_cast<int>(py));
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
  if (reach == 0) {
    const std::uint32_t word = TBitmap::Word(Pen.Color);
    const int left = ClipLeft;
    const int top = ClipTop;
    const int right = ClipRight;
    const int bottom = ClipBottom;
    walk([&](int px, int py) {
      if (px >= left && py >= top && px < right && py < bottom) {
        Target.Row(py)[px] = word;
      }
    });
  } else {
    const std::uint32_t word = TBitmap::Word(Pen.Color);
    const int width = Target.Width();
    const int left = ClipLeft;
    const int top = ClipTop;
    const int right = ClipRight - 1;
    const int bottom = ClipBottom - 1;
    // A step moves each coordinate by at most one pixel, always the same way,
    // so a dab adds to the one before it only its leading column and its
    // leading row, and the rest is already drawn in the same colour.
    bool firstDab = true;
    walk([&](int px, int py) {
      if (px <= left || py <= top || px >= right || py >= bottom) {
        Dab(px, py, Pen.Color);
        firstDab = false;
        return;
      }
      if (firstDab) {
        std::uint32_t* pixel = Target.Row(py - 1) + (px - 1);
        for (int row = 0; row < 3; ++row, pixel += width) {
          pixel[0] = word;
          pixel[1] = word;
          pixel[2] = word;
        }
        firstDab = false;
        return;
      }
      std::uint32_t* column = Target.Row(py - 1) + (px + stepX);
      column[0] = word;
      column[width] = word;
      column[2 * width] = word;
      std::uint32_t* row = Target.Row(py + stepY) + (px - 1);
      row[0] = word;
      row[1] = word;
      row[2] = word;
    });
  }
}

void TCanvas::Draw(int x, int y, const TBitmap& image) {
  const std::int64_t left = std::max<std::int64_t>(0, std::int64_t{ClipLeft} - x);
  const std::int64_t right = std::min<std::int64_t>(image.Width(), std::int64_t{ClipRight} - x);
  if (left >= right) {
    return;
  }
  const int firstCol = static_cast<int>(left);
  const int lastCol = static_cast<int>(right);  // exclusive
  const std::int64_t top = std::max<std::int64_t>(0, std::int64_t{ClipTop} - y);
  for (int row = static_cast<int>(std::min<std::int64_t>(top, image.Height()));
       row < image.Height() && std::int64_t{y} + row < ClipBottom; ++row) {
    const std::uint32_t* from = image.Row(row);
    std::copy(from + firstCol, from + lastCol, Target.Row(y + row) + x + firstCol);
  }
}

}  // namespace grafwalk
