#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include "support/test_graphs.h"

namespace grafwalk {
namespace {

TEST(Bitmap, WordsReadAsOpaqueRgb32) {
  TBitmap bitmap(3, 2, clWhite);
  bitmap.SetPixel(1, 0, RGB(0x12, 0x34, 0x56));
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
    bitmap.SetPixel(x, y, clRed);
    EXPECT_EQ(bitmap.Pixel(x, y), clBlack);
  }
  bitmap.FillSpan(2, 9, 3, clRed);
  bitmap.FillSpan(3, 1, 0, clRed);
  EXPECT_EQ(test::Picture(bitmap), test::Rows({"....", "....", "...."}));
  bitmap.FillSpan(3, 9, 2, clRed);
  EXPECT_EQ(test::Picture(bitmap), test::Rows({"....", "....", "...o"}));
}

TEST(Bitmap, CopiesAreEqualAndIndependent) {
  TBitmap bitmap(2, 2, clLime);
  TBitmap copy = bitmap;
  EXPECT_TRUE(copy == bitmap);
  copy.SetPixel(0, 0, clBlack);
  EXPECT_FALSE(copy == bitmap);
  EXPECT_EQ(bitmap.Pixel(0, 0), clLime);
  EXPECT_FALSE(TBitmap(2, 3) == TBitmap(3, 2));
}

}  // namespace
}  // namespace grafwalk
