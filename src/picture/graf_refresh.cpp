/*
 * Works out how each arc and vertex looks, which box of the picture a change touches, and paints
 * looks within a clip. LooksOf turns the graph and the search state into plain looks, each with
 * its own box. KeptLooks::Update compares new looks with those it kept and gives back the union of
 * the boxes that changed, and DrawGraf paints from looks alone. A box must therefore cover every
 * pixel its element draws, or a partial redraw leaves old pixels behind.
 */
#include "picture/graf_refresh.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "picture/glyph_strip.h"

namespace grafwalk {

PictureBox UniteBoxes(const PictureBox& a, const PictureBox& b) {
  // An empty box must not take part in the minimum: a default one would pull the union to the
  // picture's top left corner.
  if (a.Empty()) {
    return b;
  }
  if (b.Empty()) {
    return a;
  }
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

namespace {

constexpr int kTreeArcWidth = 3;
constexpr int kVertexRadius = 8;
// These offsets serve both VertexBox and DrawGraf, so the box follows the label when they change.
constexpr int kVertexLabelLeft = 10;
constexpr int kVertexLabelTop = -3;

// Half of v, truncated toward zero, in 64 bits so far-off points cannot overflow.
std::int64_t Half(std::int64_t v) { return v / 2; }

// An arc end that names no table slot has no point to draw to.
bool IsDrawableEnd(std::int32_t v) { return v >= 0 && v <= kMaxSlot; }

// Whether anything drawn around (x, y), a circle or a label, can reach the
// picture; far-off points are left out before their coordinates could overflow.
bool IsNearPicture(std::int64_t x, std::int64_t y, int width, int height) {
  // Enough for the widest arc label: ten digits of 6 pixels are 60, so a label starting more than
  // 64 pixels left of the picture cannot reach it.
  constexpr std::int64_t kReach = 64;
  return x > -kReach && y > -kReach && x < width + kReach && y < height + kReach;
}

// Must agree with the number of glyphs DrawNumberLabel draws, since LabelBox takes its width from
// here: 9 gives 1 and 10 gives 2.
int Digits(int number) {
  if (number < 1) {
    return static_cast<int>(std::to_string(number).size());
  }
  int digits = 1;
  for (; number >= 10; number /= 10) {
    ++digits;
  }
  return digits;
}

// A box in 64 bits, for elements whose points lie anywhere an int can name,
// cut to the picture.
PictureBox Within(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                  int width, int height) {
  PictureBox box;
  box.Left = static_cast<int>(std::clamp<std::int64_t>(left, 0, width));
  box.Top = static_cast<int>(std::clamp<std::int64_t>(top, 0, height));
  box.Right = static_cast<int>(std::clamp<std::int64_t>(right, 0, width));
  box.Bottom = static_cast<int>(std::clamp<std::int64_t>(bottom, 0, height));
  // An element wholly outside is clamped to no width or height, as when 700 to 720 becomes 640 to
  // 640 on a picture 640 wide. It gives the default box, which UniteBoxes passes over and Meets
  // refuses.
  return box.Empty() ? PictureBox{} : box;
}

// Right and bottom lie just outside the box: label 12 at (100, 50) covers 100 to 112 across and 50
// to 58 down.
PictureBox LabelBox(int number, std::int64_t x, std::int64_t y, int width, int height) {
  return Within(x, y, x + std::int64_t{Digits(number)} * kGlyphWidth, y + kGlyphHeight, width,
                height);
}

// Where an arc's pixels can lie on a picture of width x height.
PictureBox ArcBox(const ArcLook& look, int width, int height) {
  // An undrawn arc touches nothing. For a drawn one the far edges get 2 rather than 1, since the
  // box does not include its right and bottom edges.
  if (!look.Drawn) {
    return {};
  }
  // The widest pen reaches one pixel beyond the line's own.
  const PictureBox line = Within(std::int64_t{std::min(look.From.X, look.To.X)} - 1,
                                 std::int64_t{std::min(look.From.Y, look.To.Y)} - 1,
                                 std::int64_t{std::max(look.From.X, look.To.X)} + 2,
                                 std::int64_t{std::max(look.From.Y, look.To.Y)} + 2, width, height);
  // The label starts near the middle of the line and can stick out of the line's box, above all on
  // a short or steep arc.
  return look.Labelled
             ? UniteBoxes(line, LabelBox(look.LabelNumber, look.LabelX, look.LabelY, width, height))
             : line;
}

PictureBox VertexBox(int n, const VertexLook& look, int width, int height) {
  if (!look.Drawn) {
    return {};
  }
  const std::int64_t x = look.At.X;
  const std::int64_t y = look.At.Y;
  return UniteBoxes(Within(x - kVertexRadius, y - kVertexRadius, x + kVertexRadius, y + kVertexRadius,
                      width, height),
               LabelBox(n, x + kVertexLabelLeft, y + kVertexLabelTop, width, height));
}

// Boxes that only share an edge do not meet: one that ends at 100 misses a clip that starts at
// 100.
bool Meets(const PictureBox& box, const PictureBox& clip) {
  return !box.Empty() && box.Left < clip.Right && clip.Left < box.Right && box.Top < clip.Bottom &&
         clip.Top < box.Bottom;
}

ArcLook ArcLookOf(const GraphStore& store, const SearchState& state, const TreeArcSet& treeArcs,
                  int n, int width, int height, ArcLabel labels) {
  ArcLook look;
  const std::int32_t a = TopA(store.Arc[n]);
  const std::int32_t b = TopB(store.Arc[n]);
  // The ends are checked before store.Top is indexed with them, so a bad arc gives an undrawn look
  // instead of a read outside the table.
  if (a == 0 || !IsDrawableEnd(a) || !IsDrawableEnd(b)) {
    return look;
  }
  look.Drawn = true;
  // Selected holds a vertex as n and an arc as -n, so one number serves both kinds.
  look.Color = store.Selected == -n ? clRed : clBlack;
  // During a run the blue of a tree arc takes the place of the selection's red.
  if (state.RunState != TRunState::rsIdle && treeArcs.Contains(a, b)) {
    look.Color = clBlue;
    look.Width = kTreeArcWidth;
  }
  look.From = store.Top[a];
  look.To = store.Top[b];
  // On an odd difference the label point lies on TopA's side of the middle.
  const std::int64_t mx = look.From.X - Half(std::int64_t{look.From.X} - look.To.X);
  // From 10 to 15 the difference is -5, its half -2 and the point 12; from 15 to 10 the point is
  // 13.
  const std::int64_t my = look.From.Y - Half(std::int64_t{look.From.Y} - look.To.Y);
  // Past this test both coordinates are close to the picture, so the casts to int below lose
  // nothing.
  if (IsNearPicture(mx, my, width, height)) {
    look.Labelled = true;
    look.LabelNumber = labels == ArcLabel::Length ? ArcLength(store, a, b) : n;
    look.LabelX = static_cast<int>(mx - 2);
    look.LabelY = static_cast<int>(my - 2);
  }
  // Comes last because ArcBox reads the ends and the label set above.
  look.Box = ArcBox(look, width, height);
  return look;
}

VertexLook VertexLookOf(const GraphStore& store, const SearchState& state, int n, int width,
                        int height) {
  VertexLook look;
  const TPair p = store.Top[n];
  // An X of 0 leaves the slot undrawn whatever its Y is.
  if (p.X == 0 || !IsNearPicture(p.X, p.Y, width, height)) {
    return look;
  }
  look.Drawn = true;
  look.At = p;
  look.Fill = store.Selected == n ? clRed : clBlue;
  if (state.RunState != TRunState::rsIdle) {
    // The run's ends win over a visited mark, and both win over the selection colour set above.
    if (n == state.StartTop || n == state.EndTop) {
      look.Fill = clFuchsia;
    } else if (state.Visited[n]) {
      look.Fill = clLime;
    }
  }
  look.Box = VertexBox(n, look, width, height);
  return look;
}

}  // namespace

PictureLooks LooksOf(const GraphStore& store, const SearchState& state, int width, int height,
                     ArcLabel labels) {
  // With no run there is no tree to walk, as ArcLookOf ignores the tree arcs while the state is
  // idle.
  const bool runMarks = state.RunState != TRunState::rsIdle;
  // One walk of the tree serves every arc slot.
  return LooksOf(store, state, TreeArcSet(runMarks ? state.Root.get() : nullptr), width, height,
                 labels);
}

PictureLooks LooksOf(const GraphStore& store, const SearchState& state, const TreeArcSet& treeArcs,
                     int width, int height, ArcLabel labels) {
  PictureLooks looks;
  looks.Width = width;
  looks.Height = height;
  // Slot 0 keeps its default look, so a look's index is the arc's or vertex's own number.
  looks.Arcs.resize(store.Arc.size());
  for (int n = 1; n < static_cast<int>(store.Arc.size()); ++n) {
    looks.Arcs[n] = ArcLookOf(store, state, treeArcs, n, width, height, labels);
  }
  looks.Vertices.resize(store.Top.size());
  for (int n = 1; n < static_cast<int>(store.Top.size()); ++n) {
    looks.Vertices[n] = VertexLookOf(store, state, n, width, height);
  }
  return looks;
}

KeptLooks::KeptLooks(int width, int height) : Width(width), Height(height) {}

// Gives the box to draw again, empty when no look has changed. The first call gives the whole
// picture. Later calls rebuild all looks only when the graph, the selection, the labels or the
// run's ends differ; an ordinary tick looks again only at vertices and arcs whose mark or tree
// membership flipped.
PictureBox KeptLooks::Update(const GraphStore& store, const SearchState& state,
                             const TreeArcSet& treeArcs, ArcLabel labels) {
  const bool runMarks = state.RunState != TRunState::rsIdle;
  PictureBox changed;
  if (!KnownLooks || store.Top != Store.Top || store.Arc != Store.Arc ||
      store.Selected != Store.Selected || labels != Labels || runMarks != RunMarks ||
      (runMarks && (state.StartTop != StartTop || state.EndTop != EndTop))) {
    PictureLooks now = LooksOf(store, state, treeArcs, Width, Height, labels);
    // The comparison needs the old looks, so it has to come before Current is replaced.
    changed = KnownLooks ? ChangedBox(Current, now) : PictureBox{0, 0, Width, Height};
    Current = std::move(now);
    Store = store;
    Labels = labels;
    RunMarks = runMarks;
    StartTop = state.StartTop;
    EndTop = state.EndTop;
    KnownLooks = true;
  } else if (runMarks) {
    // The graph and the run's ends are as they were: only a mark or the
    // tree can have changed.
    for (int n = 1; n < static_cast<int>(Current.Vertices.size()); ++n) {
      if (state.Visited[n] != Visited[n]) {
        const VertexLook now = VertexLookOf(store, state, n, Width, Height);
        // A new mark need not show: the start and end vertices stay fuchsia when visited and so
        // ask for no redraw.
        if (now != Current.Vertices[n]) {
          changed = UniteBoxes(changed, UniteBoxes(Current.Vertices[n].Box, now.Box));
          Current.Vertices[n] = now;
        }
      }
    }
    for (int n = 1; n < static_cast<int>(Current.Arcs.size()); ++n) {
      const std::int32_t a = TopA(store.Arc[n]);
      const std::int32_t b = TopB(store.Arc[n]);
      // TreeArcs still holds the set from the previous call, so this finds arcs that joined the
      // tree as well as those that left it.
      if (treeArcs.Contains(a, b) != TreeArcs.Contains(a, b)) {
        const ArcLook now = ArcLookOf(store, state, treeArcs, n, Width, Height, Labels);
        if (now != Current.Arcs[n]) {
          changed = UniteBoxes(changed, UniteBoxes(Current.Arcs[n].Box, now.Box));
          Current.Arcs[n] = now;
        }
      }
    }
  }
  // Stored on every path, and only after the loops: stored earlier, the new marks would be
  // compared with themselves and no change would be found.
  Visited = state.Visited;
  TreeArcs = treeArcs;
  return changed;
}

PictureBox ChangedBox(const PictureLooks& before, const PictureLooks& now) {
  const int width = now.Width;
  const int height = now.Height;
  // Looks of different sizes cannot be matched slot by slot, so the whole picture counts as
  // changed.
  if (before.Width != width || before.Height != height ||
      before.Arcs.size() != now.Arcs.size() || before.Vertices.size() != now.Vertices.size()) {
    return {0, 0, width, height};
  }
  PictureBox changed;
  for (std::size_t n = 1; n < now.Arcs.size(); ++n) {
    if (before.Arcs[n] != now.Arcs[n]) {
      changed = UniteBoxes(changed, UniteBoxes(before.Arcs[n].Box, now.Arcs[n].Box));
    }
  }
  for (std::size_t n = 1; n < now.Vertices.size(); ++n) {
    if (before.Vertices[n] != now.Vertices[n]) {
      // The old box has to be wiped and the new one painted. Vertex 3 moved from (50, 50) to (90,
      // 50) spans 42 to 66 and then 82 to 106 across, so the result is 42 to 106 across and 42 to
      // 58 down.
      changed = UniteBoxes(changed, UniteBoxes(before.Vertices[n].Box, now.Vertices[n].Box));
    }
  }
  return changed;
}

// Paints background, arcs, then vertices, so that the circles cover the ends of the lines. Looks
// and picture must have the same size for the boxes to fit.
void DrawGraf(const PictureLooks& looks, const TImageList& glyphs, TBitmap& picture,
              PictureBox clip) {
  TCanvas canvas(picture);
  canvas.ClipTo(clip.Left, clip.Top, clip.Right, clip.Bottom);
  canvas.Pen.Width = 1;
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clWhite;
  // The rectangle has the size of the whole picture, but the clip limits it to the part being
  // redrawn, where it wipes the old pixels.
  canvas.Rectangle(0, 0, picture.Width(), picture.Height());
  for (int n = 1; n < static_cast<int>(looks.Arcs.size()); ++n) {
    const ArcLook& look = looks.Arcs[n];
    // An element that meets the clip is drawn in full, and the canvas clip cuts off the rest.
    if (!Meets(look.Box, clip)) {
      continue;
    }
    canvas.Pen.Width = look.Width;
    canvas.Pen.Color = look.Color;
    canvas.MoveTo(look.From.X, look.From.Y);
    canvas.LineTo(look.To.X, look.To.Y);
    if (look.Labelled) {
      DrawNumberLabel(canvas, glyphs, look.LabelNumber, look.LabelX, look.LabelY, kRedGlyphs);
    }
  }
  // The last arc may have left a wide or coloured pen, which would show in the outlines of the
  // circles.
  canvas.Pen.Width = 1;
  canvas.Pen.Color = clBlack;
  for (int n = 1; n < static_cast<int>(looks.Vertices.size()); ++n) {
    const VertexLook& look = looks.Vertices[n];
    if (!Meets(look.Box, clip)) {
      continue;
    }
    canvas.Brush.Color = look.Fill;
    const TPair p = look.At;
    canvas.Ellipse(p.X - kVertexRadius, p.Y - kVertexRadius, p.X + kVertexRadius,
                   p.Y + kVertexRadius);
    DrawNumberLabel(canvas, glyphs, n, p.X + kVertexLabelLeft, p.Y + kVertexLabelTop,
                    kGreenGlyphs);
  }
}

void DrawGraf(const GraphStore& store, const SearchState& state, const TImageList& glyphs,
              TBitmap& picture, ArcLabel labels) {
  // The clip spans the whole picture, which the overload below needs because its bitmap starts
  // unfilled.
  DrawGraf(LooksOf(store, state, picture.Width(), picture.Height(), labels), glyphs, picture,
           {0, 0, picture.Width(), picture.Height()});
}

TBitmap DrawGraf(const GraphStore& store, const SearchState& state, const TImageList& glyphs,
                 int width, int height, ArcLabel labels) {
  // The frame's rectangle paints every pixel, so the bitmap starts unfilled.
  TBitmap picture = TBitmap::ForOverwrite(width, height);
  DrawGraf(store, state, glyphs, picture, labels);
  return picture;
}

}  // namespace grafwalk
