/*
 * Checks the digit images and the number labels built from them. GlyphIndex maps a character to a
 * place in a strip of twelve, the strip exists once in red and once in green, and DrawNumberLabel
 * adds the chosen set's base to each index. Labels are drawn on black bitmaps, so the white
 * background of a glyph shows exactly which pixels were painted.
 */
#include "picture/glyph_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grafwalk {
namespace {

// Turns an image into rows of text: '#' for the given ink, '.' for white and '?' for any other
// colour, so a stray colour shows up in a comparison.
std::string Shape(const TBitmap& image, TColor ink) {
  std::string text;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const TColor c = image.Pixel(x, y);
      text += c == ink ? '#' : c == clWhite ? '.' : '?';
    }
    text += '\n';
  }
  return text;
}

// Twelve is one past the last image of a set and means that the character has no glyph; '0'
// follows '9', at index 9.
TEST(GlyphIndex, PositionInTheStripOrTwelve) {
  const std::pair<char, int> cases[] = {{'1', 0}, {'2', 1}, {'9', 8}, {'0', 9}, {':', 10},
                                        {'.', 11}, {'-', 12}, {' ', 12}, {'a', 12}, {'\0', 12}};
  for (const auto& [ch, index] : cases) {
    EXPECT_EQ(GlyphIndex(ch), index) << "'" << ch << "'";
  }
}

TEST(NumberGlyphs, TwentyFourImagesOfTheTableInRedThenGreen) {
  const TImageList glyphs = MakeNumberGlyphs();
  ASSERT_EQ(glyphs.Count(), 24);
  EXPECT_EQ(glyphs.Width(), 6);
  EXPECT_EQ(glyphs.Height(), 8);
  EXPECT_EQ(Shape(glyphs.Image(6), clRed),
            "......\n.####.\n....#.\n...#..\n..###.\n...#..\n...#..\n......\n");
  EXPECT_EQ(Shape(glyphs.Image(9), clRed),
            "......\n.####.\n.#..#.\n.#..#.\n.#..#.\n.#..#.\n.####.\n......\n");
  EXPECT_EQ(Shape(glyphs.Image(10), clRed),
            "......\n......\n...#..\n..##..\n......\n...#..\n..##..\n......\n");
  EXPECT_EQ(Shape(glyphs.Image(0), clRed),
            "......\n...#..\n..##..\n...#..\n...#..\n...#..\n.####.\n......\n");
  // The green image of a character lies twelve places after the red one and has the same shape, so
  // equal texts under different inks prove both.
  for (int i = 0; i < 12; ++i) {
    const std::string red = Shape(glyphs.Image(i), clRed);
    EXPECT_EQ(red.find('?'), std::string::npos) << "image " << i << " is red on white";
    EXPECT_EQ(Shape(glyphs.Image(12 + i), RGB(0, 128, 0)), red) << "image " << 12 + i;
    // Row 0, row 7, column 0 and column 5 carry no ink.
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(glyphs.Image(i).Pixel(0, k), clWhite);
      EXPECT_EQ(glyphs.Image(i).Pixel(5, k), clWhite);
    }
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(glyphs.Image(i).Pixel(k, 0), clWhite);
      EXPECT_EQ(glyphs.Image(i).Pixel(k, 7), clWhite);
    }
  }
}

TEST(NumberLabel, DigitsSideBySideFromTheChosenSet) {
  const TImageList glyphs = MakeNumberGlyphs();
  TBitmap bitmap(20, 10, clBlack);
  TCanvas canvas(bitmap);
  // "20" takes indexes 1 and 9, so with the green base 12 the images are 13 and 21, the second one
  // six pixels to the right.
  DrawNumberLabel(canvas, glyphs, 20, 2, 1, kGreenGlyphs);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(bitmap.Pixel(2 + x, 1 + y), glyphs.Image(13).Pixel(x, y));
      EXPECT_EQ(bitmap.Pixel(8 + x, 1 + y), glyphs.Image(21).Pixel(x, y));
    }
  }
  // Exactly the box (2, 1)..(13, 8) is painted.
  EXPECT_EQ(bitmap.Pixel(1, 1), clBlack);
  EXPECT_EQ(bitmap.Pixel(14, 1), clBlack);
  EXPECT_EQ(bitmap.Pixel(2, 0), clBlack);
  EXPECT_EQ(bitmap.Pixel(2, 9), clBlack);
}

// Lengths bring labels the slot numbers never need: 0 for a loop, and any
// number of digits.
TEST(NumberLabel, ZeroAndLongNumbers) {
  const TImageList glyphs = MakeNumberGlyphs();
  // Images holds strip indexes, not digits: 105 becomes 0, 9, 4. The last row is the largest
  // 32-bit int, with ten digits.
  const struct {
    int Number;
    std::vector<int> Images;
  } cases[] = {
      {0, {9}},
      {105, {0, 9, 4}},
      {2147483647, {1, 0, 3, 6, 3, 7, 2, 5, 3, 6}},
  };
  for (const auto& c : cases) {
    for (const int base : {kRedGlyphs, kGreenGlyphs}) {
      // Two spare columns leave a black pixel on either side of the label, so painting too wide is
      // noticed as well.
      const int width = 6 * static_cast<int>(c.Images.size());
      TBitmap bitmap(width + 2, 10, clBlack);
      TCanvas canvas(bitmap);
      DrawNumberLabel(canvas, glyphs, c.Number, 1, 1, base);
      for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < width + 2; ++x) {
          // The label covers x from 1 to width and y from 1 to 8; (x - 1) / 6 picks the glyph and
          // (x - 1) % 6 the column within it.
          const bool inside = x >= 1 && x <= width && y >= 1 && y <= 8;
          const TColor expected =
              inside ? glyphs.Image(c.Images[static_cast<std::size_t>((x - 1) / 6)] + base)
                           .Pixel((x - 1) % 6, y - 1)
                     : clBlack;
          ASSERT_EQ(bitmap.Pixel(x, y), expected) << c.Number << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(NumberLabel, ClippedAtTheEdge) {
  const TImageList glyphs = MakeNumberGlyphs();
  TBitmap bitmap(4, 4, clBlack);
  TCanvas canvas(bitmap);
  DrawNumberLabel(canvas, glyphs, 7, -3, -5, kRedGlyphs);
  // Only columns 3..5 and rows 5..7 of image 6 land inside.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Bitmap pixel (0, 0) shows glyph pixel (3, 5), and the fourth row and column lie beyond the
      // glyph and stay black.
      const TColor expected = (x <= 2 && y <= 2) ? glyphs.Image(6).Pixel(x + 3, y + 5) : clBlack;
      EXPECT_EQ(bitmap.Pixel(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace grafwalk
