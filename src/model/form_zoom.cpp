/*
 * Scales the form by whole factors and maps points on the enlarged picture back to unscaled
 * pixels. Sizes are products of the factor with kForm1 and the control table's boxes; the way back
 * is a division that rounds down. Nothing is kept between calls, so the caller passes the factor,
 * and the room where fit matters, each time.
 */
#include "model/form_zoom.h"

#include <algorithm>
#include <cassert>

#include "model/json_text.h"
#include "platform/int_conv.h"

namespace grafwalk {

namespace {

// C++ division cuts towards zero, which would map points on both sides of the edge to pixel 0.
// With divisor 3, -1 gives quotient 0 and a remainder, so the result is -1; -3 leaves no remainder
// and stays at -1. The divisor must be positive.
int FloorDivide(int value, int divisor) {
  const int quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

bool IsZoomFactor(std::int64_t factor) {
  return std::find(kZoomFactors.begin(), kZoomFactors.end(), factor) != kZoomFactors.end();
}

bool ZoomFits(int factor, ScreenRoom room) {
  if (!IsZoomFactor(factor)) {
    return false;
  }
  // Answered before the room is measured: even a 0 by 0 room leaves FittingZoomFactors one entry,
  // which the back() in LargestFittingZoom relies on.
  if (factor == kZoomFactors.front()) {
    return true;
  }
  return ZoomedClientWidth(factor) <= room.Width && ZoomedClientHeight(factor) <= room.Height;
}

std::vector<int> FittingZoomFactors(ScreenRoom room) {
  std::vector<int> factors;
  for (const int factor : kZoomFactors) {
    if (ZoomFits(factor, room)) {
      factors.push_back(factor);
    }
  }
  return factors;
}

int LargestFittingZoom(ScreenRoom room) { return FittingZoomFactors(room).back(); }

int StoredZoom(std::optional<std::int64_t> stored, ScreenRoom room) {
  // Checked in 64 bits, before the cast below: 4294967297 would narrow to 1 and pass for a factor.
  if (!stored || !IsZoomFactor(*stored)) {
    return kDefaultZoom;
  }
  const int factor = static_cast<int>(*stored);
  return ZoomFits(factor, room) ? factor : LargestFittingZoom(room);
}

std::string ZoomLabel(int factor) { return IntToStr(factor) + "×"; }

ControlBox ZoomedBox(const ControlBox& box, int factor) {
  assert(IsZoomFactor(factor));
  return {box.Left * factor, box.Top * factor, box.Width * factor, box.Height * factor};
}

int ZoomedFontPixels(int factor) { return kForm1.FontPixels * factor; }
int ZoomedClientWidth(int factor) { return kForm1.ClientWidth * factor; }
int ZoomedClientHeight(int factor) { return kForm1.ClientHeight * factor; }

PicturePoint PicturePointAt(int x, int y, int factor) {
  assert(IsZoomFactor(factor));
  return {FloorDivide(x, factor), FloorDivide(y, factor)};
}

std::string ZoomedFormJson(int factor) {
  std::string json;
  json += '{';
  AppendJsonField(json, "width", ZoomedClientWidth(factor));
  json += ',';
  AppendJsonField(json, "height", ZoomedClientHeight(factor));
  json += ',';
  AppendJsonField(json, "font", ZoomedFontPixels(factor));
  json += ",\"controls\":{";
  bool first = true;
  for (const FormControl& control : FormControls()) {
    const ControlBox box = ZoomedBox(control.Box, factor);
    json += first ? "" : ",";
    first = false;
    AppendJsonString(json, control.Name);
    json += ":[" + std::to_string(box.Left) + "," + std::to_string(box.Top) + "," +
            std::to_string(box.Width) + "," + std::to_string(box.Height) + "]";
  }
  json += "}}";
  return json;
}

}  // namespace grafwalk
