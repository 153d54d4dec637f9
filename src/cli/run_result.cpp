/*
 * Folds a run into a RunResult one tick at a time and words the outcome as text or JSON. The tick
 * loop sets the inputs, the start and the first facts, then calls Add once per tick in the order
 * they ran. The outputs read the result after that, at the finish.
 */
#include "cli/run_result.h"

#include <algorithm>

#include "cli/json_writer.h"

namespace grafwalk::cli {

namespace {

std::string Joined(const std::vector<std::int32_t>& values) {
  std::string text;
  for (const std::int32_t v : values) {
    text += (text.empty() ? "" : " ") + std::to_string(v);
  }
  return text;
}

std::string ArcText(const TreeArcPair& arc) {
  return std::to_string(arc.Parent) + "-" + std::to_string(arc.Child);
}

// The linear search leaves a vertex at its first place however many later arcs lead to it.
void AddOnce(std::vector<std::int32_t>& order, std::int32_t v) {
  if (std::find(order.begin(), order.end(), v) == order.end()) {
    order.push_back(v);
  }
}

JsonWriter& Numbers(JsonWriter& json, const std::vector<std::int32_t>& values) {
  json.BeginArray();
  for (const std::int32_t v : values) {
    json.Value(v);
  }
  return json.EndArray();
}

}  // namespace

// Both arguments are taken by value and moved into the lists at the end, so whatever is needed
// from record must be read before that.
void RunResult::Add(TickRecord record, RunFacts facts) {
  for (const TreeArcPair& arc : record.NewArcs) {
    AddOnce(Order, arc.Child);
  }
  // A tick without a new best path leaves the earlier one standing.
  if (record.Best) {
    Best = *record.Best;
  }
  // Only a finishing tick carries the tree over. When a run stops without one, Tree stays empty
  // here and the tick loop fills it from the search.
  if (record.Finished) {
    Tree = record.FinalTree;
  }
  // The two lists grow together, so index i means the same tick in both, which the steps output
  // and the replay texts depend on.
  Ticks.push_back(std::move(record));
  Facts.push_back(std::move(facts));
}

std::string TraceLine(const TickRecord& record) {
  // Parts are gathered first and joined below, so that the separators do not depend on which of
  // them are present.
  std::vector<std::string> parts;
  if (!record.Marked.empty()) {
    parts.push_back("marked " + Joined(record.Marked));
  }
  if (record.Best) {
    parts.push_back("best " + Joined(record.Best->Vertices) + " (length " +
                    std::to_string(record.Best->Length) + ", count " +
                    std::to_string(record.Best->Count) + ")");
  }
  if (!record.NewArcs.empty()) {
    std::string text = "new";
    for (const TreeArcPair& arc : record.NewArcs) {
      text += " " + ArcText(arc);
    }
    parts.push_back(text);
  }
  if (record.Finished) {
    parts.emplace_back("done");
  }
  std::string line = "tick " + std::to_string(record.Number) + ":";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    line += (i == 0 ? " " : "; ") + parts[i];
  }
  return line;
}

std::string ResultText(const RunResult& result) {
  std::string text = "ticks: " + std::to_string(result.Ticks.size()) + "\n";
  text += "order: " + Joined(result.Order) + "\n";
  text += "tree:";
  for (const TreeArcPair& arc : result.Tree) {
    text += " " + ArcText(arc);
  }
  text += "\n";
  // Decided by Inputs.Task, so Inputs must be set before the result is worded, or the path lines
  // would not match the run.
  if (result.PathSearch()) {
    text += "path:";
    for (const std::int32_t v : result.Best.Vertices) {
      text += " " + std::to_string(v);
    }
    text += "\nlength: " + std::to_string(result.Best.Length) +
            "\ncount: " + std::to_string(result.Best.Count) + "\n";
  }
  return text;
}

std::string ResultJson(const RunResult& result) {
  JsonWriter json;
  json.BeginObject().Key("ticks").Value(static_cast<std::int64_t>(result.Ticks.size()));
  // Key returns the writer, which lets Numbers put the array straight after its key.
  Numbers(json.Key("order"), result.Order);
  json.Key("tree").BeginArray();
  for (const TreeArcPair& arc : result.Tree) {
    json.BeginArray().Value(arc.Parent).Value(arc.Child).EndArray();
  }
  json.EndArray();
  if (result.PathSearch()) {
    Numbers(json.Key("path"), result.Best.Vertices);
    json.Key("length").Value(result.Best.Length).Key("count").Value(result.Best.Count);
  }
  json.EndObject();
  // The newline ends the object's line, so callers print the string as it is.
  return json.Text() + "\n";
}

}  // namespace grafwalk::cli
