#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "picture/graf_refresh.h"
#include "platform/bitmap.h"

namespace grafwalk::cli {

// The part of one picture that differs from the picture before it: a box and
// its pixels as palette indices, row after row.
struct PictureDelta {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Indices;
};

// A run's pictures kept small: one palette of exactly the colours they use and,
// for each picture, only the box that changed since the one before (the whole
// first picture). An unchanged picture keeps its top-left pixel as a 1 x 1 box,
// so that there is still one delta per picture.
class PictureDeltas {
 public:
  static constexpr std::size_t kMaxColours = 256;

  // Fails, and keeps nothing of the picture, when its size differs from the
  // first picture's or it would bring the palette past kMaxColours.
  [[nodiscard]] std::optional<std::string> Add(const TBitmap& picture);
  // The same for a picture that differs from the one before only inside
  // redrawn, the box the model drew again (GrafModel::LastChange). The delta
  // is still the tight box of the pixels that changed, which is smaller: the
  // model draws again everything under the box of each arc and vertex that
  // looks different, mostly the same pixels as before, while a replay keeps
  // only what a viewer must paint. The redrawn box only spares comparing
  // the rest of the picture.
  [[nodiscard]] std::optional<std::string> Add(const TBitmap& picture, PictureBox redrawn);

  int Width() const { return Previous.Width(); }
  int Height() const { return Previous.Height(); }
  const std::vector<TColor>& Palette() const { return Colours; }
  const std::vector<PictureDelta>& Deltas() const { return Boxes; }

 private:
  TBitmap Previous;
  std::vector<TColor> Colours;
  std::unordered_map<TColor, std::uint8_t> IndexOf;
  std::vector<PictureDelta> Boxes;
};

}  // namespace grafwalk::cli
