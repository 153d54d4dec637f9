/*
 * Checks the GIF writer by reading its files back: a series of pictures goes through
 * PictureDeltas, WriteGif saves the result in a temporary folder, and a test reader decodes it
 * again. Four of the tests share one series of six pictures, and the boxes, colours and delays
 * they expect are written out as constants, so a change to the series has to be carried into them.
 * The last test covers paths that cannot be written.
 */
#include "cli/gif_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/canvas.h"
#include "support/test_graphs.h"
#include "support/gif_reader.h"
#include "support/temp_dir.h"

namespace grafwalk::cli {
namespace {

using test::Framed;

// A short run of pictures: a change in one corner, nothing at all, changes
// far apart, a colour not seen before, and the whole picture at once.
std::vector<TBitmap> Pictures() {
  std::vector<TBitmap> pictures{Framed(23, 17)};
  TBitmap next = pictures.back();
  next.SetPixel(1, 1, clRed);
  pictures.push_back(next);
  pictures.push_back(next);
  // These two pixels span x 2 to 21 and y 3 to 15, so their common box is 20 by 13, starting at
  // (2, 3).
  next.SetPixel(21, 15, clBlue);
  next.SetPixel(2, 3, clBlue);
  pictures.push_back(next);
  TCanvas canvas(next);
  canvas.Brush.Color = clLime;
  // Right and bottom are exclusive: 14 - 5 and 13 - 4 give the 9 by 9 box expected below.
  canvas.Ellipse(5, 4, 14, 13);
  pictures.push_back(next);
  next.Fill(clGreen);
  pictures.push_back(next);
  return pictures;
}

class GifFileTest : public ::testing::Test {
 protected:
  // Both calls report failure through what they return, hence the inverted checks. They are EXPECT
  // and not ASSERT because gtest's fatal checks need a function returning void.
  test::ReadGif WriteAndRead(const std::vector<TBitmap>& pictures, int delay) {
    PictureDeltas deltas;
    for (const TBitmap& picture : pictures) {
      EXPECT_FALSE(deltas.Add(picture));
    }
    const std::string path = (Dir / "run.gif").string();
    EXPECT_EQ(WriteGif(deltas, delay, path), std::nullopt);
    return test::ReadGifFile(path);
  }

  test::TempDir Dir;
};

TEST_F(GifFileTest, EveryFrameDecodesToItsPicture) {
  const std::vector<TBitmap> pictures = Pictures();
  const test::ReadGif gif = WriteAndRead(pictures, 300);
  ASSERT_TRUE(gif.Ok) << gif.Error;
  EXPECT_EQ(gif.Version, "GIF89a");
  ASSERT_EQ(gif.Frames.size(), pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    ASSERT_EQ(gif.Frames[i].Width(), 23);
    ASSERT_EQ(gif.Frames[i].Height(), 17);
    for (int y = 0; y < 17; ++y) {
      for (int x = 0; x < 23; ++x) {
        ASSERT_EQ(gif.Frames[i].Pixel(x, y), pictures[i].Pixel(x, y))
            << "frame " << i << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(GifFileTest, FramesAfterTheFirstHoldOnlyTheChangedBox) {
  const test::ReadGif gif = WriteAndRead(Pictures(), 300);
  ASSERT_TRUE(gif.Ok) << gif.Error;
  const std::vector<test::GifFrameBox> boxes = {
      {0, 0, 23, 17}, {1, 1, 1, 1}, {0, 0, 1, 1}, {2, 3, 20, 13}, {5, 4, 9, 9}, {0, 0, 23, 17}};
  EXPECT_EQ(gif.Boxes, boxes);
  // Partial frames are drawn over what the earlier ones left, so nothing may be cleared in
  // between.
  for (int disposal : gif.Disposals) {
    EXPECT_EQ(disposal, DISPOSE_DO_NOT);
  }
}

TEST_F(GifFileTest, PaletteHoldsExactlyThePicturesColours) {
  const test::ReadGif gif = WriteAndRead(Pictures(), 300);
  ASSERT_TRUE(gif.Ok) << gif.Error;
  // Six colours round up to a table of 8. Comparing as sets drops repeats, so the two spare
  // entries must repeat a colour already in use.
  const std::set<TColor> used = {clBlack, clWhite, clRed, clBlue, clLime, clGreen};
  EXPECT_EQ(std::set<TColor>(gif.Palette.begin(), gif.Palette.end()), used);
  EXPECT_EQ(gif.Palette.size(), 8u);  // a GIF colour table comes in powers of two
}

TEST_F(GifFileTest, DelaysLastFrameHeldAndLoopsForever) {
  struct Case {
    int Milliseconds;
    int Hundredths;
  };
  // Rounds to the nearest hundredth with halves going up (304 gives 30, 305 gives 31), then keeps
  // the result between 2 and 65535, the most a GIF's 16-bit delay field holds: 14 rounds to 1 and
  // is raised to 2.
  const Case cases[] = {{300, 30}, {304, 30}, {305, 31}, {1000, 100}, {25, 3},
                        {20, 2},   {14, 2},   {0, 2},    {-40, 2},    {2000000, 65535}};
  for (const Case& c : cases) {
    EXPECT_EQ(GifDelay(c.Milliseconds), c.Hundredths) << c.Milliseconds;
  }
  const test::ReadGif gif = WriteAndRead(Pictures(), 104);
  ASSERT_TRUE(gif.Ok) << gif.Error;
  EXPECT_TRUE(gif.LoopsForever);
  EXPECT_EQ(gif.Delays, (std::vector<int>{10, 10, 10, 10, 10, 300}));
}

TEST_F(GifFileTest, AFileThatCannotBeWrittenIsReported) {
  PictureDeltas deltas;
  ASSERT_FALSE(deltas.Add(Framed(4, 4)));
  const std::string path = (Dir / "missing" / "run.gif").string();
  const std::optional<std::string> failure = WriteGif(deltas, 300, path);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find(path), std::string::npos) << *failure;
  EXPECT_FALSE(std::filesystem::exists(path));
  // A folder of that name is left as it was.
  std::filesystem::create_directory(Dir / "taken");
  EXPECT_TRUE(WriteGif(deltas, 300, (Dir / "taken").string()));
  EXPECT_TRUE(std::filesystem::is_directory(Dir / "taken"));
}

}  // namespace
}  // namespace grafwalk::cli
