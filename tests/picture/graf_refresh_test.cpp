/*
 * Checks the drawn picture pixel by pixel, and the looks from which it is drawn. A GraphStore and
 * a SearchState go in; LooksOf works out colours, places and label numbers, and DrawGraf paints
 * them, arcs before vertices. KeptLooks does the same work step by step and returns the box that
 * changed, so the last tests compare it with a picture worked out afresh. In expected rows '.' is
 * white, '#' black, 'b' blue, 'o' red and 'g' the green of vertex labels.
 */
#include "picture/graf_refresh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "picture/glyph_strip.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::Picture;
using test::Rows;

// Across arc 1-2 of the square (y = 100) and across arc 2-3 (x = 200), halfway
// along each: 9 x 7 and 9 x 9 pixels.
std::string AcrossArc12(const TBitmap& picture) { return Picture(picture, 126, 97, 135, 104); }
std::string AcrossArc23(const TBitmap& picture) { return Picture(picture, 196, 126, 205, 135); }

// The fourth row is y = 100, the arc's own line: 97 + 3.
const std::string kThinBlack12 = Rows({
    ".........",
    ".........",
    ".........",
    "#########",
    ".........",
    ".........",
    ".........",
});
// Rows three to five are y = 99 to 101, so a thick line reaches one pixel to either side of the
// arc.
const std::string kThickBlue12 = Rows({
    ".........",
    ".........",
    "bbbbbbbbb",
    "bbbbbbbbb",
    "bbbbbbbbb",
    ".........",
    ".........",
});
// Column 4 is x = 200, counted from the left edge 196.
const std::string kThinRed23 = Rows({
    "....o....", "....o....", "....o....", "....o....", "....o....",
    "....o....", "....o....", "....o....", "....o....",
});
// Columns 3 to 5 are x = 199 to 201, the same three pixels as for the level arc.
const std::string kThickBlue23 = Rows({
    "...bbb...", "...bbb...", "...bbb...", "...bbb...", "...bbb...",
    "...bbb...", "...bbb...", "...bbb...", "...bbb...",
});

// Holds one graph, one search state and the glyphs. GoogleTest builds a new fixture for each test,
// so a test begins with empty slots and sets just what it needs.
class PictureTest : public ::testing::Test {
 protected:
  // Uses the default size and labels, which show arc slot numbers. Nothing is kept between calls,
  // so a test may change Store or State and draw again.
  TBitmap Draw() const { return DrawGraf(Store, State, Glyphs); }

  // Compares all 48 pixels of a glyph, background included, so a line showing through a label
  // fails. Images 0 to 11 are red, for arcs, and 12 to 23 green, for vertices. A failed ASSERT
  // leaves this helper, and the test goes on.
  void ExpectGlyphAt(const TBitmap& picture, int image, int x, int y) const {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 6; ++col) {
        ASSERT_EQ(picture.Pixel(x + col, y + row), Glyphs.Image(image).Pixel(col, row))
            << "image " << image << " at (" << x << ", " << y << "), pixel " << col << "," << row;
      }
    }
  }

  // The fill of vertex n's circle: the pixel at its centre.
  TColor Fill(const TBitmap& picture, int n) const {
    return picture.Pixel(Store.Top[n].X, Store.Top[n].Y);
  }

  GraphStore Store;
  SearchState State;
  TImageList Glyphs = MakeNumberGlyphs();
};

TEST_F(PictureTest, EmptyPictureIsWhiteInABlackFrame) {
  const TBitmap picture = Draw();
  ASSERT_EQ(picture.Width(), 433);
  ASSERT_EQ(picture.Height(), 337);
  for (int y = 0; y < 337; ++y) {
    for (int x = 0; x < 433; ++x) {
      // The frame takes the outermost pixels of the 433 by 337 picture, so its last column is 432
      // and its last row 336.
      const bool frame = x == 0 || y == 0 || x == 432 || y == 336;
      ASSERT_EQ(picture.Pixel(x, y), frame ? clBlack : clWhite) << x << "," << y;
    }
  }
}

