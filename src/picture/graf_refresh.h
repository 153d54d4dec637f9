#pragma once

#include "graph/graph_store.h"
#include "platform/bitmap.h"
#include "platform/image_list.h"
#include "search/search_tree.h"

namespace grafwalk {

inline constexpr int kPictureWidth = 433;
inline constexpr int kPictureHeight = 337;

// The whole picture, drawn from nothing: the framed background, the arcs with
// their numbers, the vertices with theirs, the selection and, whenever
// RunState is not rsIdle, the run's marks, over every pixel of picture.
void DrawGraf(const GraphStore& store, const SearchState& state, const TImageList& glyphs,
              TBitmap& picture);
// The same into a new bitmap of the given size.
TBitmap DrawGraf(const GraphStore& store, const SearchState& state, const TImageList& glyphs,
                 int width = kPictureWidth, int height = kPictureHeight);

}  // namespace grafwalk
