// The mouse on the picture: what a press and a release do to the graph, and their questions.
#pragma once

#include <cstdint>
#include <string>

#include "graph/graph_store.h"
#include "search/search_tree.h"

namespace grafwalk {

inline constexpr const char* kDeleteCaption = "Удаление";
inline constexpr const char* kDeleteVertexQuestion = "К этой вершине привязаны дуги. Удалить?";
inline constexpr const char* kDeleteArcQuestion = "Удалить дугу?";

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Where the last press and release on the picture happened.
struct MousePoints {
  TPair DownPoint;
  TPair UpPoint;
};

// What an edit needs of the window: the redraw and the Yes/No question.
class EditBoundary {
 public:
  virtual ~EditBoundary() = default;
  virtual void GrafRefresh() = 0;
  // True only for the answer Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
};

struct NearestVertex {
  int Number = 0;  // 0: the corner (0, 0) is as near as every vertex
  std::int32_t Dist = 0;
};

NearestVertex FindNearestVertex(const GraphStore& store, TPair point);

void Image1MouseDown(GraphStore& store, const SearchState& state, MousePoints& points,
                     EditBoundary& boundary, TMouseButton button, std::int32_t x,
                     std::int32_t y);

void Image1MouseUp(GraphStore& store, SearchState& state, MousePoints& points,
                   EditBoundary& boundary, TMouseButton button, std::int32_t x, std::int32_t y);

}  // namespace grafwalk