// The same arc is drawn in both directions, because an odd distance has no middle pixel and the
// rounding then depends on which end comes first.
TEST_F(PictureTest, ArcLabelSitsAtTheMidpointOnTopASide) {
  Store.Top[1] = {100, 50};
  Store.Top[2] = {201, 150};
  Store.Arc[12] = {1, 2};
  TBitmap picture = Draw();
  // From 100 to 201 half the distance is 50, which gives x = 150; the label begins two pixels to
  // the left and above, at (148, 98).
  ExpectGlyphAt(picture, 0, 148, 98);
  ExpectGlyphAt(picture, 1, 154, 98);

  // Counted from 201, half of -101 is -50, so the middle is 151 and the label moves one pixel
  // right, to 149. The vertical distance of 100 is even and y stays 98.
  Store.Arc[12] = {2, 1};
  picture = Draw();
  ExpectGlyphAt(picture, 0, 149, 98);
  ExpectGlyphAt(picture, 1, 155, 98);
}

TEST_F(PictureTest, VertexCircleAndLabel) {
  // The circle reaches from x - 8 to x + 7 and likewise in y, so it is 16 pixels wide; the label
  // starts ten pixels right of the centre and three above it.
  Store.Top[7] = {50, 60};
  TBitmap picture = Draw();
  // The circle covers 42..57 by 52..67; the label starts at (60, 57).
  EXPECT_EQ(Picture(picture, 41, 51, 67, 69), Rows({
                                                  "..........................",
                                                  "......######..............",
                                                  "....##bbbbbb##............",
                                                  "...#bbbbbbbbbb#...........",
                                                  "..#bbbbbbbbbbbb#..........",
                                                  "..#bbbbbbbbbbbb#..........",
                                                  ".#bbbbbbbbbbbbbb#.........",
                                                  ".#bbbbbbbbbbbbbb#...gggg..",
                                                  ".#bbbbbbbbbbbbbb#......g..",
                                                  ".#bbbbbbbbbbbbbb#.....g...",
                                                  ".#bbbbbbbbbbbbbb#....ggg..",
                                                  ".#bbbbbbbbbbbbbb#.....g...",
                                                  "..#bbbbbbbbbbbb#......g...",
                                                  "..#bbbbbbbbbbbb#..........",
                                                  "...#bbbbbbbbbb#...........",
                                                  "....##bbbbbb##............",
                                                  "......######..............",
                                                  "..........................",
                                              }));

  // Slot 7 is emptied because slot 15 takes the same point, and two labels would otherwise lie on
  // each other.
  Store.Top[7] = {};
  Store.Top[15] = {50, 60};
  picture = Draw();
  // The digits 1 and 5 have indexes 0 and 4, so in the green set they are images 12 and 16, six
  // pixels apart.
  ExpectGlyphAt(picture, 12, 60, 57);
  ExpectGlyphAt(picture, 16, 66, 57);
}

TEST_F(PictureTest, EmptySlotsAreNotDrawn) {
  // A vertex slot counts as empty when its X is 0, whatever Y holds.
  Store.Top[1] = {0, 150};
  // An arc slot counts as empty when its first end is 0, even though the second names a vertex
  // that is drawn.
  Store.Arc[1] = {0, 7};
  Store.Top[7] = {300, 300};
  Store.Top[8] = {100, 300};
  Store.Arc[2] = {7, 30};   // an end that names no slot
  Store.Arc[3] = {-1, 8};
  // The selection names the empty slot 1, so it must not bring anything into the picture.
  Store.Selected = 1;
  // The comparison graph holds just vertices 7 and 8, with nothing in the other slots and no
  // selection; equal pictures then show that the extra entries above left no trace.
  GraphStore only;
  only.Top[7] = Store.Top[7];
  only.Top[8] = Store.Top[8];
  only.Selected = 0;
  const TBitmap drawn = Draw();
  const TBitmap expected = DrawGraf(only, State, Glyphs);
  EXPECT_TRUE(drawn == expected);
}

