#include "support/test_graphs.h"

#include <algorithm>
#include <functional>

#include "search/breadth_step.h"
#include "search/depth_step.h"

namespace grafwalk::test {

GraphStore MakeGraph(std::initializer_list<TPair> vertices, std::initializer_list<TPair> arcs) {
  GraphStore store;
  int n = 1;
  for (const TPair& v : vertices) {
    store.Top[n++] = v;
  }
  n = 1;
  for (const TPair& a : arcs) {
    store.Arc[n++] = a;
  }
  return store;
}

GraphStore Square(std::initializer_list<TPair> arcs) {
  return MakeGraph({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, arcs);
}

void BeginRun(SearchState& state, TRunState kind, int start, int end, bool byArcLength) {
  state.RunState = kind;
  state.ByArcLength = byArcLength;
  state.StartTop = start;
  state.EndTop = end;
  state.Level = 0;
  state.BestCount = 0;
  state.BestLength = 0;
  state.Visited.fill(false);
  state.Root = std::make_unique<TGraf>();
  state.Current = &MakeChild(*state.Root, start, 0);
}

int StepToEnd(SearchState& state, const GraphStore& store) {
  int steps = 0;
  while (state.RunState != TRunState::rsDone && steps < 100000) {
    ++steps;
    if (state.RunState == TRunState::rsDepthWalk || state.RunState == TRunState::rsDepthPath) {
      DepthStep(state, store);
    } else {
      ++state.Level;
      BreadthStep(state, store);
    }
  }
  return steps;
}

std::string TreeText(const SearchState& state) {
  std::string text;
  std::function<void(const TGraf&)> walk = [&](const TGraf& node) {
    if (node.Depth >= 2) {
      text += (text.empty() ? "" : " ") + std::to_string(node.Parent->TopNo) + "-" +
              std::to_string(node.TopNo);
    }
    for (int v = 1; v <= kMaxSlot; ++v) {
      if (node.Child[v]) {
        walk(*node.Child[v]);
      }
    }
  };
  if (state.Root) {
    walk(*state.Root);
  }
  return text;
}

std::vector<int> VisitedVertices(const SearchState& state) {
  std::vector<int> marked;
  for (int v = 1; v <= kMaxSlot; ++v) {
    if (state.Visited[v]) {
      marked.push_back(v);
    }
  }
  return marked;
}

InkBox FindInk(const TBitmap& bitmap, int x0, int y0, int x1, int y1) {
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
    text += '\n';
  }
  return text;
}

std::vector<int> BestPathOf(const SearchState& state) {
  return {state.BestPath.begin(), state.BestPath.begin() + state.BestCount};
}

void RecordingBoundary::SetTimerTag(int tag) {
  Tag = tag;
  Calls.push_back("tag " + std::to_string(tag));
}

void RecordingBoundary::SetTimerInterval(int milliseconds) {
  Interval = milliseconds;
  Calls.push_back("interval " + std::to_string(milliseconds));
}

void RecordingBoundary::SetTimerEnabled(bool enabled) {
  TimerOn = enabled;
  Calls.push_back(enabled ? "timer on" : "timer off");
}

void RecordingBoundary::SetFormEnabled(bool enabled) {
  FormOn = enabled;
  Calls.push_back(enabled ? "form on" : "form off");
}

void RecordingBoundary::GrafRefresh() { Calls.push_back("refresh"); }

void RecordingBoundary::ShowMessage(const std::string& text) {
  Messages.push_back(text);
  Calls.push_back("message " + text);
}

}  // namespace grafwalk::test
