/*
 * Checks pixel storage, clipping, box filling and copying on bitmaps a few pixels wide. The first
 * test compares the raw words; the clipping and filling tests draw, then compare test::Picture's
 * one letter per pixel with rows written out by hand. Spans and boxes are half open: the end
 * column and bottom row are left out.
 */
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_graphs.h"

namespace grafwalk {
namespace {

TEST(Bitmap, WordsReadAsOpaqueRgb32) {
  TBitmap bitmap(3, 2, clWhite);
  bitmap.SetPixel(1, 0, RGB(0x12, 0x34, 0x56));
  // The span runs from column -4 up to but not including 2, so after clipping only columns 0 and 1
  // of row 1 turn blue: words 3 and 4.
  bitmap.FillSpan(-4, 2, 1, clBlue);
  EXPECT_EQ(bitmap.BytesPerLine(), 12);
  const std::uint32_t* bits = bitmap.Bits();
  const std::uint32_t expected[] = {0xFFFFFFFF, 0xFF123456, 0xFFFFFFFF,
                                    0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(bits[i], expected[i]) << i;
  }
  EXPECT_EQ(bitmap.Pixel(1, 0), 0x123456u) << "the colour comes back without the alpha";
  EXPECT_EQ(bitmap.Row(1), bits + 3);
}

TEST(Bitmap, OutsideReadsBlackAndTakesNoWrites) {
  TBitmap bitmap(4, 3, clWhite);
  for (const auto& [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
    // Had the write at (4, 0) run on into the next row, the picture below would show red at (0,
    // 1).
    bitmap.SetPixel(x, y, clRed);
    EXPECT_EQ(bitmap.Pixel(x, y), clBlack);
  }
  bitmap.FillSpan(2, 9, 3, clRed);
  // An end before the start is an empty span; the two are not swapped.
  bitmap.FillSpan(3, 1, 0, clRed);
  EXPECT_EQ(test::Picture(bitmap), test::Rows({"....", "....", "...."}));
  bitmap.FillSpan(3, 9, 2, clRed);
  EXPECT_EQ(test::Picture(bitmap), test::Rows({"....", "....", "...o"}));
}

// A box of whole rows is filled as one run of memory, a narrower one row by
// row; white goes another way than the other colours. Either way exactly the
// box, cut to the bitmap, changes.
TEST(Bitmap, FillBoxCoversExactlyTheBoxCutToTheBitmap) {
  struct Case {
    const char* Name;
    int X0, Y0, X1, Y1;
    TColor Color;
    std::string Expected;
  };
  const Case cases[] = {
      {"whole rows", 0, 1, 4, 3, clRed, test::Rows({"llll", "oooo", "oooo", "llll"})},
      {"whole rows from beyond the edges", -5, -2, 9, 2, clRed,
       test::Rows({"oooo", "oooo", "llll", "llll"})},
      {"part of the rows", 1, 0, 3, 4, clRed, test::Rows({"lool", "lool", "lool", "lool"})},
      {"white over part of the rows", 1, 1, 3, 3, clWhite,
       test::Rows({"llll", "l..l", "l..l", "llll"})},
      {"white over whole rows", 0, 2, 4, 3, clWhite,
       test::Rows({"llll", "llll", "....", "llll"})},
      {"empty", 2, 2, 2, 4, clRed, test::Rows({"llll", "llll", "llll", "llll"})},
      {"outside", 4, 0, 8, 4, clRed, test::Rows({"llll", "llll", "llll", "llll"})},
  };
  for (const Case& c : cases) {
    // Lime lets the white fills show; on a white ground they would pass without writing anything.
    TBitmap bitmap(4, 4, clLime);
    bitmap.FillBox(c.X0, c.Y0, c.X1, c.Y1, c.Color);
    EXPECT_EQ(test::Picture(bitmap), c.Expected) << c.Name;
  }
}

TEST(Bitmap, CopiesAreEqualAndIndependent) {
  TBitmap bitmap(2, 2, clLime);
  TBitmap copy = bitmap;
  EXPECT_TRUE(copy == bitmap);
  copy.SetPixel(0, 0, clBlack);
  EXPECT_FALSE(copy == bitmap);
  EXPECT_EQ(bitmap.Pixel(0, 0), clLime);
  // Both hold six pixels of the same default colour, so only the dimensions can tell them apart.
  EXPECT_FALSE(TBitmap(2, 3) == TBitmap(3, 2));
}

}  // namespace
}  // namespace grafwalk
