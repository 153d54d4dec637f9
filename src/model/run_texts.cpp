/*
 * Turns the state of a run into plain facts, and those facts into window lines or JSON.
 * FactsAtStart gives the first facts, and FactsAfterTick builds each later set from the one before
 * it plus the state and record the tick left. Ticks must therefore be fed in order with none
 * skipped, or Order loses vertices. The wording functions never look at the search state: they
 * work from the facts and, for JSON, the tick's record.
 */
#include "model/run_texts.h"

#include <algorithm>

namespace grafwalk {

namespace {

bool IsBreadthFirst(TRunState kind) {
  return kind == TRunState::rsBreadthWalk || kind == TRunState::rsBreadthPath;
}

bool IsPathSearch(TRunState kind) {
  return kind == TRunState::rsDepthPath || kind == TRunState::rsBreadthPath;
}

// The stack: the tree path from the start node down to Current.
std::vector<std::int32_t> PathToCurrent(const SearchState& state) {
  // Climbing by Parent meets the newest vertex first, so the reverse below puts the start at the
  // bottom. A null Current, or one with a depth below 1, gives an empty path.
  std::vector<std::int32_t> path;
  for (const TGraf* node = state.Current; node != nullptr && node->Depth >= 1;
       node = node->Parent) {
    path.push_back(node->TopNo);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// The queue: the nodes of the newest level in walk order, which is the order
// the next breadth-first tick reaches them in.
std::vector<std::int32_t> NewestLevel(const SearchState& state) {
  std::vector<std::int32_t> level;
  for (const TGraf& node : state.Nodes()) {
    // The second test matters while Level is 0: nodes of depth 0 would match it, but they are not
    // listed.
    if (node.Depth == state.Level && node.Depth >= 1) {
      level.push_back(node.TopNo);
    }
  }
  return level;
}

// Keeps the position of the first marking: adding 2 to 1 2 5 changes nothing.
void AddOnce(std::vector<std::int32_t>& order, std::int32_t v) {
  if (std::find(order.begin(), order.end(), v) == order.end()) {
    order.push_back(v);
  }
}

// Each number brings its own leading space, so an empty list leaves just the heading with no
// trailing space.
std::string Listed(std::string text, const std::vector<std::int32_t>& vertices) {
  for (const std::int32_t v : vertices) {
    text += ' ';
    text += std::to_string(v);
  }
  return text;
}

std::string JsonNumbers(const std::vector<std::int32_t>& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += (i == 0 ? "" : ",") + std::to_string(values[i]);
  }
  return text + "]";
}

}  // namespace

RunFacts FactsAtStart(const SearchState& state) {
  RunFacts facts;
  facts.Kind = IsBreadthFirst(state.RunState) ? FrontierKind::Queue : FrontierKind::Stack;
  facts.PathSearch = IsPathSearch(state.RunState);
  // A StartTop of 0 gives an empty frontier rather than a vertex 0 in the list.
  if (state.StartTop != 0) {
    facts.Frontier.push_back(state.StartTop);
  }
  return facts;
}

RunFacts FactsAfterTick(const RunFacts& before, const SearchState& state,
                        const TickRecord& record) {
  RunFacts facts;
  facts.Kind = before.Kind;
  facts.PathSearch = before.PathSearch;
  facts.Finished = record.Finished;
  facts.Order = before.Order;
  // The record holds a path only when this tick found a better one; otherwise the earlier best is
  // carried over.
  facts.Best = record.Best ? record.Best : before.Best;
  if (facts.Kind == FrontierKind::Stack) {
    // A depth-first tick first marks the vertex on top of the stack; whatever
    // else it marks while backing out was marked before.
    if (!before.Frontier.empty()) {
      AddOnce(facts.Order, before.Frontier.back());
    }
    // The last tick still adds its vertex to Order above, but the frontier stays empty once the
    // run has finished.
    if (!facts.Finished) {
      facts.Frontier = PathToCurrent(state);
    }
  } else if (!facts.Finished) {
    // A breadth-first tick marks exactly the level it hangs.
    facts.Frontier = NewestLevel(state);
    for (const std::int32_t v : facts.Frontier) {
      AddOnce(facts.Order, v);
    }
  }
  return facts;
}

RunTexts TextsOf(const RunFacts& facts) {
  const bool stack = facts.Kind == FrontierKind::Stack;
  RunTexts texts;
  texts.Order = Listed("Порядок обхода:", facts.Order);
  if (facts.Finished) {
    texts.Frontier = stack ? "Стек пуст" : "Очередь пуста";
  } else {
    texts.Frontier = Listed(stack ? "Стек:" : "Очередь:", facts.Frontier);
  }
  // A plain walk has a result only at its end, while a path search words its best path as soon as
  // there is one.
  if (!facts.PathSearch) {
    if (facts.Finished) {
      texts.Result = "Посещено вершин: " + std::to_string(facts.Order.size());
    }
  } else if (facts.Best) {
    // With vertices 1 2 5, length 7 and count 3, a finished run reads "Путь: 1 2 5, длина 7,
    // вершин 3".
    const std::string length = std::to_string(facts.Best->Length);
    const std::string count = std::to_string(facts.Best->Count);
    if (facts.Finished) {
      texts.Result = Listed("Путь:", facts.Best->Vertices) + ", длина " + length + ", вершин " +
                     count;
      if (!stack) {
        // A breadth-first path has the fewest arcs, not always the least length.
        texts.Result += " — наименьшее число дуг";
      }
    } else {
      texts.Result = Listed("Лучший путь:", facts.Best->Vertices) + " (длина " + length +
                     ", вершин " + count + ")";
    }
  } else if (facts.Finished) {
    // A search still running with no path yet falls through every branch and leaves Result empty.
    texts.Result = "Путь не найден";
  }
  return texts;
}

// All values are numbers, booleans or fixed words, so nothing here needs JSON escaping.
std::string StepsJsonLine(const TickRecord& record, const RunFacts& facts) {
  std::string line = "{\"tick\":" + std::to_string(record.Number);
  line += ",\"marked\":" + JsonNumbers(record.Marked);
  line += ",\"new\":[";
  for (std::size_t i = 0; i < record.NewArcs.size(); ++i) {
    line += (i == 0 ? "[" : ",[") + std::to_string(record.NewArcs[i].Parent) + "," +
            std::to_string(record.NewArcs[i].Child) + "]";
  }
  line += "],\"best\":";
  // Taken from the record, not from facts.Best, which would repeat an older path at every later
  // tick.
  if (record.Best) {
    line += "{\"path\":" + JsonNumbers(record.Best->Vertices) +
            ",\"length\":" + std::to_string(record.Best->Length) +
            ",\"count\":" + std::to_string(record.Best->Count) + "}";
  } else {
    line += "null";
  }
  line += ",\"frontier\":{\"kind\":\"";
  line += facts.Kind == FrontierKind::Stack ? "stack" : "queue";
  line += "\",\"vertices\":" + JsonNumbers(facts.Frontier) + "}";
  line += ",\"order\":" + JsonNumbers(facts.Order);
  line += ",\"finished\":";
  line += facts.Finished ? "true" : "false";
  return line + "}";
}

}  // namespace grafwalk
