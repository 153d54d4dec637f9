#include "picture/graf_refresh.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "picture/glyph_strip.h"

namespace grafwalk {

namespace {

constexpr int kTreeArcWidth = 3;
constexpr int kVertexRadius = 8;
constexpr int kVertexLabelLeft = 10;
constexpr int kVertexLabelTop = -3;

// Half of v, truncated toward zero, in 64 bits so far-off points cannot overflow.
std::int64_t Half(std::int64_t v) { return v / 2; }

// An arc end that names no table slot has no point to draw to.
bool IsDrawableEnd(std::int32_t v) { return v >= 0 && v <= kMaxSlot; }

// Whether anything drawn around (x, y), a circle or a label, can reach the
// picture; far-off points are left out before their coordinates could overflow.
bool IsNearPicture(std::int64_t x, std::int64_t y, int width, int height) {
  constexpr std::int64_t kReach = 64;
  return x > -kReach && y > -kReach && x < width + kReach && y < height + kReach;
}

int Digits(int number) { return static_cast<int>(std::to_string(number).size()); }

// A box being grown, in 64 bits, cut to the picture at the end.
struct Reach {
  std::int64_t Left = INT64_MAX;
  std::int64_t Top = INT64_MAX;
  std::int64_t Right = INT64_MIN;
  std::int64_t Bottom = INT64_MIN;

  void Add(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    Left = std::min(Left, left);
    Top = std::min(Top, top);
    Right = std::max(Right, right);
    Bottom = std::max(Bottom, bottom);
  }

