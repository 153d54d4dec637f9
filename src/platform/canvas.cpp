#include "platform/canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    Block(x0 - reach, first - reach, x0 + reach + 1, last + reach + 1, Pen.Color);
    return;
  }

  // The line walk (Bresenham) moves one pixel along the major axis, the one
  // with the larger extent, at every step, and along the minor axis now and
  // then, never back: the steps whose pixel lies in a box form one range,
  // which is found without walking to it.
  const std::int64_t dx = std::llabs(x1 - x0);
  const std::int64_t dy = std::llabs(y1 - y0);
  const int stepX = x1 > x0 ? 1 : -1;
  const int stepY = y1 > y0 ? 1 : -1;
  const bool alongX = dx >= dy;
  const std::int64_t major = alongX ? dx : dy;
  const std::int64_t minor = alongX ? dy : dx;
  const std::int64_t steps = major;  // the end point is left out

  // After i steps the minor axis has moved m(i) = floor((2 i minor + major -
  // 1) / (2 major)) pixels, the one count that keeps the error term within
  // its bounds. stepsWithin gives the first and the last step whose pixel lies
  // in columns left..right and rows top..bottom (first > last for none). Its
  // bound on the minor axis solves m(i) in 64 bits, which lines longer than
  // 2^30 pixels could overflow; for them it gives more steps than that
  // (loose) or none (tight), as the caller needs.
  const auto stepsWithin = [&](std::int64_t left, std::int64_t top, std::int64_t right,
                               std::int64_t bottom, bool tight) {
    const auto counts = [](std::int64_t from, int step, std::int64_t low, std::int64_t high) {
      return step > 0 ? std::pair{low - from, high - from} : std::pair{from - high, from - low};
    };
    auto [first, last] = alongX ? counts(x0, stepX, left, right) : counts(y0, stepY, top, bottom);
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, steps - 1);
    constexpr std::int64_t kSolvable = std::int64_t{1} << 30;
    if (major >= kSolvable) {
      return tight ? std::pair<std::int64_t, std::int64_t>{0, -1} : std::pair{first, last};
    }
    const auto [low, high] =
        alongX ? counts(y0, stepY, top, bottom) : counts(x0, stepX, left, right);
    // m(i) never exceeds major, so bounds beyond it bound nothing.
    if (low > 0) {
      const std::int64_t m = std::min(low, major + 1);
      // The smallest i with m(i) >= m.
      first = std::max(first, (2 * major * m - major + 2 * minor) / (2 * minor));
    }
    if (high < 0) {
      return std::pair<std::int64_t, std::int64_t>{0, -1};
    }
    if (high < major) {
      // The largest i with m(i) <= high.
      last = std::min(last, (2 * major * (high + 1) - major) / (2 * minor));
    }
    return std::pair{first, last};
  };

  // The steps whose pixel or dab can touch the clip, and of those the ones
  // whose pixel, or whole dab, lies inside it and is drawn without a check.
  const auto [first, last] =
      stepsWithin(std::int64_t{ClipLeft} - reach, std::int64_t{ClipTop} - reach,
                  std::int64_t{ClipRight} - 1 + reach, std::int64_t{ClipBottom} - 1 + reach, false);
  if (first > last) {
    return;
  }
  auto [inner, innerLast] = stepsWithin(
      std::int64_t{ClipLeft} + reach, std::int64_t{ClipTop} + reach,
      std::int64_t{ClipRight} - 1 - reach, std::int64_t{ClipBottom} - 1 - reach, true);
  inner = std::max(inner, first);
  innerLast = std::min(innerLast, last);
  if (inner > innerLast) {
    inner = last + 1;
    innerLast = last;
  }

  // The pixel after first steps. i * minor is split by major, which stays
  // within 64 bits for any two ints.
  std::int64_t whole = 0;
  std::int64_t rest = 0;
  if (first > 0) {
    const std::uint64_t product =
        static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(minor);
    whole = static_cast<std::int64_t>(product / static_cast<std::uint64_t>(major));
    rest = static_cast<std::int64_t>(product % static_cast<std::uint64_t>(major));
  }
  // floor((2 rest + major - 1) / (2 major)), 0 or 1.
  const std::int64_t carry = 2 * rest > major ? 1 : 0;
  const std::int64_t minorMoved = whole + carry;
  // The error term starts at dx - dy and loses dy with every step along x and
  // gains dx with every step along y.
  std::int64_t error = alongX ? dx - dy + carry * dx - rest : dx - dy + rest - carry * dy;
  std::int64_t px = x0 + stepX * (alongX ? first : minorMoved);
  std::int64_t py = y0 + stepY * (alongX ? minorMoved : first);
  const auto advance = [&] {
    // Which way a step goes follows a pattern that the processor's guesses
    // learn along a line; arithmetic without branches would chain every step
    // to the one before it.
    const std::int64_t doubled = 2 * error;
    const bool stepAlongX = doubled > -dy;
    const bool stepAlongY = doubled < dx;
    error += (stepAlongY ? dx : 0) - (stepAlongX ? dy : 0);
    px += stepAlongX ? stepX : 0;
    py += stepAlongY ? stepY : 0;
  };

  // The pixels are reached from one base pointer: a store to them could
  // otherwise be taken to change the bitmap's own size and data fields,
  // which would then be read again at every step.
  const std::uint32_t word = TBitmap::Word(Pen.Color);
  std::uint32_t* const bits = Target.Row(0);
  const std::ptrdiff_t stride = Target.Width();
  // The steps before and after the inner ones, where the clip cuts.
  const auto edge = [&](std::int64_t from, std::int64_t to) {
    for (std::int64_t i = from; i < to; ++i, advance()) {
      if (reach > 0) {
        Dab(static_cast<int>(px), static_cast<int>(py), Pen.Color);
      } else if (px >= ClipLeft && py >= ClipTop && px < ClipRight && py < ClipBottom) {
        bits[py * stride + px] = word;
      }
    }
  };
  // count inner steps, each put down by plot at the pixel's index.
  const auto walkInner = [&](std::int64_t count, auto&& plot) {
    for (std::int64_t k = 0; k < count; ++k, advance()) {
      plot(py * stride + px);
    }
  };
  const auto byAxis = [&](std::int64_t count, auto&& alongXPlot, auto&& alongYPlot) {
    if (alongX) {
      walkInner(count, alongXPlot);
    } else {
      walkInner(count, alongYPlot);
    }
  };

  edge(first, inner);
  std::int64_t count = innerLast - inner + 1;
  if (count > 0 && reach == 0) {
    const auto plot = [&](std::ptrdiff_t at) { bits[at] = word; };
    byAxis(count, plot, plot);
  } else if (count > 0) {
    if (inner == first) {
      const std::ptrdiff_t centre = py * stride + px;
      for (std::ptrdiff_t row = centre - stride; row <= centre + stride; row += stride) {
        bits[row - 1] = word;
        bits[row] = word;
        bits[row + 1] = word;
      }
      advance();
      --count;
    }
    // A step moves each coordinate by at most one pixel, always the same way,
    // and the major one every time, so a dab adds to the one before it only
    // its leading column and its leading row, and the rest is already drawn
    // in the same colour: along x the column ahead and two pixels of the row
    // ahead, along y the row ahead and two pixels of the column ahead. Two
    // pixels side by side go in one store.
    const std::uint32_t two[2] = {word, word};
    const std::ptrdiff_t rowAhead = stepY * stride;
    const std::ptrdiff_t back = stepX > 0 ? -1 : 0;
    byAxis(
        count,
        [&](std::ptrdiff_t at) {
          bits[at + stepX - stride] = word;
          bits[at + stepX] = word;
          bits[at + stepX + stride] = word;
          std::memcpy(bits + (at + rowAhead + back), two, sizeof two);
        },
        [&](std::ptrdiff_t at) {
          std::memcpy(bits + (at + rowAhead - 1), two, sizeof two);
          bits[at + rowAhead + 1] = word;
          bits[at + stepX - rowAhead] = word;
          bits[at + stepX] = word;
        });
  }
  edge(innerLast + 1, last + 1);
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
    TBitmap::CopyWords(Target.Row(y + row) + x + firstCol, image.Row(row) + firstCol,
                       static_cast<std::size_t>(lastCol - firstCol));
  }
}

}  // namespace grafwalk
