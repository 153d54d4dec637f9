/*
 * Builds the digit images from character patterns and draws decimal labels with them.
 * MakeNumberGlyphs adds the whole set of shapes once for each ink, so an image's index is its
 * shape's position plus the base of its colour. DrawNumberLabel depends on that layout and on the
 * order of the shapes.
 */
#include "picture/glyph_strip.h"

#include <array>
#include <string>
#include <string_view>

namespace grafwalk {

namespace {

// This order must match the rows of kShapes and the arithmetic in DrawNumberLabel: 1 to 9 sit at 0
// to 8, and 0 at 9.
constexpr std::string_view kGlyphChars = "1234567890:.";

// Row r of glyph i is kShapes[i][r], '#' for ink.
constexpr std::array<std::array<std::string_view, kGlyphHeight>, 12> kShapes{{
    {"......", "...#..", "..##..", "...#..", "...#..", "...#..", ".####.", "......"},
    {"......", ".####.", "....#.", ".####.", ".#....", ".#....", ".####.", "......"},
    {"......", ".####.", "....#.", "..###.", "....#.", "....#.", ".####.", "......"},
    {"......", ".#..#.", ".#..#.", ".#..#.", ".####.", "....#.", "....#.", "......"},
    {"......", ".####.", ".#....", ".####.", "....#.", "....#.", ".####.", "......"},
    {"......", ".####.", ".#....", ".####.", ".#..#.", ".#..#.", ".####.", "......"},
    {"......", ".####.", "....#.", "...#..", "..###.", "...#..", "...#..", "......"},
    {"......", ".####.", ".#..#.", ".####.", ".#..#.", ".#..#.", ".####.", "......"},
    {"......", ".####.", ".#..#.", ".#..#.", ".####.", "....#.", ".####.", "......"},
    {"......", ".####.", ".#..#.", ".#..#.", ".#..#.", ".#..#.", ".####.", "......"},
    {"......", "......", "...#..", "..##..", "......", "...#..", "..##..", "......"},
    {"......", "......", "......", "......", "......", "...#..", "..##..", "......"},
}};

// shape must be below 12, the number of rows in kShapes, as the lookup has no check of its own.
TBitmap GlyphImage(std::size_t shape, TColor ink) {
  TBitmap image(kGlyphWidth, kGlyphHeight, clWhite);
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int col = 0; col < kGlyphWidth; ++col) {
      if (kShapes[shape][row][col] == '#') {
        image.SetPixel(col, row, ink);
      }
    }
  }
  return image;
}

}  // namespace

std::uint8_t GlyphIndex(char ch) {
  const std::size_t pos = kGlyphChars.find(ch);
  return static_cast<std::uint8_t>(pos == std::string_view::npos ? kGlyphChars.size() : pos);
}

TImageList MakeNumberGlyphs() {
  TImageList glyphs(kGlyphWidth, kGlyphHeight);
  // Red has to come first: kRedGlyphs is 0, and kGreenGlyphs is 12, the size of one set.
  for (TColor ink : {kRedInk, kGreenInk}) {
    for (std::size_t shape = 0; shape < kShapes.size(); ++shape) {
      glyphs.Add(GlyphImage(shape, ink));
    }
  }
  return glyphs;
}

void DrawNumberLabel(TCanvas& canvas, const TImageList& glyphs, int number, int x, int y,
                     int base) {
  // The digit loop below would yield nothing for 0, so 0 goes through a string and draws glyph 9
  // of the set.
  if (number < 1) {
    const std::string digits = std::to_string(number);
    for (std::size_t j = 0; j < digits.size(); ++j) {
      glyphs.Draw(canvas, x + static_cast<int>(j) * glyphs.Width(), y,
                  GlyphIndex(digits[j]) + base);
    }
    return;
  }
  // Every label is drawn at every redraw that reaches it, so the digits are
  // worked out without making a string: last digit first, 0 after 9.
  std::array<int, 10> images{};
  // Ten places are enough for a 32-bit int, whose largest value, 2147483647, has ten digits.
  int count = 0;
  // For 105 with base 0 this stores 4, 9, 0; the second loop reads them backwards and draws 0, 9,
  // 4, the glyphs of 1, 0 and 5.
  for (int rest = number; rest > 0; rest /= 10) {
    const int digit = rest % 10;
    images[static_cast<std::size_t>(count++)] = (digit == 0 ? 9 : digit - 1) + base;
  }
  for (int j = 0; j < count; ++j) {
    glyphs.Draw(canvas, x + j * glyphs.Width(), y, images[static_cast<std::size_t>(count - 1 - j)]);
  }
}

}  // namespace grafwalk