  PictureBox Within(int width, int height) const {
    if (Left >= Right || Top >= Bottom) {
      return {};
    }
    PictureBox box;
    box.Left = static_cast<int>(std::clamp<std::int64_t>(Left, 0, width));
    box.Top = static_cast<int>(std::clamp<std::int64_t>(Top, 0, height));
    box.Right = static_cast<int>(std::clamp<std::int64_t>(Right, 0, width));
    box.Bottom = static_cast<int>(std::clamp<std::int64_t>(Bottom, 0, height));
    return box.Empty() ? PictureBox{} : box;
  }
};

void AddLabel(Reach& reach, int number, std::int64_t x, std::int64_t y) {
  reach.Add(x, y, x + std::int64_t{Digits(number)} * kGlyphWidth, y + kGlyphHeight);
}

void AddArc(Reach& reach, int n, const ArcLook& look) {
  if (!look.Drawn) {
    return;
  }
  // The widest pen reaches one pixel beyond the line's own.
  reach.Add(std::int64_t{std::min(look.From.X, look.To.X)} - 1,
            std::int64_t{std::min(look.From.Y, look.To.Y)} - 1,
            std::int64_t{std::max(look.From.X, look.To.X)} + 2,
            std::int64_t{std::max(look.From.Y, look.To.Y)} + 2);
  if (look.Labelled) {
    AddLabel(reach, n, look.LabelX, look.LabelY);
  }
}

void AddVertex(Reach& reach, int n, const VertexLook& look) {
  if (!look.Drawn) {
    return;
  }
  const std::int64_t x = look.At.X;
  const std::int64_t y = look.At.Y;
  reach.Add(x - kVertexRadius, y - kVertexRadius, x + kVertexRadius, y + kVertexRadius);
  AddLabel(reach, n, x + kVertexLabelLeft, y + kVertexLabelTop);
}

bool Meets(const PictureBox& box, const PictureBox& clip) {
  return !box.Empty() && box.Left < clip.Right && clip.Left < box.Right && box.Top < clip.Bottom &&
         clip.Top < box.Bottom;
}

}  // namespace

PictureLooks LooksOf(const GraphStore& store, const SearchState& state, int width, int height) {
  PictureLooks looks;
  looks.Width = width;
  looks.Height = height;
  const bool runMarks = state.RunState != TRunState::rsIdle;
  // One walk of the tree serves every arc slot.
  const TreeArcSet treeArcs(runMarks ? state.Root.get() : nullptr);
  looks.Arcs.resize(store.Arc.size());
  for (int n = 1; n < static_cast<int>(store.Arc.size()); ++n) {
    const std::int32_t a = TopA(store.Arc[n]);
    const std::int32_t b = TopB(store.Arc[n]);
    if (a == 0 || !IsDrawableEnd(a) || !IsDrawableEnd(b)) {
      continue;
    }
    ArcLook& look = looks.Arcs[n];
    look.Drawn = true;
    look.Color = store.Selected == -n ? clRed : clBlack;
    if (runMarks && treeArcs.Contains(a, b)) {
      look.Color = clBlue;
      look.Width = kTreeArcWidth;
    }
    look.From = store.Top[a];
    look.To = store.Top[b];
    // On an odd difference the label point lies on TopA's side of the middle.
    const std::int64_t mx = look.From.X - Half(std::int64_t{look.From.X} - look.To.X);
    const std::int64_t my = look.From.Y - Half(std::int64_t{look.From.Y} - look.To.Y);
    if (IsNearPicture(mx, my, width, height)) {
      look.Labelled = true;
      look.LabelX = static_cast<int>(mx - 2);
      look.LabelY = static_cast<int>(my - 2);
    }
  }
  looks.Vertices.resize(store.Top.size());
  for (int n = 1; n < static_cast<int>(store.Top.size()); ++n) {
    const TPair p = store.Top[n];
    if (p.X == 0 || !IsNearPicture(p.X, p.Y, width, height)) {
      continue;
    }
    VertexLook& look = looks.Vertices[n];
    look.Drawn = true;
    look.At = p;
    look.Fill = store.Selected == n ? clRed : clBlue;
    if (runMarks) {
      if (n == state.StartTop || n == state.EndTop) {
        look.Fill = clFuchsia;
      } else if (state.Visited[n]) {
        look.Fill = clLime;
      }
    }
  }
  return looks;
}

PictureBox ChangedBox(const PictureLooks& before, const PictureLooks& now) {
  if (before.Width != now.Width || before.Height != now.Height ||
      before.Arcs.size() != now.Arcs.size() || before.Vertices.size() != now.Vertices.size()) {
    return {0, 0, now.Width, now.Height};
  }
  Reach reach;
  for (std::size_t n = 1; n < now.Arcs.size(); ++n) {
    if (before.Arcs[n] != now.Arcs[n]) {
      AddArc(reach, static_cast<int>(n), before.Arcs[n]);
      AddArc(reach, static_cast<int>(n), now.Arcs[n]);
    }
  }
  for (std::size_t n = 1; n < now.Vertices.size(); ++n) {
    if (before.Vertices[n] != now.Vertices[n]) {
      AddVertex(reach, static_cast<int>(n), before.Vertices[n]);
      AddVertex(reach, static_cast<int>(n), now.Vertices[n]);
    }
  }
  return reach.Within(now.Width, now.Height);
}

void DrawGraf(const PictureLooks& looks, const TImageList& glyphs, TBitmap& picture,
              PictureBox clip) {
  TCanvas canvas(picture);
  canvas.ClipTo(clip.Left, clip.Top, clip.Right, clip.Bottom);
  canvas.Pen.Width = 1;
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clWhite;
  canvas.Rectangle(0, 0, picture.Width(), picture.Height());
  for (int n = 1; n < static_cast<int>(looks.Arcs.size()); ++n) {
    const ArcLook& look = looks.Arcs[n];
    Reach reach;
    AddArc(reach, n, look);
    if (!Meets(reach.Within(picture.Width(), picture.Height()), clip)) {
      continue;
    }
    canvas.Pen.Width = look.Width;
    canvas.Pen.Color = look.Color;
    canvas.MoveTo(look.From.X, look.From.Y);
    canvas.LineTo(look.To.X, look.To.Y);
    if (look.Labelled) {
      DrawNumberLabel(canvas, glyphs, n, look.LabelX, look.LabelY, kRedGlyphs);
    }
  }
  canvas.Pen.Width = 1;
  canvas.Pen.Color = clBlack;
  for (int n = 1; n < static_cast<int>(looks.Vertices.size()); ++n) {
    const VertexLook& look = looks.Vertices[n];
    Reach reach;
    AddVertex(reach, n, look);
    if (!Meets(reach.Within(picture.Width(), picture.Height()), clip)) {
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
              TBitmap& picture) {
  DrawGraf(LooksOf(store, state, picture.Width(), picture.Height()), glyphs, picture,
           {0, 0, picture.Width(), picture.Height()});
}

TBitmap DrawGraf(const GraphStore& store, const SearchState& state, const TImageList& glyphs,
                 int width, int height) {
  // The frame's rectangle paints every pixel, so the bitmap starts unfilled.
  TBitmap picture = TBitmap::ForOverwrite(width, height);
  DrawGraf(store, state, glyphs, picture);
  return picture;
}

}  // namespace grafwalk
