#include "picture/glyph_strip.h"

#include <array>
#include <string>
#include <string_view>

namespace grafwalk {

namespace {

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
  for (TColor ink : {kRedInk, kGreenInk}) {
    for (std::size_t shape = 0; shape < kShapes.size(); ++shape) {
      glyphs.Add(GlyphImage(shape, ink));
    }
  }
  return glyphs;
}

void DrawNumberLabel(TCanvas& canvas, const TImageList& glyphs, int number, int x, int y,
                     int base) {
  const std::string digits = std::to_string(number);
  for (std::size_t j = 0; j < digits.size(); ++j) {
    glyphs.Draw(canvas, x + static_cast<int>(j) * glyphs.Width(), y,
                GlyphIndex(digits[j]) + base);
  }
}

}  // namespace grafwalk