// An arc whose ends both name slots is drawn even if one of those slots is empty; the slot's
// stored point still serves as the end.
TEST_F(PictureTest, ArcToAnEmptyVertexSlotIsDrawnToItsPoint) {
  Store.Top[1] = {100, 100};
  Store.Top[2] = {0, 100};  // empty, but the arc still goes to (0, 100)
  Store.Arc[1] = {1, 2};
  const TBitmap picture = Draw();
  // Starts after the frame column, which is black anyway, and stops before 92, where the circle of
  // vertex 1 begins.
  for (int x = 1; x < 92; ++x) {
    if (x < 46 || x > 55) {  // the label lies at (48, 98)
      EXPECT_EQ(picture.Pixel(x, 100), clBlack) << x;
    }
  }
  // Half of -100 is -50, so the middle is x = 50 and the label stands at 48, two pixels to the
  // left.
  ExpectGlyphAt(picture, 0, 48, 98);
}

// A loop's middle is its vertex's own centre, so this also fixes the drawing order: painted after
// the circle, the label would show inside it.
TEST_F(PictureTest, LoopArcLabelLiesUnderItsVertex) {
  Store.Top[3] = {200, 200};
  Store.Arc[5] = {3, 3};
  // The label box (198..203, 198..205) is inside the circle, which covers it.
  EXPECT_EQ(Picture(Draw(), 191, 191, 209, 209), Rows({
                                                     "..................",
                                                     "......######......",
                                                     "....##bbbbbb##....",
                                                     "...#bbbbbbbbbb#...",
                                                     "..#bbbbbbbbbbbb#..",
                                                     "..#bbbbbbbbbbbb#..",
                                                     ".#bbbbbbbbbbbbbb#.",
                                                     ".#bbbbbbbbbbbbbb#.",
                                                     ".#bbbbbbbbbbbbbb#.",
                                                     ".#bbbbbbbbbbbbbb#.",
                                                     ".#bbbbbbbbbbbbbb#.",
                                                     ".#bbbbbbbbbbbbbb#.",
                                                     "..#bbbbbbbbbbbb#..",
                                                     "..#bbbbbbbbbbbb#..",
                                                     "...#bbbbbbbbbb#...",
                                                     "....##bbbbbb##....",
                                                     "......######......",
                                                     "..................",
                                                 }));
}

// Goes through the colours from weak to strong by changing one thing at a time and drawing again.
// Blue is the plain fill of a vertex, red the selection, lime a visited vertex and fuchsia the
// run's two ends. An arc of the tree is thick and blue, which also wins over the selection.
TEST_F(PictureTest, ColourPrecedenceDuringAndAfterARun) {
  Store = test::Square({{1, 2}, {2, 3}, {3, 4}});
  Store.Selected = 2;
  TBitmap picture = Draw();
  EXPECT_EQ(Fill(picture, 2), clRed);
  EXPECT_EQ(Fill(picture, 1), clBlue);
  // A negative selection names an arc slot: -2 is the second arc given to Square, 2-3. A positive
  // one, as above, names a vertex.
  Store.Selected = -2;
  picture = Draw();
  EXPECT_EQ(AcrossArc23(picture), kThinRed23) << "selected arc 2";
  EXPECT_EQ(AcrossArc12(picture), kThinBlack12);

  // Vertex 3 is selected here and becomes the run's end and visited below, so one pixel decides
  // between three claims.
  Store.Selected = 3;
  test::BeginRun(State, TRunState::rsDepthPath, 1, 3);
  // Builds the tree 1, 2, 3 by hand below the start node, which makes 1-2 and 2-3 tree arcs and
  // leaves 3-4 outside.
  MakeChild(*State.Current, 2, 100);
  MakeChild(*State.Current->Child[2], 3, 100);
  // The two ends are marked visited as well; without that, vertex 2 alone would turn lime and
  // fuchsia would have nothing to win over.
  State.Visited[1] = State.Visited[2] = State.Visited[3] = true;
  Store.Arc[6] = {1, 0};  // matches the start node against Root
  picture = Draw();
  EXPECT_EQ(Fill(picture, 1), clFuchsia) << "start beats visited";
  EXPECT_EQ(Fill(picture, 3), clFuchsia) << "end beats selected and visited";
  EXPECT_EQ(Fill(picture, 2), clLime);
  EXPECT_EQ(Fill(picture, 4), clBlue);
  // Tree arc 1-2 is blue and three pixels wide; arc 3-4 is plain.
  EXPECT_EQ(AcrossArc12(picture), kThickBlue12);
  EXPECT_EQ(Picture(picture, 126, 197, 135, 204), kThinBlack12);

  Store.Selected = -2;
  picture = Draw();
  EXPECT_EQ(AcrossArc23(picture), kThickBlue23) << "the tree's blue beats the selection's red";

  // The tree, the marks and both ends stay in State; the run state alone takes them out of the
  // picture, and the selected arc is red again.
  State.RunState = TRunState::rsIdle;
  picture = Draw();
  EXPECT_EQ(Fill(picture, 1), clBlue) << "no run marks when idle";
  EXPECT_EQ(AcrossArc23(picture), kThinRed23);
  EXPECT_EQ(AcrossArc12(picture), kThinBlack12);
}

