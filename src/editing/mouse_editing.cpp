/*
 * Turns presses and releases on the picture into edits of the graph tables. A press records its
 * point and may select a vertex; the release looks up the vertices nearest to both points and from
 * them adds, moves or deletes a vertex with the left button, or adds or deletes an arc with the
 * right. A release therefore relies on the DownPoint that the press stored. After a finished
 * search a click edits nothing: its release just sets the state back to idle.
 */
#include "editing/mouse_editing.h"

#include <algorithm>

namespace grafwalk {

namespace {

constexpr std::int32_t kSelectReach = 10;  // a press this near selects
constexpr std::int32_t kAddDistance = 10;  // farther than this adds
constexpr std::int32_t kDeleteReach = 5;   // a click this near deletes

// A vertex at x = 0 would read as an empty slot while its arcs still name it.
TPair VertexPosition(TPair point) { return point.X == 0 ? MakePoint(1, point.Y) : point; }

// With all twenty slots taken the slot comes back as 0 and the graph stays as it is.
void AddVertex(GraphStore& store, TPair at) {
  if (const int slot = FirstEmptyVertexSlot(store); slot != 0) {
    store.Top[slot] = VertexPosition(at);
  }
}

// An empty arc slot has 0 at both ends, so vertex must be 1 or more.
bool Touches(const TPair& arc, int vertex) { return TopA(arc) == vertex || TopB(arc) == vertex; }

void DeleteVertex(GraphStore& store, EditBoundary& boundary, int vertex) {
  // Selected and redrawn first, so that the selection is already set while the question is open.
  store.Selected = vertex;
  boundary.GrafRefresh();
  int attached = 0;
  for (int i = 1; i <= kMaxSlot; ++i) {
    attached += Touches(store.Arc[i], vertex) ? 1 : 0;
  }
  if (attached == 0 || boundary.AskYesNo(kDeleteVertexQuestion, kDeleteCaption)) {
    for (int i = 1; i <= kMaxSlot; ++i) {
      // An arc left behind would attach itself to whatever vertex AddVertex next puts in this
      // slot.
      if (Touches(store.Arc[i], vertex)) {
        store.Arc[i] = TPair{};
      }
    }
    store.Top[vertex] = TPair{};
  }
}

void LeftRelease(GraphStore& store, EditBoundary& boundary, const MousePoints& points,
                 NearestVertex a, NearestVertex b) {
  if (a.Number == 0 || (a.Dist > kAddDistance && b.Dist > kAddDistance)) {
    AddVertex(store, points.UpPoint);
  } else if (a.Number == b.Number && a.Dist < kDeleteReach && b.Dist < kDeleteReach) {
    DeleteVertex(store, boundary, a.Number);
  } else {
    // Reached, for example, with both points 7 away from the same vertex: too near to add, too far
    // to delete, so it moves.
    store.Top[a.Number] = VertexPosition(points.UpPoint);
  }
  store.Selected = 0;
  boundary.GrafRefresh();
}

void RightRelease(GraphStore& store, EditBoundary& boundary, NearestVertex a, NearestVertex b) {
  // Ordering the ends makes a drag from 5 to 2 and one from 2 to 5 name the same arc, (2, 5).
  const int p = std::min(a.Number, b.Number);
  const int q = std::max(a.Number, b.Number);
  if (p == 0) {
    boundary.GrafRefresh();
    return;
  }
  int found = 0;
  for (int i = 1; i <= kMaxSlot && found == 0; ++i) {
    if (TopA(store.Arc[i]) == p && TopB(store.Arc[i]) == q) {
      found = i;
    }
  }
  if (found != 0) {
    store.Selected = -found;
    boundary.GrafRefresh();
    if (boundary.AskYesNo(kDeleteArcQuestion, kDeleteCaption)) {
      store.Arc[found] = TPair{};
    }
    store.Selected = 0;
  } else if (const int slot = FirstEmptyArcSlot(store); slot != 0) {
    store.Arc[slot] = TPair{p, q};
  }
  boundary.GrafRefresh();
}

}  // namespace

NearestVertex FindNearestVertex(const GraphStore& store, TPair point) {
  int best = 0;
  // The search starts from slot 0, the corner, and a vertex must be strictly nearer to win. For
  // the point (3, 4) the corner is 5 away, so a vertex at (6, 8), also 5 away, loses and Number
  // stays 0.
  std::int32_t bestDist = Distance(point, store.Top[0]);
  const int slots = static_cast<int>(store.Top.size()) - 1;
  for (int i = 1; i <= slots; ++i) {
    const TPair vertex = store.Top[i];
    if (vertex.X == 0) {
      continue;
    }
    const std::int32_t dist = Distance(point, MakePoint(vertex.X, vertex.Y));
    if (dist < bestDist) {
      best = i;
      bestDist = dist;
    }
  }
  return NearestVertex{best, bestDist};
}

void Image1MouseDown(GraphStore& store, const SearchState& state, MousePoints& points,
                     EditBoundary& boundary, TMouseButton button, std::int32_t x,
                     std::int32_t y) {
  if (state.RunState == TRunState::rsDone) {
    return;
  }
  points.DownPoint = MakePoint(x, y);
  store.Selected = 0;
  const NearestVertex a = FindNearestVertex(store, points.DownPoint);
  if (button == TMouseButton::mbLeft && a.Number != 0 && a.Dist < kSelectReach) {
    store.Selected = a.Number;
  }
  boundary.GrafRefresh();
}

void Image1MouseUp(GraphStore& store, SearchState& state, MousePoints& points,
                   EditBoundary& boundary, TMouseButton button, std::int32_t x, std::int32_t y) {
  if (state.RunState == TRunState::rsDone) {
    state.RunState = TRunState::rsIdle;
    boundary.GrafRefresh();
    return;
  }
  points.UpPoint = MakePoint(x, y);
  const NearestVertex a = FindNearestVertex(store, points.DownPoint);
  const NearestVertex b = FindNearestVertex(store, points.UpPoint);
  switch (button) {
    case TMouseButton::mbLeft:
      LeftRelease(store, boundary, points, a, b);
      break;
    case TMouseButton::mbRight:
      RightRelease(store, boundary, a, b);
      break;
    case TMouseButton::mbMiddle:
      break;
  }
}

}  // namespace grafwalk
