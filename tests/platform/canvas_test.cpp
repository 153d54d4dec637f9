/*
 * Draws lines, rectangles, ellipses and images through a TCanvas and reads the result back from
 * the TBitmap it was built on. Small figures are compared with pictures written out by hand,
 * random lines with WalkEveryStep, a slow reference that takes each step in turn, and clipped
 * figures with the same figure drawn whole. Boxes and clips are half open. LineTo starts where
 * MoveTo or the previous LineTo left the pen and omits its own end point. Pen, brush and clip are
 * set before the figure they are to affect.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::Picture;
using test::Rows;

// Each test gets a fresh white 8 x 6 bitmap and its own canvas, so no drawing or pen position
// carries over.
class CanvasTest : public ::testing::Test {
 protected:
  // Must stay ahead of Canvas: members are built in the order of declaration, and Canvas is
  // constructed from this one.
  TBitmap Bitmap{8, 6};
  TCanvas Canvas{Bitmap};
  void SetUp() override {
    Canvas.Pen.Color = clBlack;
    Canvas.Brush.Color = clRed;
  }
};

TEST_F(CanvasTest, RectangleLeavesOutItsRightAndBottomEdge) {
  // The box takes columns 1 to 5 and rows 1 to 4; the outline lies inside it, leaving columns 2 to
  // 4 of rows 2 and 3 for the brush.
  Canvas.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(Picture(Bitmap), Rows({
                                 "........",
                                 ".#####..",
                                 ".#ooo#..",
                                 ".#ooo#..",
                                 ".#####..",
                                 "........",
                             }));
}

TEST_F(CanvasTest, FiguresAreClippedToTheBitmap) {
  // Only the top edge, row 3, falls on the bitmap. The other sides lie beyond it, and no outline
  // may appear where the figure is cut off.
  Canvas.Rectangle(-2, 3, 20, 40);
  Canvas.MoveTo(-5, 1);
  Canvas.LineTo(100, 1);
  EXPECT_EQ(Picture(Bitmap), Rows({
                                 "........",
                                 "########",
                                 "........",
                                 "########",
                                 "oooooooo",
                                 "oooooooo",
                             }));
}

TEST_F(CanvasTest, BoxesAtTheEndsOfTheIntegerRangeAreClipped) {
  const int lo = std::numeric_limits<int>::min();
  const int hi = std::numeric_limits<int>::max();
  // The width hi - lo is 2^32 - 1, more than an int holds, so sizes need wider arithmetic. The
  // fill leaves the whole bitmap red for the figures that follow.
  Canvas.Rectangle(lo, lo, hi, hi);
  Canvas.Ellipse(lo, lo, hi, hi);
  // This circle shares the bitmap's rows but lies far to the right, so it must leave no mark.
  Canvas.Ellipse(hi - 16, 0, hi, 16);
  // The box is 16 wide and starts at -8, so bitmap row 5 is row 13 of the circle. Its outline
  // there is at column 13 of the box, bitmap column 5, and the earlier red remains beyond it.
  Canvas.Ellipse(-8, -8, 8, 8);
  // The rectangle's edges lie outside; the circle's lower right quarter shows.
  EXPECT_EQ(Picture(Bitmap), Rows({
                                 "ooooooo#",
                                 "ooooooo#",
                                 "ooooooo#",
                                 "oooooo#o",
                                 "oooooo#o",
                                 "ooooo#oo",
                             }));
}

TEST_F(CanvasTest, EmptyBoxesDrawNothing) {
  Canvas.Rectangle(3, 3, 3, 5);
  Canvas.Ellipse(2, 2, 6, 2);
  // Corners given in reverse count as an empty box and are not put in order.
  Canvas.Rectangle(5, 5, 2, 2);
  EXPECT_EQ(Picture(Bitmap), Picture(TBitmap(8, 6)));
}

TEST_F(CanvasTest, LineLeavesOutItsEndPointAndMovesThePen) {
  Canvas.MoveTo(0, 0);
  Canvas.LineTo(4, 0);
  // This line paints (4, 0), the end point the line before it left out, which shows that LineTo
  // moved the pen there.
  Canvas.LineTo(4, 4);
  Canvas.MoveTo(7, 5);
  Canvas.LineTo(5, 3);
  EXPECT_EQ(Picture(Bitmap), Rows({
                                 "#####...",
                                 "....#...",
                                 "....#...",
                                 "....#...",
                                 "......#.",
                                 ".......#",
                             }));
}

TEST_F(CanvasTest, LineOfNoLengthDrawsNothing) {
  Canvas.MoveTo(3, 3);
  Canvas.LineTo(3, 3);
  EXPECT_EQ(Picture(Bitmap), Picture(TBitmap(8, 6)));
}

TEST(Canvas, ThreePixelPenIsCentredOnTheLine) {
  TBitmap bitmap(10, 7);
  TCanvas canvas(bitmap);
  canvas.Pen.Width = 3;
  canvas.MoveTo(2, 3);
  // The bare line covers columns 2 to 6 of row 3; one more pixel on each side gives columns 1 to 7
  // of rows 2 to 4.
  canvas.LineTo(7, 3);
  EXPECT_EQ(Picture(bitmap), Rows({
                                 "..........",
                                 "..........",
                                 ".#######..",
                                 ".#######..",
                                 ".#######..",
                                 "..........",
                                 "..........",
                             }));
}

TEST(Canvas, ThreePixelDiagonalCoversTheOnePixelLine) {
  TBitmap thin(12, 12);
  TCanvas thinCanvas(thin);
  thinCanvas.MoveTo(1, 2);
  thinCanvas.LineTo(10, 9);
  TBitmap wide(12, 12);
  TCanvas wideCanvas(wide);
  wideCanvas.Pen.Width = 3;
  wideCanvas.MoveTo(1, 2);
  wideCanvas.LineTo(10, 9);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      if (thin.Pixel(x, y) == clBlack) {
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            // The ends are chosen so that these neighbours stay on the bitmap. Pixel reads black
            // outside it, and the check would pass there whatever was drawn.
            EXPECT_EQ(wide.Pixel(x + dx, y + dy), clBlack) << x + dx << "," << y + dy;
          }
        }
      }
    }
  }
}

TEST(Canvas, EllipseCoversExactlyItsBoxAndIsSymmetric) {
  TBitmap bitmap(40, 40);
  TCanvas canvas(bitmap);
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clRed;
  canvas.Ellipse(10, 12, 26, 28);  // a vertex circle at (18, 20)
  // The ink box names the last inked column and row, so the excluded edges 26 and 28 come back as
  // 25 and 27.
  EXPECT_EQ(test::FindInk(bitmap, 0, 0, 40, 40), (test::InkBox{10, 12, 25, 27}));
  // Mirrored about both axes of the box.
  for (int y = 0; y < 40; ++y) {
    // The first and last columns, 10 and 25, add up to 35, hence the mirror 35 - x; rows 12 and 27
    // likewise give 39 - y. The loop ends at 35 because a larger x would be mirrored to a negative
    // column.
    for (int x = 0; x <= 35; ++x) {
      EXPECT_EQ(bitmap.Pixel(x, y), bitmap.Pixel(35 - x, y)) << x << "," << y;
      EXPECT_EQ(bitmap.Pixel(x, y), bitmap.Pixel(x, 39 - y)) << x << "," << y;
    }
  }
  // The outline reaches all four sides; the centre is filled with the brush.
  EXPECT_EQ(bitmap.Pixel(10, 20), clBlack);
  EXPECT_EQ(bitmap.Pixel(25, 20), clBlack);
  EXPECT_EQ(bitmap.Pixel(18, 12), clBlack);
  EXPECT_EQ(bitmap.Pixel(18, 27), clBlack);
  EXPECT_EQ(bitmap.Pixel(18, 20), clRed);
}

TEST(Canvas, EllipseOutlineClosesAroundTheFill) {
  TBitmap bitmap(16, 16);
  TCanvas canvas(bitmap);
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clRed;
  // No red pixel may touch a white one sideways, above or below. Where the outline moves in by a
  // column, as from column 2 in row 2 to column 1 in row 3, its pixels still meet at the corners.
  canvas.Ellipse(0, 0, 16, 16);
  EXPECT_EQ(Picture(bitmap), Rows({
                                 ".....######.....",
                                 "...##oooooo##...",
                                 "..#oooooooooo#..",
                                 ".#oooooooooooo#.",
                                 ".#oooooooooooo#.",
                                 "#oooooooooooooo#",
                                 "#oooooooooooooo#",
                                 "#oooooooooooooo#",
                                 "#oooooooooooooo#",
                                 "#oooooooooooooo#",
                                 "#oooooooooooooo#",
                                 ".#oooooooooooo#.",
                                 ".#oooooooooooo#.",
                                 "..#oooooooooo#..",
                                 "...##oooooo##...",
                                 ".....######.....",
                             }));
}

TEST(Canvas, DrawCopiesEveryPixelOpaquely) {
  TBitmap image(2, 2, clWhite);
  image.SetPixel(0, 0, clBlack);
  TBitmap bitmap(3, 3, clBlack);
  TCanvas canvas(bitmap);
  // The image's white pixels must overwrite the black ground; were white treated as see-through,
  // the bitmap would stay black.
  canvas.Draw(1, 1, image);
  // Only the image's last pixel, (1, 1), lands on the bitmap, at (0, 0), and turns it white.
  canvas.Draw(-1, -1, image);
  EXPECT_EQ(Picture(bitmap), Rows({".##", "##.", "#.."}));
}

// The far ends lie beyond 2^31 steps; the walk is clipped to the bitmap
// without losing its exact course: the first line, from row 3 to row 4, has
// reached row 4 by column 0, halfway along.
TEST(Canvas, LinesToFarOffPointsEndAndStayClipped) {
  TBitmap bitmap(8, 6);
  TCanvas canvas(bitmap);
  canvas.Pen.Width = 3;
  canvas.MoveTo(-2000000000, 3);
  canvas.LineTo(2000000000, 4);
  canvas.MoveTo(std::numeric_limits<int>::min(), std::numeric_limits<int>::min());
  // The diagonal runs through the points (k, k). The three-pixel pen also blackens pixels up to
  // two columns away from it, hence columns 0 to 2 in row 0 and 0 to 3 in row 1.
  canvas.LineTo(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
  // Along the bitmap's columns at the very last rows an int can name.
  canvas.MoveTo(-10, std::numeric_limits<int>::max());
  // The wide pen also reaches one row below the line, here past the largest int. Wrapped round or
  // clamped badly, that row could end up on the bitmap.
  canvas.LineTo(20, std::numeric_limits<int>::max() - 1);
  canvas.MoveTo(-10, std::numeric_limits<int>::min());
  canvas.LineTo(20, std::numeric_limits<int>::min() + 1);
  canvas.Pen.Width = 1;
  canvas.MoveTo(7, std::numeric_limits<int>::max());
  // Runs upwards and stops short of row 0, so column 7 is black from row 1 down.
  canvas.LineTo(7, 0);
  EXPECT_EQ(Picture(bitmap), Rows({
                                 "###.....",
                                 "####...#",
                                 "#####..#",
                                 "########",
                                 "########",
                                 "########",
                             }));
}

// The line walk taken step by step from the start point, with the 3 x 3 dab
// at every pixel when the pen is wider than one: what LineTo must draw,
// however it clips.
void WalkEveryStep(TBitmap& bitmap, int width, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                   std::int64_t y1) {
  const std::int64_t dx = std::llabs(x1 - x0);
  const std::int64_t dy = std::llabs(y1 - y0);
  // The error term decides which axis moves. From (0, 0) to (3, 1) it starts at 3 - 1 = 2; the
  // walk draws (0, 0), (1, 0) and (2, 1), then stops, since max(dx, dy) steps never draw the end
  // point.
  std::int64_t error = dx - dy;
  // Width 2 takes the same 3 x 3 dab as width 3.
  const int reach = width > 1 ? 1 : 0;
  for (std::int64_t i = 0; i < std::max(dx, dy); ++i) {
    for (int oy = -reach; oy <= reach; ++oy) {
      for (int ox = -reach; ox <= reach; ++ox) {
        // The bitmaps compared here are 23 x 19 at most, so skipping pixels 100 or more from the
        // origin loses nothing visible and keeps the casts to int in range.
        if (std::llabs(x0 + ox) < 100 && std::llabs(y0 + oy) < 100) {
          bitmap.SetPixel(static_cast<int>(x0 + ox), static_cast<int>(y0 + oy), clBlack);
        }
      }
    }
    // Both tests below need the value from before either update, since a diagonal step changes the
    // error twice. On an upright line it stays at -2 * dy, so x never moves.
    const std::int64_t doubled = 2 * error;
    if (doubled > -dy) {
      error -= dy;
      x0 += x1 > x0 ? 1 : -1;
    }
    if (doubled < dx) {
      error += dx;
      y0 += y1 > y0 ? 1 : -1;
    }
  }
}

TEST(Canvas, LineDrawsWhatTheWholeWalkDraws) {
  // A fixed seed, with plain remainders instead of a library distribution, gives the same lines on
  // each run, so a failure can be repeated.
  std::mt19937 random(11);
  const auto coordinate = [&](int spread) {
    // Gives values from 8 - spread to 8 + spread, around the bitmap's middle column; a spread of
    // 24 means -16 to 32. The cast comes before the subtraction because the generator's values are
    // unsigned.
    return static_cast<int>(random() % (2 * spread + 1)) - spread + 8;
  };
  for (int trial = 0; trial < 4000; ++trial) {
    const int width = 1 + trial % 3;
    // One trial in four has far-off ends, one in four middling ones, and the odd trials stay near
    // the bitmap, where lines are more likely to cross it.
    const int spread = trial % 4 == 0 ? 40000 : trial % 2 == 0 ? 400 : 24;
    const int x0 = coordinate(spread);
    const int y0 = trial % 7 == 0 ? coordinate(6) : coordinate(spread);
    const int x1 = trial % 11 == 0 ? x0 : coordinate(spread);
    // Every 11th trial is upright and every 13th level. Where both hold, as in trial 143, the line
    // has no length and both bitmaps must stay blank.
    const int y1 = trial % 13 == 0 ? y0 : coordinate(spread);
    TBitmap drawn(17, 13);
    TCanvas canvas(drawn);
    canvas.Pen.Width = width;
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
    TBitmap walked(17, 13);
    WalkEveryStep(walked, width, x0, y0, x1, y1);
    ASSERT_EQ(Picture(drawn), Picture(walked))
        << "width " << width << " from (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1
        << ")";
  }
}

// A clipped line walks only the steps that can reach the clip, yet every one
// of them lands where the whole walk puts it: lines of both pens in every
// direction, steep and flat, from inside, from the edges and from far off,
// each under boxes that it crosses, grazes or misses.
TEST(Canvas, ClippedLineDrawsWhatTheWholeWalkDrawsInsideTheClip) {
  constexpr int kWidth = 23;
  constexpr int kHeight = 19;
  std::mt19937 random(31);
  // On average four values in six lie on the bitmap, one is the column or row just outside it, and
  // one comes from -1000 to 999.
  const auto coordinate = [&](int size) {
    switch (random() % 6) {
      case 0:
        return static_cast<int>(random() % 2000) - 1000;
      case 1:
        return random() % 2 ? -1 : size;
      default:
        return static_cast<int>(random() % static_cast<unsigned>(size));
    }
  };
  for (int trial = 0; trial < 3000; ++trial) {
    // Alternates between widths 1 and 3.
    const int width = 1 + trial % 2 * 2;
    const int x0 = coordinate(kWidth);
    const int y0 = coordinate(kHeight);
    const int x1 = coordinate(kWidth);
    const int y1 = coordinate(kHeight);
    TBitmap walked(kWidth, kHeight);
    WalkEveryStep(walked, width, x0, y0, x1, y1);
    // Boxes start at -2 or later and are 1 to 8 pixels wide and high, so some hang over an edge of
    // the bitmap and some miss it altogether.
    const int left = static_cast<int>(random() % kWidth) - 2;
    const int top = static_cast<int>(random() % kHeight) - 2;
    const int right = left + 1 + static_cast<int>(random() % 8);
    const int bottom = top + 1 + static_cast<int>(random() % 8);
    TBitmap drawn(kWidth, kHeight);
    TCanvas canvas(drawn);
    canvas.ClipTo(left, top, right, bottom);
    canvas.Pen.Width = width;
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= left && x < right && y >= top && y < bottom;
        // The reference was walked without a clip, so a clipped line that starts its walk late
        // with the wrong error term shows up here as a shifted pixel.
        ASSERT_EQ(drawn.Pixel(x, y), inside ? walked.Pixel(x, y) : clWhite)
            << "width " << width << " from (" << x0 << ", " << y0 << ") to (" << x1 << ", "
            << y1 << ") clipped to " << left << "," << top << "-" << right << "," << bottom
            << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace grafwalk

namespace grafwalk {
namespace {

// Every primitive, clipped to a box, puts inside it exactly the pixels it
// puts there unclipped, and nothing outside it: a picture redrawn only where
// it changed is then the same picture.
TEST(CanvasClip, InsideTheClipEveryPixelAsUnclippedOutsideNone) {
  constexpr int kWidth = 40;
  constexpr int kHeight = 30;
  struct Shape {
    const char* Name;
    // A plain function pointer is enough because the lambdas capture nothing; each shape sets the
    // pen width and position it needs on the canvas it is given.
    void (*Draw)(TCanvas&);
  };
  const Shape shapes[] = {
      {"rectangle", [](TCanvas& c) { c.Rectangle(3, 2, 31, 25); }},
      {"thin rectangle", [](TCanvas& c) { c.Rectangle(10, 5, 11, 20); }},
      {"ellipse", [](TCanvas& c) { c.Ellipse(4, 3, 37, 28); }},
      {"small ellipse", [](TCanvas& c) { c.Ellipse(18, 12, 34, 28); }},
      {"thin line", [](TCanvas& c) { c.MoveTo(1, 2); c.LineTo(38, 27); }},
      {"thick line", [](TCanvas& c) { c.Pen.Width = 3; c.MoveTo(38, 1); c.LineTo(2, 26); }},
      {"thick steep line", [](TCanvas& c) { c.Pen.Width = 3; c.MoveTo(5, 0); c.LineTo(12, 29); }},
      {"thick level line", [](TCanvas& c) { c.Pen.Width = 3; c.MoveTo(0, 10); c.LineTo(39, 10); }},
      {"thick upright line", [](TCanvas& c) { c.Pen.Width = 3; c.MoveTo(20, 29); c.LineTo(20, 0); }},
      {"far-off thick line",
       [](TCanvas& c) { c.Pen.Width = 3; c.MoveTo(-2000000000, 15); c.LineTo(2000000000, 16); }},
      {"far-off thin line",
       [](TCanvas& c) { c.MoveTo(20, -2000000000); c.LineTo(21, 2000000000); }},
      {"image",
       [](TCanvas& c) {
         // The blue corners show whether the right part of the image was copied. Drawn at (-3,
         // -2), its first corner is cut off and its last, (11, 8), lands at (8, 6).
         TBitmap image(12, 9, clLime);
         image.SetPixel(0, 0, clBlue);
         image.SetPixel(11, 8, clBlue);
         c.Draw(25, 20, image);
         c.Draw(-3, -2, image);
       }},
  };
  std::mt19937 random(7);
  // The fixed clips include the whole bitmap, an empty box, a single pixel, boxes hanging over the
  // edges, one column and one row.
  std::vector<std::array<int, 4>> clips = {
      {0, 0, kWidth, kHeight}, {0, 0, 0, 0},   {5, 5, 6, 6},        {-10, -10, 8, 9},
      {30, 20, 100, 100},      {1, 1, 39, 29}, {12, 0, 13, kHeight}, {0, 14, kWidth, 15},
  };
  for (int i = 0; i < 40; ++i) {
    const int left = static_cast<int>(random() % kWidth);
    const int top = static_cast<int>(random() % kHeight);
    // A box may start as late as column 39 and be 20 wide, so its right edge can reach 59, past
    // the bitmap. Inside braces the two random draws are taken left to right, which keeps the
    // boxes repeatable.
    clips.push_back({left, top, left + 1 + static_cast<int>(random() % 20),
                     top + 1 + static_cast<int>(random() % 15)});
  }
  for (const Shape& shape : shapes) {
    // Drawn once per shape without a clip, this bitmap is the reference for all the clips below.
    TBitmap whole(kWidth, kHeight, clWhite);
    TCanvas unclipped(whole);
    unclipped.Brush.Color = clRed;
    shape.Draw(unclipped);
    for (const auto& [left, top, right, bottom] : clips) {
      TBitmap part(kWidth, kHeight, clWhite);
      // A new canvas for each clip keeps one round's clip, pen width and pen position out of the
      // next.
      TCanvas clipped(part);
      clipped.Brush.Color = clRed;
      clipped.ClipTo(left, top, right, bottom);
      shape.Draw(clipped);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const bool inside = x >= left && x < right && y >= top && y < bottom;
          // Outside the clip the ground must still be white, even where the whole figure has ink;
          // with the empty clip that means the entire bitmap.
          ASSERT_EQ(part.Pixel(x, y), inside ? whole.Pixel(x, y) : clWhite)
              << shape.Name << " clipped to " << left << "," << top << "-" << right << ","
              << bottom << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace grafwalk
