// The strip of digit glyphs, and which glyph draws which digit of a label.
#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image_list.h"

namespace grafwalk {

inline constexpr int kGlyphWidth = 6;
inline constexpr int kGlyphHeight = 8;
inline constexpr int kRedGlyphs = 0;     // arc numbers
inline constexpr int kGreenGlyphs = 12;  // vertex numbers
inline constexpr TColor kGreenInk = clGreen;
inline constexpr TColor kRedInk = clRed;

// Position of ch in "1234567890:.", or 12 for any other character.
std::uint8_t GlyphIndex(char ch);

// The 24 number glyphs: "1234567890:." in red, then the same in green.
TImageList MakeNumberGlyphs();

// Draws the decimal digits of number (0 for a loop's length) with top-left
// (x, y), from the set that starts at base.
void DrawNumberLabel(TCanvas& canvas, const TImageList& glyphs, int number, int x, int y,
                     int base);

}  // namespace grafwalk
