#include "picture/graf_refresh.h"

#include "picture/glyph_strip.h"

namespace grafwalk {

namespace {

constexpr int kTreeArcWidth = 3;
constexpr int kVertexRadius = 8;

// Half of v, truncated toward zero, in 64 bits so far-off points cannot overflow.
std::int64_t Half(std::int64_t v) { return v / 2; }

// An arc end that names no table slot has no point to draw to.
bool IsDrawableEnd(std::int32_t v) { return v >= 0 && v <= kMaxSlot; }

// Whether anything drawn around (x, y), a circle or a label, can reach the
// picture; far-off points are left out before their coordinates could overflow.
bool IsNearPicture(std::int64_t x, std::int64_t y, const TCanvas& canvas) {
  constexpr std::int64_t kReach = 64;
  const TBitmap& picture = canvas.Bitmap();
  return x > -kReach && y > -kReach && x < picture.Width() + kReach &&
         y < picture.Height() + kReach;
}

void DrawArcs(TCanvas& canvas, const GraphStore& store, const SearchState& state,
              const TImageList& glyphs) {
  const bool runMarks = state.RunState != TRunState::rsIdle;
  // One walk of the tree serves every arc slot.
  const TreeArcSet treeArcs(runMarks ? state.Root.get() : nullptr);
  const int slots = static_cast<int>(store.Arc.size()) - 1;
  for (int n = 1; n <= slots; ++n) {
    const std::int32_t a = TopA(store.Arc[n]);
    const std::int32_t b = TopB(store.Arc[n]);
    canvas.Pen.Width = 1;
    canvas.Pen.Color = store.Selected == -n ? clRed : clBlack;
    if (runMarks && treeArcs.Contains(a, b)) {
      canvas.Pen.Color = clBlue;
      canvas.Pen.Width = kTreeArcWidth;
    }
    if (a == 0 || !IsDrawableEnd(a) || !IsDrawableEnd(b)) {
      continue;
    }
    const TPair from = store.Top[a];
    const TPair to = store.Top[b];
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
    // On an odd difference the label point lies on TopA's side of the middle.
    const std::int64_t mx = from.X - Half(std::int64_t{from.X} - to.X);
    const std::int64_t my = from.Y - Half(std::int64_t{from.Y} - to.Y);
    if (IsNearPicture(mx, my, canvas)) {
      DrawNumberLabel(canvas, glyphs, n, static_cast<int>(mx - 2), static_cast<int>(my - 2),
                      kRedGlyphs);
    }
  }
}

void DrawVertices(TCanvas& canvas, const GraphStore& store, const SearchState& state,
                  const TImageList& glyphs) {
  const bool runMarks = state.RunState != TRunState::rsIdle;
  canvas.Pen.Width = 1;
  canvas.Pen.Color = clBlack;
  const int slots = static_cast<int>(store.Top.size()) - 1;
  for (int n = 1; n <= slots; ++n) {
    canvas.Brush.Color = store.Selected == n ? clRed : clBlue;
    if (runMarks) {
      if (n == state.StartTop || n == state.EndTop) {
        canvas.Brush.Color = clFuchsia;
      } else if (state.Visited[n]) {
        canvas.Brush.Color = clLime;
      }
    }
    const TPair p = store.Top[n];
    if (p.X == 0 || !IsNearPicture(p.X, p.Y, canvas)) {
      continue;
    }
    canvas.Ellipse(p.X - kVertexRadius, p.Y - kVertexRadius, p.X + kVertexRadius,
                   p.Y + kVertexRadius);
    DrawNumberLabel(canvas, glyphs, n, p.X + 10, p.Y - 3, kGreenGlyphs);
  }
}

}  // namespace

void DrawGraf(const GraphStore& store, const SearchState& state, const TImageList& glyphs,
              TBitmap& picture) {
  TCanvas canvas(picture);
  canvas.Pen.Width = 1;
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clWhite;
  canvas.Rectangle(0, 0, picture.Width(), picture.Height());
  DrawArcs(canvas, store, state, glyphs);
  DrawVertices(canvas, store, state, glyphs);
}

TBitmap DrawGraf(const GraphStore& store, const SearchState& state, const TImageList& glyphs,
                 int width, int height) {
  // The frame's rectangle paints every pixel, so the bitmap starts unfilled.
  TBitmap picture = TBitmap::ForOverwrite(width, height);
  DrawGraf(store, state, glyphs, picture);
  return picture;
}

}  // namespace grafwalk
