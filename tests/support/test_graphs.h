#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph_store.h"
#include "platform/bitmap.h"
#include "search/run_setup.h"
#include "search/search_tree.h"

namespace grafwalk::test {

// Vertices take slots 1, 2, ... in the order given; arcs likewise.
GraphStore MakeGraph(std::initializer_list<TPair> vertices, std::initializer_list<TPair> arcs);

// Vertices 1 (100, 100), 2 (200, 100), 3 (200, 200) and 4 (100, 200).
GraphStore Square(std::initializer_list<TPair> arcs);

// A white bitmap in a black one-pixel frame, as every picture starts.
TBitmap Framed(int width, int height);

// The run button's inputs.
RunInputs Inputs(RunTask task, RunOrder order, const char* from, const char* to,
                 PathCriterion criterion = PathCriterion::ByVertexCount);

// The graph file text of store: all 80 keys.
std::string GraphIni(const GraphStore& store);

// Puts a run in place as the set-up leaves it, without any checks.
void BeginRun(SearchState& state, TRunState kind, int start, int end, bool byArcLength = false);

// Steps until rsDone; returns the number of steps taken.
int StepToEnd(SearchState& state, const GraphStore& store);

// The tree's parent-child pairs below the start node, in walk order: "1-2 2-3".
std::string TreeText(const SearchState& state);

std::vector<int> VisitedVertices(const SearchState& state);

// The smallest box holding every pixel that is not white within the columns
// x0..x1-1 and the rows y0..y1-1 of bitmap, edges included.
struct InkBox {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;
  friend bool operator==(const InkBox&, const InkBox&) = default;
};
InkBox FindInk(const TBitmap& bitmap, int x0, int y0, int x1, int y1);

// The pixels of the columns x0..x1-1 and the rows y0..y1-1 of bitmap (all of
// it when no box is given) as rows of characters, one per line: '.' white,
// '#' black, 'o' red, 'b' blue, 'l' lime, 'f' fuchsia, 'g' green, '?' any other.
std::string Picture(const TBitmap& bitmap, int x0, int y0, int x1, int y1);
std::string Picture(const TBitmap& bitmap);

// Rows of an expected picture, as Picture gives them.
std::string Rows(std::initializer_list<std::string_view> rows);
std::vector<int> BestPathOf(const SearchState& state);

}  // namespace grafwalk::test
