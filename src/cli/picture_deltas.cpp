/*
 * Reduces a series of equally sized pictures to changed boxes over one shared palette. Add finds
 * the box by comparing with Previous, turns its pixels into palette indices, and only then commits
 * palette, delta and Previous together. IndexOf is the exception: it grows during the loop and is
 * rolled back on failure.
 */
#include "cli/picture_deltas.h"

#include <algorithm>

namespace grafwalk::cli {

namespace {

using Box = PictureBox;

// A box wholly outside the picture comes out with its edges crossed, for which ChangedBox's loops
// do not run.
Box Clipped(Box box, const TBitmap& picture) {
  return {std::max(box.Left, 0), std::max(box.Top, 0), std::min(box.Right, picture.Width()),
          std::min(box.Bottom, picture.Height())};
}

// The tight box of the pixels inside within that differ.
Box ChangedBox(const TBitmap& before, const TBitmap& after, Box within) {
  // Starts inside out, so that the first differing pixel sets every edge. Right becomes at least 1
  // then, which is why 0 below means that nothing changed.
  Box box{after.Width(), after.Height(), 0, 0};
  for (int y = within.Top; y < within.Bottom; ++y) {
    const std::uint32_t* a = before.Row(y);
    const std::uint32_t* b = after.Row(y);
    int first = -1;
    int last = -1;
    for (int x = within.Left; x < within.Right; ++x) {
      if (a[x] != b[x]) {
        if (first < 0) {
          first = x;
        }
        last = x;
      }
    }
    if (first >= 0) {
      box.Left = std::min(box.Left, first);
      box.Right = std::max(box.Right, last + 1);
      box.Top = std::min(box.Top, y);
      box.Bottom = y + 1;
    }
  }
  if (box.Right == 0) {
    return {0, 0, 1, 1};
  }
  return box;
}

}  // namespace

std::optional<std::string> PictureDeltas::Add(const TBitmap& picture) {
  return Add(picture, {0, 0, picture.Width(), picture.Height()});
}

std::optional<std::string> PictureDeltas::Add(const TBitmap& picture, PictureBox redrawn) {
  if (picture.Width() <= 0 || picture.Height() <= 0) {
    return "a picture without pixels";
  }
  // Only a successful Add fills Boxes, so after a refused first picture the next one is again
  // taken whole.
  const bool first = Boxes.empty();
  if (!first && (picture.Width() != Width() || picture.Height() != Height())) {
    return "the pictures differ in size";
  }
  const Box compared = first ? Box{0, 0, picture.Width(), picture.Height()}
                             : Clipped(redrawn, picture);
  const Box box = first ? compared : ChangedBox(Previous, picture, compared);

  std::vector<TColor> newColours;
  PictureDelta delta{box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top, {}};
  delta.Indices.reserve(static_cast<std::size_t>(delta.Width) *
                        static_cast<std::size_t>(delta.Height));
  // Neighbouring pixels mostly share a colour: the last lookup is kept.
  TColor lastColour = 0;
  std::uint8_t lastIndex = 0;
  bool haveLast = false;
  for (int y = box.Top; y < box.Bottom; ++y) {
    for (int x = box.Left; x < box.Right; ++x) {
      const TColor colour = picture.Pixel(x, y);
      if (haveLast && colour == lastColour) {
        delta.Indices.push_back(lastIndex);
        continue;
      }
      auto known = IndexOf.find(colour);
      if (known == IndexOf.end()) {
        // New colours count before they join the palette. With 255 kept and one new, a further one
        // is refused, and the new one leaves IndexOf again; left there, it would give later
        // pictures an index with no palette entry.
        if (Colours.size() + newColours.size() >= kMaxColours) {
          for (TColor added : newColours) {
            IndexOf.erase(added);
          }
          return "more than 256 colours";
        }
        newColours.push_back(colour);
        // The index is the place the colour will have once appended: with 10 kept, the first new
        // one gets 10 + 1 - 1 = 10. The limit keeps the highest at 255, which fits the byte.
        known = IndexOf.emplace(colour, static_cast<std::uint8_t>(Colours.size() +
                                                                  newColours.size() - 1))
                    .first;
      }
      delta.Indices.push_back(known->second);
      lastColour = colour;
      lastIndex = known->second;
      haveLast = true;
    }
  }
  Colours.insert(Colours.end(), newColours.begin(), newColours.end());
  Boxes.push_back(std::move(delta));
  if (first) {
    Previous = picture;
  } else {
    // Copying the box is enough, since the rest already matches. This relies on redrawn covering
    // every change: one outside it would be missed and Previous would fall behind.
    for (int y = box.Top; y < box.Bottom; ++y) {
      std::copy(picture.Row(y) + box.Left, picture.Row(y) + box.Right, Previous.Row(y) + box.Left);
    }
  }
  return std::nullopt;
}

}  // namespace grafwalk::cli