// A finished run may come without a tree, so drawing must cope with a null Root. The start vertex
// keeps its colour, since that depends on the run state and StartTop and not on the tree.
TEST_F(PictureTest, RunWithoutATreeHasNoTreeArcs) {
  Store = test::Square({{1, 2}});
  State.RunState = TRunState::rsDone;
  State.StartTop = 1;
  const TBitmap picture = Draw();
  EXPECT_EQ(AcrossArc12(picture), kThinBlack12);
  EXPECT_EQ(Fill(picture, 1), clFuchsia);
}

// Uses points at the limits of the 32-bit range and points just past an edge, to show that lines,
// circles and labels are cut and not left out.
TEST_F(PictureTest, FarOffPointsAreCutAtTheEdge) {
  const std::int32_t big = std::numeric_limits<std::int32_t>::max();
  const std::int32_t small = std::numeric_limits<std::int32_t>::min();
  // The two ends lie 4294967295 apart in x and in y, more than a 32-bit integer holds, yet the
  // line must still run exactly through pixels with x equal to y.
  Store.Top[1] = {big, big};
  Store.Top[2] = {small, small};
  // The circle spans x from 422 to 437 and is cut after 432; its label would start at 440, outside
  // the picture.
  Store.Top[3] = {430, 10};
  // A negative X does not make the slot empty, as 0 does. The circle covers -13 to 2, and the
  // label starts at -5 + 10 = 5, wholly inside.
  Store.Top[4] = {-5, 300};
  Store.Arc[1] = {1, 2};
  Store.Arc[2] = {3, 4};
  const TBitmap picture = Draw();
  EXPECT_EQ(Picture(picture, 96, 96, 105, 105), Rows({
                                                    "#........",
                                                    ".#.......",
                                                    "..#......",
                                                    "...#.....",
                                                    "....#....",
                                                    ".....#...",
                                                    "......#..",
                                                    ".......#.",
                                                    "........#",
                                                }))
      << "the diagonal from corner to corner";
  // Vertex 3's circle cut at the right edge, over the frame, with arc 3-4
  // leaving it to the lower left.
  EXPECT_EQ(Picture(picture, 419, 0, 433, 20), Rows({
                                                   "##############",
                                                   ".............#",
                                                   "........######",
                                                   "......##bbbbbb",
                                                   ".....#bbbbbbbb",
                                                   "....#bbbbbbbbb",
                                                   "....#bbbbbbbbb",
                                                   "...#bbbbbbbbbb",
                                                   "...#bbbbbbbbbb",
                                                   "...#bbbbbbbbbb",
                                                   "...#bbbbbbbbbb",
                                                   "...#bbbbbbbbbb",
                                                   "...#bbbbbbbbbb",
                                                   "....#bbbbbbbbb",
                                                   "....#bbbbbbbbb",
                                                   "...###bbbbbbbb",
                                                   "..#...##bbbbbb",
                                                   "##......######",
                                                   ".............#",
                                                   ".............#",
                                               }));
  // Vertex 4's circle cut at the left edge, its label beside it, arc 3-4
  // arriving from the upper right.
  EXPECT_EQ(Picture(picture, 0, 290, 12, 310), Rows({
                                                  "#.........#.",
                                                  "#.......##..",
                                                  "#......#....",
                                                  "#....##.....",
                                                  "#...#.......",
                                                  "b###........",
                                                  "b#..........",
                                                  "bb#.........",
                                                  "bb#...g..g..",
                                                  "bb#...g..g..",
                                                  "bb#...g..g..",
                                                  "bb#...gggg..",
                                                  "bb#......g..",
                                                  "b#.......g..",
                                                  "b#..........",
                                                  "#...........",
                                                  "#...........",
                                                  "#...........",
                                                  "#...........",
                                                  "#...........",
                                              }));
}

