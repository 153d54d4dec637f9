// The form's zoom: its factors, which fit a screen, the scaled boxes and the mouse's way back.
#pragma once

// Owns the zoom of the whole form: the factors there are, which fit the room a
// screen leaves, how each control's box and the form's font grow with a
// factor, and how a point on the enlarged picture maps back to the picture's
// own pixel. Every front end scales by these, so the window and the page agree.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/form_table.h"

namespace grafwalk {

// Whole factors only: each pixel of the picture becomes a square of
// factor × factor pixels, so the digits stay as sharp as they are drawn.
inline constexpr std::array<int, 3> kZoomFactors = {1, 2, 3};
inline constexpr int kDefaultZoom = 1;

// The room a screen leaves for the form's client area: the screen's free area
// less the window's frame, which only the front end knows.
struct ScreenRoom {
  int Width = 0;
  int Height = 0;
};

bool IsZoomFactor(std::int64_t factor);

// Whether the form's client area, scaled by factor, fits the room. The
// unscaled form always counts as fitting: it is the form as built, and there
// is nothing smaller to fall back to.
bool ZoomFits(int factor, ScreenRoom room);

// The factors that fit, smallest first; never empty.
std::vector<int> FittingZoomFactors(ScreenRoom room);
int LargestFittingZoom(ScreenRoom room);

// The factor a stored setting gives at start: nothing stored, or no factor,
// gives the default; a factor the room has no space for gives the largest that
// fits.
int StoredZoom(std::optional<std::int64_t> stored, ScreenRoom room);

// "1×", "2×", "3×".
std::string ZoomLabel(int factor);

ControlBox ZoomedBox(const ControlBox& box, int factor);
int ZoomedFontPixels(int factor);
int ZoomedClientWidth(int factor);
int ZoomedClientHeight(int factor);

// The form at factor, for a front end that lays it out from text:
// {"width":1458,"height":842,"font":22,"controls":{"Image1":[left,top,width,height],...}}.
std::string ZoomedFormJson(int factor);

// The picture's own pixel under a point of the enlarged picture. Division
// rounds down, also left of and above the picture, where a drag may end, so
// that every pixel of a square maps to the one pixel it shows.
struct PicturePoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};
PicturePoint PicturePointAt(int x, int y, int factor);

// What a menu shows of the zoom: the factor in use and the room it may use.
struct ZoomState {
  int Factor = kDefaultZoom;
  ScreenRoom Room;
};

}  // namespace grafwalk
