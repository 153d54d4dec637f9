/*
 * Feeds pictures one after another to PictureDeltas and checks what it keeps: a box and palette
 * indices for each accepted picture, and one palette shared by them all. An accepted picture
 * becomes the one that the next is compared with, so the order of the Add calls matters. Add
 * returns something true when it refuses a picture, and the tests check that a refusal leaves the
 * stored deltas as they were.
 */
#include "cli/picture_deltas.h"

#include <gtest/gtest.h>

#include "support/test_graphs.h"

namespace grafwalk::cli {
namespace {

using test::Framed;

TEST(PictureDeltas, FirstPictureWholeThenOnlyTheChangedBox) {
  PictureDeltas deltas;
  TBitmap picture = Framed(12, 8);
  ASSERT_FALSE(deltas.Add(picture));
  picture.SetPixel(3, 2, clLime);
  picture.SetPixel(9, 5, clBlue);
  ASSERT_FALSE(deltas.Add(picture));

  ASSERT_EQ(deltas.Deltas().size(), 2u);
  const PictureDelta& first = deltas.Deltas()[0];
  EXPECT_EQ(first.Left, 0);
  EXPECT_EQ(first.Top, 0);
  EXPECT_EQ(first.Width, 12);
  EXPECT_EQ(first.Height, 8);
  const PictureDelta& second = deltas.Deltas()[1];
  EXPECT_EQ(second.Left, 3);
  EXPECT_EQ(second.Top, 2);
  // Columns 3 to 9 and rows 2 to 5, both ends included, make 7 by 4, or 28 indices. They run row
  // by row: the first is (3, 2), the last (9, 5), and index 1 is the untouched white pixel (4, 2).
  EXPECT_EQ(second.Width, 7);
  EXPECT_EQ(second.Height, 4);
  ASSERT_EQ(second.Indices.size(), 28u);
  const std::vector<TColor>& palette = deltas.Palette();
  EXPECT_EQ(palette[second.Indices.front()], clLime);
  EXPECT_EQ(palette[second.Indices.back()], clBlue);
  EXPECT_EQ(palette[second.Indices[1]], clWhite);
}

// The model's redraw box holds the change and much that stayed the same; the
// delta is still the tight box of the changed pixels, and the same whatever
// redraw box holds them.
TEST(PictureDeltas, TheChangedBoxIsTightInsideTheRedrawBox) {
  struct Case {
    const char* Name;
    // Given as left, top, right and bottom with the last two exclusive: {3, 2, 10, 6} covers just
    // columns 3 to 9 and rows 2 to 5.
    PictureBox Redrawn;
  };
  const Case cases[] = {
      {"the whole picture", {0, 0, 12, 8}},
      {"a box around the change", {2, 1, 11, 7}},
      {"the change itself", {3, 2, 10, 6}},
      {"reaching past the picture", {-5, -5, 40, 40}},
  };
  for (const Case& c : cases) {
    PictureDeltas deltas;
    TBitmap picture = Framed(12, 8);
    ASSERT_FALSE(deltas.Add(picture));
    picture.SetPixel(3, 2, clLime);
    picture.SetPixel(9, 5, clBlue);
    ASSERT_FALSE(deltas.Add(picture, c.Redrawn)) << c.Name;
    const PictureDelta& box = deltas.Deltas().back();
    EXPECT_EQ((std::vector<int>{box.Left, box.Top, box.Width, box.Height}),
              (std::vector<int>{3, 2, 7, 4}))
        << c.Name;
    // What is kept as the picture before the next one is the new picture.
    picture.SetPixel(3, 2, clWhite);
    // Here (3, 2) goes back to white. Against the first picture it would not differ at all, so the
    // one-pixel box shows that the second picture was the one compared with.
    ASSERT_FALSE(deltas.Add(picture, {0, 0, 4, 3})) << c.Name;
    const PictureDelta& back = deltas.Deltas().back();
    EXPECT_EQ((std::vector<int>{back.Left, back.Top, back.Width, back.Height}),
              (std::vector<int>{3, 2, 1, 1}))
        << c.Name;
  }
  PictureDeltas deltas;
  ASSERT_FALSE(deltas.Add(Framed(5, 4)));
  ASSERT_FALSE(deltas.Add(Framed(5, 4), {}));
  EXPECT_EQ(deltas.Deltas().back().Width, 1) << "nothing redrawn: the top-left pixel";
}

TEST(PictureDeltas, PaletteHoldsEachColourOnceInOrderOfFirstUse) {
  PictureDeltas deltas;
  TBitmap picture = Framed(6, 6);
  ASSERT_FALSE(deltas.Add(picture));
  EXPECT_EQ(deltas.Palette(), (std::vector<TColor>{clBlack, clWhite}));
  picture.SetPixel(2, 2, clFuchsia);
  // Black is already entry 0, so this pixel adds nothing; only fuchsia is new.
  picture.SetPixel(3, 3, clBlack);
  ASSERT_FALSE(deltas.Add(picture));
  EXPECT_EQ(deltas.Palette(), (std::vector<TColor>{clBlack, clWhite, clFuchsia}));
}

TEST(PictureDeltas, UnchangedPictureKeepsOnePixel) {
  PictureDeltas deltas;
  const TBitmap picture = Framed(5, 4);
  ASSERT_FALSE(deltas.Add(picture));
  ASSERT_FALSE(deltas.Add(picture));
  const PictureDelta& same = deltas.Deltas()[1];
  EXPECT_EQ(same.Left, 0);
  EXPECT_EQ(same.Top, 0);
  EXPECT_EQ(same.Width, 1);
  EXPECT_EQ(same.Height, 1);
  EXPECT_EQ(deltas.Palette()[same.Indices.at(0)], clBlack);
}

TEST(PictureDeltas, RefusesTheColourPastTheLimitAndKeepsWhatItHad) {
  PictureDeltas deltas;
  TBitmap picture(16, 16);
  // Fills the palette exactly: 256 pixels with the values 0 to 255, one each.
  for (int i = 0; i < 256; ++i) {
    picture.SetPixel(i % 16, i / 16, static_cast<TColor>(i));
  }
  ASSERT_FALSE(deltas.Add(picture));
  EXPECT_EQ(deltas.Palette().size(), 256u);
  TBitmap more = picture;
  more.SetPixel(0, 0, 0x123456);
  EXPECT_TRUE(deltas.Add(more));
  EXPECT_EQ(deltas.Palette().size(), 256u);
  EXPECT_EQ(deltas.Deltas().size(), 1u);
  // The limit is the palette's, not the picture's: a known colour still goes.
  more.SetPixel(0, 0, 77);
  EXPECT_FALSE(deltas.Add(more));
}

TEST(PictureDeltas, RefusesAPictureOfAnotherSize) {
  PictureDeltas deltas;
  ASSERT_FALSE(deltas.Add(Framed(5, 4)));
  // Both sizes have 20 pixels, so width and height have to be compared, not the pixel count.
  EXPECT_TRUE(deltas.Add(Framed(4, 5)));
  EXPECT_TRUE(deltas.Add(TBitmap()));
  EXPECT_EQ(deltas.Deltas().size(), 1u);
}

}  // namespace
}  // namespace grafwalk::cli