TEST_F(PictureTest, ArcLengthTakesTheNumbersPlaceInTheSameColourAndDigits) {
  Store.Top[1] = {100, 100};
  Store.Top[2] = {150, 100};
  Store.Arc[1] = {1, 2};
  // The same graph is drawn twice, and the two pictures may differ in the label box alone.
  const TBitmap numbers = Draw();
  const TBitmap lengths = DrawGraf(Store, State, Glyphs, kPictureWidth, kPictureHeight,
                                   ArcLabel::Length);
  // "50" at (123, 98), two glyphs over the line where "1" was one.
  EXPECT_EQ(Picture(lengths, 121, 96, 137, 107), Rows({
                                                     "................",
                                                     "................",
                                                     "................",
                                                     "...oooo..oooo...",
                                                     "##.o.....o..o.##",
                                                     "...oooo..o..o...",
                                                     "......o..o..o...",
                                                     "......o..o..o...",
                                                     "...oooo..oooo...",
                                                     "................",
                                                     "................",
                                                 }));
  // The two glyphs of "50" cover x from 123 to 134 and y from 98 to 105; outside that box the
  // pictures must agree exactly. This also shows that the vertex labels did not change with the
  // mode.
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      if (x < 123 || x > 134 || y < 98 || y > 105) {
        ASSERT_EQ(lengths.Pixel(x, y), numbers.Pixel(x, y)) << "outside the label at " << x
                                                            << "," << y;
      }
    }
  }
}

// Checks the label numbers and places in the looks first, and then the drawn digits for two of the
// arcs.
TEST_F(PictureTest, EachArcLabelShowsTheLengthOfItsArc) {
  Store.Top[1] = {100, 50};
  Store.Top[2] = {201, 150};
  Store.Top[3] = {300, 300};
  Store.Top[4] = {0, 250};  // an empty slot, whose point the arc still goes to
  Store.Arc[12] = {1, 2};
  Store.Arc[13] = {2, 1};
  Store.Arc[5] = {3, 3};
  Store.Arc[6] = {3, 4};
  // A length is the straight distance cut to a whole number, not rounded: 101 across and 100 down
  // give 142.13 and so 142, whichever end comes first. A loop gives 0, which is shown as a label
  // like the others.
  const struct {
    int Arc;
    int Length;
    int LabelX;
    int LabelY;
  } cases[] = {
      {12, 142, 148, 98},  // the truncated 142.13
      {13, 142, 149, 98},  // the same length, the label on the other end's side
      {5, 0, 298, 298},    // a loop
      {6, 304, 148, 273},  // 304.13 to (0, 250)
  };
  const PictureLooks numbers = LooksOf(Store, State);
  const PictureLooks lengths =
      LooksOf(Store, State, kPictureWidth, kPictureHeight, ArcLabel::Length);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arc);
    // Arcs is indexed by slot number, so the entry of arc 12 is Arcs[12].
    const ArcLook& look = lengths.Arcs[static_cast<std::size_t>(c.Arc)];
    EXPECT_EQ(look.LabelNumber, c.Length);
    EXPECT_EQ(look.LabelX, c.LabelX);
    EXPECT_EQ(look.LabelY, c.LabelY);
    // The looks made without the length mode must carry the slot number for the same arc.
    EXPECT_EQ(numbers.Arcs[static_cast<std::size_t>(c.Arc)].LabelNumber, c.Arc);
  }
  EXPECT_EQ(lengths.Vertices, numbers.Vertices) << "vertex labels keep their numbers";
  const TBitmap picture =
      DrawGraf(Store, State, Glyphs, kPictureWidth, kPictureHeight, ArcLabel::Length);
  // Arc 13's label starts one pixel right of arc 12's and was drawn later, so its digits 1, 4 and
  // 2 are whole, as images 0, 3 and 1.
  ExpectGlyphAt(picture, 0, 149, 98);  // arc 13, drawn over arc 12's label
  ExpectGlyphAt(picture, 3, 155, 98);
  ExpectGlyphAt(picture, 1, 161, 98);
  // The length 304 takes images 2, 9 and 3, starting at x = 300 - 150 - 2 = 148 and y = 300 - 25 -
  // 2 = 273.
  ExpectGlyphAt(picture, 2, 148, 273);
  ExpectGlyphAt(picture, 9, 154, 273);
  ExpectGlyphAt(picture, 3, 160, 273);
}

}  // namespace
}  // namespace grafwalk

