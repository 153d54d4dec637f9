// The picture: how each arc and vertex looks, which box a change touches, and the drawing itself.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graph/graph_store.h"
#include "platform/bitmap.h"
#include "platform/image_list.h"
#include "search/search_tree.h"

namespace grafwalk {

inline constexpr int kPictureWidth = 433;
inline constexpr int kPictureHeight = 337;

// Columns Left..Right-1 and rows Top..Bottom-1 of the picture.
struct PictureBox {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool Empty() const { return Left >= Right || Top >= Bottom; }
  friend bool operator==(const PictureBox&, const PictureBox&) = default;
};

// The smallest box that holds both.
PictureBox UniteBoxes(const PictureBox& a, const PictureBox& b);

// What an arc's label shows: its slot number, or the arc's length as a path
// by arc length adds it up (ArcLength; 0 for a loop). Which one is the
// user's choice, never the graph's.
enum class ArcLabel : std::uint8_t { SlotNumber, Length };

// What an arc or a vertex puts on the picture, and nothing else: two that
// compare equal draw the same pixels.
struct ArcLook {
  bool Drawn = false;
  TPair From;
  TPair To;
  TColor Color = clBlack;
  int Width = 1;
  bool Labelled = false;
  // The number the label shows.
  int LabelNumber = 0;
  int LabelX = 0;
  int LabelY = 0;
  // Where its pixels can lie; empty when it is not drawn.
  PictureBox Box;

  friend bool operator==(const ArcLook&, const ArcLook&) = default;
};

struct VertexLook {
  bool Drawn = false;
  TPair At;
  TColor Fill = clBlue;
  // Where its pixels, its label's included, can lie; empty when it is not drawn.
  PictureBox Box;

  friend bool operator==(const VertexLook&, const VertexLook&) = default;
};

// The whole picture as its arcs and vertices look, by slot, in the order they
// are drawn.
struct PictureLooks {
  int Width = 0;
  int Height = 0;
  std::vector<ArcLook> Arcs;
  std::vector<VertexLook> Vertices;

  friend bool operator==(const PictureLooks&, const PictureLooks&) = default;
};

PictureLooks LooksOf(const GraphStore& store, const SearchState& state, int width = kPictureWidth,
                     int height = kPictureHeight, ArcLabel labels = ArcLabel::SlotNumber);
// The same for a caller that keeps the tree's arcs itself; treeArcs must be
// what TreeArcSet(state.Root) would gather.
PictureLooks LooksOf(const GraphStore& store, const SearchState& state, const TreeArcSet& treeArcs,
                     int width = kPictureWidth, int height = kPictureHeight,
                     ArcLabel labels = ArcLabel::SlotNumber);

// The looks of the picture on show, kept from one redraw to the next with
// what they were worked out from, so that after the ticks of a run, which
// change only marks and the tree, only the vertices whose marks changed and
// the arcs that joined or left the tree are worked out again; a change to the
// graph, the selection, the run's ends or the arcs' labels works out
// everything.
class KeptLooks {
 public:
  KeptLooks(int width = kPictureWidth, int height = kPictureHeight);
  // Brings the looks up to date (treeArcs as for LooksOf) and returns the box
  // that their change covers, as ChangedBox would: the whole picture the
  // first time.
  PictureBox Update(const GraphStore& store, const SearchState& state, const TreeArcSet& treeArcs,
                    ArcLabel labels = ArcLabel::SlotNumber);
  const PictureLooks& Looks() const { return Current; }
  // Whether Looks holds anything; after Forget the next Update covers the
  // whole picture, for a picture that no longer shows these looks.
  bool Known() const { return KnownLooks; }
  void Forget() { KnownLooks = false; }

 private:
  int Width;
  int Height;
  bool KnownLooks = false;
  PictureLooks Current;
  // What Current was worked out from.
  GraphStore Store;
  ArcLabel Labels = ArcLabel::SlotNumber;
  bool RunMarks = false;
  std::int32_t StartTop = 0;
  std::int32_t EndTop = 0;
  std::array<bool, kSlotCount> Visited{};
  TreeArcSet TreeArcs;
};

// The box outside which the pictures of two looks have the same pixels: every
// element drawn differently, where it was and where it is now. Empty when the
// pictures are the same.
PictureBox ChangedBox(const PictureLooks& before, const PictureLooks& now);

// The whole picture, drawn from nothing: the framed background, the arcs with
// their numbers, the vertices with theirs, the selection and, whenever
// RunState is not rsIdle, the run's marks, over every pixel of picture.
void DrawGraf(const GraphStore& store, const SearchState& state, const TImageList& glyphs,
              TBitmap& picture, ArcLabel labels = ArcLabel::SlotNumber);
// The same into a new bitmap of the given size.
TBitmap DrawGraf(const GraphStore& store, const SearchState& state, const TImageList& glyphs,
                 int width = kPictureWidth, int height = kPictureHeight,
                 ArcLabel labels = ArcLabel::SlotNumber);
// Only the pixels inside clip, each exactly as the whole picture has it.
void DrawGraf(const PictureLooks& looks, const TImageList& glyphs, TBitmap& picture,
              PictureBox clip);

}  // namespace grafwalk
