/*
 * Builds small graphs, run inputs and search states for tests, and turns the outcome into text,
 * boxes or vectors that an assertion can compare. BeginRun puts a state in place and must come
 * before StepToEnd, which steps that state over a graph until it is done. TreeText,
 * VisitedVertices and BestPathOf then read the result from the state. FindInk and Picture work on
 * bitmaps instead, and Rows spells the picture a test expects in the form Picture gives.
 */
#include "support/test_graphs.h"

#include <algorithm>

#include "graph/graph_file.h"
#include "platform/canvas.h"
#include "platform/ini_file.h"
#include "search/breadth_step.h"
#include "search/depth_step.h"

namespace grafwalk::test {

TBitmap Framed(int width, int height) {
  TBitmap bitmap(width, height, clWhite);
  TCanvas canvas(bitmap);
  canvas.Rectangle(0, 0, width, height);
  return bitmap;
}

GraphStore MakeGraph(std::initializer_list<TPair> vertices, std::initializer_list<TPair> arcs) {
  GraphStore store;
  // Slot 0 is left as the store made it. The lists must fit the store's tables, as nothing here
  // checks their length.
  int n = 1;
  for (const TPair& v : vertices) {
    store.Top[n++] = v;
  }
  // Arcs count their own slots from 1 again: {{1, 2}, {2, 3}} fills Arc[1] and Arc[2], whatever
  // the number of vertices.
  n = 1;
  for (const TPair& a : arcs) {
    store.Arc[n++] = a;
  }
  return store;
}

GraphStore Square(std::initializer_list<TPair> arcs) {
  return MakeGraph({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, arcs);
}

RunInputs Inputs(RunTask task, RunOrder order, const char* from, const char* to,
                 PathCriterion criterion) {
  RunInputs inputs;
  inputs.Task = task;
  inputs.Order = order;
  inputs.Criterion = criterion;
  inputs.StartText = from;
  inputs.EndText = to;
  return inputs;
}

std::string GraphIni(const GraphStore& store) {
  TIniFile ini = TIniFile::FromText("");
  WriteGraph(store, ini);
  return ini.Text();
}

void BeginRun(SearchState& state, TRunState kind, int start, int end, bool byArcLength) {
  state.RunState = kind;
  state.ByArcLength = byArcLength;
  state.ResetRun(start, end);
}

int StepToEnd(SearchState& state, const GraphStore& store) {
  int steps = 0;
  // The cap ends a run that does not reach rsDone, so such a test gets 100000 back and can fail
  // instead of hanging.
  while (state.RunState != TRunState::rsDone && steps < 100000) {
    ++steps;
    // Each step gets a fresh record that is then dropped; state alone carries the run forward.
    TickRecord record;
    if (state.RunState == TRunState::rsDepthWalk || state.RunState == TRunState::rsDepthPath) {
      DepthStep(state, store, record);
    } else {
      // A breadth step expects Level to be raised by its caller; the depth branch leaves Level
      // alone.
      ++state.Level;
      BreadthStep(state, store, record);
    }
  }
  return steps;
}

std::string TreeText(const SearchState& state) {
  std::string text;
  for (const TreeArcPair& arc : TreeArcs(state)) {
    // Text is empty just before the first pair, so spaces stand between pairs and not at the ends.
    text += (text.empty() ? "" : " ") + std::to_string(arc.Parent) + "-" +
            std::to_string(arc.Child);
  }
  return text;
}

std::vector<int> VisitedVertices(const SearchState& state) {
  const std::vector<std::int32_t> marked = MarkedVertices(state);
  return {marked.begin(), marked.end()};
}

InkBox FindInk(const TBitmap& bitmap, int x0, int y0, int x1, int y1) {
  // The box starts inside out, so the first inked pixel sets all four edges. Without ink it stays
  // so: a search of 0, 0, 10, 10 gives {10, 10, -1, -1}, which differs from a default InkBox.
  InkBox box{x1, y1, x0 - 1, y0 - 1};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (bitmap.Pixel(x, y) != clWhite) {
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
      }
    }
  }
  return box;
}

std::string Picture(const TBitmap& bitmap, int x0, int y0, int x1, int y1) {
  std::string text;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      switch (bitmap.Pixel(x, y)) {
        case clWhite: text += '.'; break;
        case clBlack: text += '#'; break;
        case clRed: text += 'o'; break;
        case clBlue: text += 'b'; break;
        case clLime: text += 'l'; break;
        case clFuchsia: text += 'f'; break;
        case clGreen: text += 'g'; break;
        default: text += '?'; break;
      }
    }
    text += '\n';
  }
  return text;
}

std::string Picture(const TBitmap& bitmap) {
  return Picture(bitmap, 0, 0, bitmap.Width(), bitmap.Height());
}

std::string Rows(std::initializer_list<std::string_view> rows) {
  std::string text;
  for (std::string_view row : rows) {
    text += row;
    // The last row ends in a line break too, as in Picture; otherwise equal pictures would compare
    // as different.
    text += '\n';
  }
  return text;
}

std::vector<int> BestPathOf(const SearchState& state) {
  const auto best = state.BestVertices();
  return {best.begin(), best.end()};
}

}  // namespace grafwalk::test