namespace grafwalk {
namespace {

// Kept from one update to the next, the looks are always what LooksOf works
// out from nothing, and the box is what ChangedBox gives, whatever changed in
// between: marks, the tree (grown, cut, new), the run's ends and kind, the
// selection, vertices and arcs.
TEST(KeptLooks, FollowEveryChangeAsLooksOfAndChangedBoxDo) {
  // The seed is fixed, so in a given build the step number in a failure message leads back to the
  // same sequence of changes.
  std::mt19937 random(5);
  GraphStore store = test::Square({{1, 2}, {2, 3}, {3, 4}, {1, 4}, {1, 3}});
  SearchState state;
  KeptLooks kept;
  PictureLooks before = LooksOf(store, state);
  // Nothing was kept before the first update, so it has to return the whole picture as changed.
  ASSERT_EQ(kept.Update(store, state, TreeArcSet()),
            (PictureBox{0, 0, kPictureWidth, kPictureHeight}));
  ASSERT_EQ(kept.Looks(), before);
  // Pointers to nodes of the current tree, any of which may get a child. The tree owns the nodes,
  // so the list must be rebuilt whenever the tree is replaced or cut.
  std::vector<TGraf*> nodes;
  for (int step = 0; step < 400; ++step) {
    // Eight equally likely choices, two of which grow the tree, so that it gets some size before
    // it is cut or replaced.
    switch (random() % 8) {
      case 0:
        test::BeginRun(state, random() % 2 ? TRunState::rsDepthPath : TRunState::rsBreadthWalk,
                       1 + static_cast<int>(random() % 4), static_cast<int>(random() % 5));
        // BeginRun starts another tree, so the old pointers are dropped and the list begins again
        // with the new start node.
        nodes = {state.Current};
        break;
      case 1:
      case 2:
        // The list is empty until the first run begins, and the remainder by its size would then
        // divide by zero.
        if (!nodes.empty()) {
          TGraf* parent = nodes[random() % nodes.size()];
          const int v = 1 + static_cast<int>(random() % 5);
          // An occupied place is left as it is, so an existing node is not replaced while the list
          // still points to it.
          if (!parent->Child[v]) {
            nodes.push_back(&MakeChild(*parent, v, 0));
          }
        }
        break;
      case 3:
        // Set or cleared at random without regard to the tree, since the looks have to follow
        // whatever the state holds.
        state.Visited[1 + random() % 5] = random() % 2 != 0;
        break;
      case 4:
        // Root is null until a run has begun, and Root's child at StartTop is the start node
        // dereferenced below.
        if (state.Root) {
          // The tree cut back to the start node.
          for (int v = 1; v <= kMaxSlot; ++v) {
            ReleaseChild(*state.Root->Child[state.StartTop], v);
          }
          // The released nodes' pointers would dangle, so the start node alone stays in the list.
          nodes = {state.Root->Child[state.StartTop].get()};
        }
        break;
      case 5:
        // The tree is kept on purpose: in the idle state it must stop showing although Root still
        // holds it.
        state.RunState = random() % 2 ? TRunState::rsIdle : TRunState::rsDone;
        break;
      case 6:
        // Gives -5 to 5: arcs for negative values, no selection at 0, vertices for positive ones.
        store.Selected = static_cast<std::int32_t>(random() % 11) - 5;
        break;
      default:
        // X can come out as 0, which empties the slot, so vertices vanish and return in the course
        // of the steps.
        store.Top[1 + random() % 5] = {static_cast<std::int32_t>(random() % kPictureWidth),
                                       static_cast<std::int32_t>(random() % kPictureHeight)};
        // Ends run from 0 to 5, so empty slots, loops and arcs to empty vertices turn up as well.
        store.Arc[1 + random() % 6] = {static_cast<std::int32_t>(random() % 6),
                                       static_cast<std::int32_t>(random() % 6)};
        break;
    }
    const PictureLooks now = LooksOf(store, state);
    // An idle state passes a null root and so an empty set of tree arcs, even though the tree is
    // still in memory; the caller of Update has to do this itself.
    const bool runMarks = state.RunState != TRunState::rsIdle;
    ASSERT_EQ(kept.Update(store, state, TreeArcSet(runMarks ? state.Root.get() : nullptr)),
              ChangedBox(before, now))
        << "step " << step;
    ASSERT_EQ(kept.Looks(), now) << "step " << step;
    // The next box is measured from this step's looks, just as the kept ones go on from there.
    before = now;
  }
}

// Whatever changes, the labels included, drawing only the box an update
// gives over the picture before it makes exactly the picture drawn whole: the
// boxes cover labels of every width, and a moved vertex's arcs show their new
// lengths.
TEST(KeptLooks, ChangedBoxesCoverLabelsOfAnyLength) {
  std::mt19937 random(11);
  const TImageList glyphs = MakeNumberGlyphs();
  GraphStore store = test::Square({{1, 2}, {2, 3}, {3, 4}, {1, 4}, {1, 3}, {2, 2}});
  SearchState state;
  ArcLabel labels = ArcLabel::Length;
  KeptLooks kept;
  // The bitmap needs no starting colour, because the first update returns the whole picture and
  // the first drawing therefore covers every pixel.
  TBitmap picture = TBitmap::ForOverwrite(kPictureWidth, kPictureHeight);
  DrawGraf(kept.Looks(), glyphs, picture, kept.Update(store, state, TreeArcSet(), labels));
  for (int step = 0; step < 300; ++step) {
    switch (random() % 5) {
      case 0:
        // Switching the mode changes the label of each arc at once, while the circles and lines
        // stay where they are.
        labels = labels == ArcLabel::Length ? ArcLabel::SlotNumber : ArcLabel::Length;
        break;
      case 1:
        // A traversal has no end vertex, hence the 0. The single child hung next gives the set at
        // most one tree arc to widen.
        test::BeginRun(state, TRunState::rsDepthWalk, 1 + static_cast<int>(random() % 4), 0);
        MakeChild(*state.Current, 2 + static_cast<int>(random() % 3), 0);
        break;
      case 2:
        state.RunState = TRunState::rsIdle;
        break;
      default:
        // Anywhere from beside the next vertex to across the picture, so that
        // lengths of one, two and three digits come and go.
        store.Top[1 + random() % 4] = {static_cast<std::int32_t>(1 + random() % kPictureWidth),
                                       static_cast<std::int32_t>(random() % kPictureHeight)};
        break;
    }
    const bool runMarks = state.RunState != TRunState::rsIdle;
    const PictureBox box =
        kept.Update(store, state, TreeArcSet(runMarks ? state.Root.get() : nullptr), labels);
    ASSERT_EQ(kept.Looks(), LooksOf(store, state, kPictureWidth, kPictureHeight, labels))
        << "step " << step;
    // Paints inside the box only, over the picture left by the steps before. A pixel that some box
    // missed would stay wrong and show up in the comparison with the picture drawn whole.
    DrawGraf(kept.Looks(), glyphs, picture, box);
    ASSERT_TRUE(picture == DrawGraf(store, state, glyphs, kPictureWidth, kPictureHeight, labels))
        << "step " << step;
  }
}

}  // namespace
}  // namespace grafwalk
