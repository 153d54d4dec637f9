#include "model/form_zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace grafwalk {
namespace {

// The client area is 729 × 421: 2× takes 1458 × 842, 3× 2187 × 1263.
TEST(ZoomFits, TheScaledClientAreaMustFitTheRoomBothWays) {
  struct Case {
    ScreenRoom Room;
    std::vector<int> Fitting;
  };
  const Case cases[] = {
      {{1458, 842}, {1, 2}},
      {{1457, 842}, {1}},
      {{1458, 841}, {1}},
      {{2187, 1263}, {1, 2, 3}},
      {{2186, 2000}, {1, 2}},
      {{4000, 1262}, {1, 2}},
      {{3840, 2160}, {1, 2, 3}},
      {{1920, 1040}, {1, 2}},
      // The form as built counts as fitting on any screen, however small.
      {{729, 421}, {1}},
      {{640, 400}, {1}},
      {{0, 0}, {1}},
      {{-5, -5}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Room.Width << " x " << c.Room.Height);
    EXPECT_EQ(FittingZoomFactors(c.Room), c.Fitting);
    EXPECT_EQ(LargestFittingZoom(c.Room), c.Fitting.back());
    for (const int factor : kZoomFactors) {
      const bool fits = std::find(c.Fitting.begin(), c.Fitting.end(), factor) != c.Fitting.end();
      EXPECT_EQ(ZoomFits(factor, c.Room), fits) << factor;
    }
  }
}

TEST(ZoomFits, OnlyTheWholeFactorsExist) {
  const ScreenRoom huge{100000, 100000};
  for (const int factor : {0, -1, 4, 10}) {
    EXPECT_FALSE(IsZoomFactor(factor)) << factor;
    EXPECT_FALSE(ZoomFits(factor, huge)) << factor;
  }
  EXPECT_EQ(FittingZoomFactors(huge), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(IsZoomFactor(INT64_MAX));
  EXPECT_FALSE(IsZoomFactor(std::int64_t{1} << 32 | 2));
}

// A stored factor that the screen has no room for falls back to the largest
// that fits; anything that is no factor gives the form as built.
TEST(StoredZoom, TakesTheStoredFactorWhereItFits) {
  const ScreenRoom wide{3000, 1500};
  const ScreenRoom middle{1600, 1000};
  const ScreenRoom small{1024, 700};
  struct Case {
    std::optional<std::int64_t> Stored;
    ScreenRoom Room;
    int Zoom;
  };
  const Case cases[] = {
      {std::nullopt, wide, 1}, {1, wide, 1},        {2, wide, 2},        {3, wide, 3},
      {3, middle, 2},          {3, small, 1},       {2, middle, 2},      {2, small, 1},
      {0, wide, 1},            {4, wide, 1},        {-2, wide, 1},       {INT64_MAX, wide, 1},
      {INT64_MIN, wide, 1},    {std::int64_t{1} << 32 | 3, wide, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored ? *c.Stored : -999);
    EXPECT_EQ(StoredZoom(c.Stored, c.Room), c.Zoom);
  }
}

TEST(ZoomLabel, NamesTheFactor) {
  EXPECT_EQ(ZoomLabel(1), "1×");
  EXPECT_EQ(ZoomLabel(2), "2×");
  EXPECT_EQ(ZoomLabel(3), "3×");
}

TEST(ZoomedBox, ScalesEveryControlAndTheFormAlike) {
  for (const int factor : kZoomFactors) {
    SCOPED_TRACE(factor);
    for (const FormControl& control : FormControls()) {
      const ControlBox box = ZoomedBox(control.Box, factor);
      EXPECT_EQ(box, (ControlBox{control.Box.Left * factor, control.Box.Top * factor,
                                 control.Box.Width * factor, control.Box.Height * factor}))
          << control.Name;
    }
    EXPECT_EQ(ZoomedFontPixels(factor), 11 * factor);
    EXPECT_EQ(ZoomedClientWidth(factor), 729 * factor);
    EXPECT_EQ(ZoomedClientHeight(factor), 421 * factor);
  }
  EXPECT_EQ(ZoomedBox(FindControl("Image1")->Box, 3), (ControlBox{24, 24, 1299, 1011}));
  EXPECT_EQ(ZoomedBox(FindControl("SpeedButton12")->Box, 2), (ControlBox{1366, 38, 44, 44}));
}

// Every pixel of a square maps to the one picture pixel it shows, also left
// of and above the picture, where a drag may end.
TEST(PicturePointAt, DividesRoundingDown) {
  struct Case {
    int X;
    int Y;
    int Factor;
    PicturePoint Pixel;
  };
  const Case cases[] = {
      {0, 0, 1, {0, 0}},         {432, 336, 1, {432, 336}}, {-7, -1, 1, {-7, -1}},
      {0, 0, 2, {0, 0}},         {1, 1, 2, {0, 0}},         {2, 3, 2, {1, 1}},
      {865, 673, 2, {432, 336}}, {866, 674, 2, {433, 337}}, {-1, -2, 2, {-1, -1}},
      {-3, -4, 2, {-2, -2}},     {0, 2, 3, {0, 0}},         {3, 5, 3, {1, 1}},
      {1298, 1010, 3, {432, 336}}, {-1, -3, 3, {-1, -1}},   {-4, -6, 3, {-2, -2}},
      {INT_MIN, INT_MAX, 2, {INT_MIN / 2, INT_MAX / 2}},
      {INT_MIN, INT_MAX, 3, {INT_MIN / 3 - 1, INT_MAX / 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.X << ", " << c.Y << " at " << c.Factor);
    EXPECT_EQ(PicturePointAt(c.X, c.Y, c.Factor), c.Pixel);
  }
  // Each square of the enlarged picture belongs to exactly one pixel.
  for (const int factor : kZoomFactors) {
    for (int x = -3 * factor; x < 3 * factor; ++x) {
      const int pixel = PicturePointAt(x, 0, factor).X;
      EXPECT_LE(pixel * factor, x);
      EXPECT_GT((pixel + 1) * factor, x);
    }
  }
}

// The page lays the form out from this text: every control once, at the
// scaled box the window gives it.
TEST(ZoomedFormJson, GivesTheScaledFormAndEveryControlsBox) {
  const std::string json = ZoomedFormJson(2);
  EXPECT_EQ(json.rfind("{\"width\":1458,\"height\":842,\"font\":", 0), 0u) << json;
  EXPECT_NE(json.find("\"Image1\":[16,16,866,674]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"SpeedButton12\":[1366,38,44,44]"), std::string::npos) << json;
  for (const FormControl& control : FormControls()) {
    const std::string key = "\"" + std::string(control.Name) + "\":[";
    EXPECT_EQ(json.find(key), json.rfind(key)) << control.Name;
    EXPECT_NE(json.find(key), std::string::npos) << control.Name;
  }
  EXPECT_EQ(json.substr(json.size() - 3), "]}}");
}

}  // namespace
}  // namespace grafwalk
