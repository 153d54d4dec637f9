/*
 * Ticks a model to its end, folds the tick records into one report, and words that report as text
 * or JSON. RunToEnd needs a model whose run has already started, since it reads the start vertex
 * before the first tick. The wording functions only read what they are given, so they can be
 * called in any order afterwards.
 */
#include "cli/run_report.h"

#include <algorithm>

#include "cli/json_writer.h"

namespace grafwalk::cli {

namespace {

std::string Joined(const std::vector<std::int32_t>& values) {
  std::string text;
  for (const std::int32_t v : values) {
    // text is empty only before the first value, so no space leads: 1, 2 and 3 give "1 2 3".
    text += (text.empty() ? "" : " ") + std::to_string(v);
  }
  return text;
}

std::string ArcText(const TreeArcPair& arc) {
  return std::to_string(arc.Parent) + "-" + std::to_string(arc.Child);
}

// Keeps the order of first sight: a vertex that a later arc enters again stays where it was.
void AddOnce(std::vector<std::int32_t>& order, std::int32_t v) {
  if (std::find(order.begin(), order.end(), v) == order.end()) {
    order.push_back(v);
  }
}

// Returns the writer, and takes the one that Key returns, so a key and its array fit in one call.
JsonWriter& Numbers(JsonWriter& json, const std::vector<std::int32_t>& values) {
  json.BeginArray();
  for (const std::int32_t v : values) {
    json.Value(v);
  }
  return json.EndArray();
}

}  // namespace

RunReport RunToEnd(GrafModel& model, const std::function<void(const TickRecord&)>& afterTick) {
  RunReport report;
  // Order grows from the children of new arcs, so the start has to be put in by hand to come
  // first.
  report.Order.push_back(model.Search().StartTop);
  // A run of 20 vertices and 20 arcs is bounded; the cap only guards the loop.
  constexpr std::size_t kTickCap = 1 << 22;
  while (model.Running() && report.Ticks.size() < kTickCap) {
    TickRecord record = model.Tick();
    for (const TreeArcPair& arc : record.NewArcs) {
      AddOnce(report.Order, arc.Child);
    }
    if (record.Best) {
      report.Best = *record.Best;
    }
    if (record.Finished) {
      report.Tree = record.FinalTree;
    }
    // Calling an empty std::function would throw, hence the test. The call must come before the
    // push below, which moves the record away.
    if (afterTick) {
      afterTick(record);
    }
    report.Ticks.push_back(std::move(record));
  }
  // No FinalTree was taken if the model had nothing to tick or the cap ended the loop, so the tree
  // is read from the search as it stands.
  if (report.Ticks.empty() || !report.Ticks.back().Finished) {
    report.Tree = TreeArcs(model.Search());
  }
  return report;
}

std::string TraceLine(const TickRecord& record) {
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
  // A space leads the first part and a semicolon each later one. A tick with no parts ends at the
  // colon, as in "tick 4:".
  for (std::size_t i = 0; i < parts.size(); ++i) {
    line += (i == 0 ? " " : "; ") + parts[i];
  }
  return line;
}

std::string ReportText(const RunReport& report, bool pathSearch) {
  std::string text = "ticks: " + std::to_string(report.Ticks.size()) + "\n";
  text += "order: " + Joined(report.Order) + "\n";
  // Each arc brings its own leading space, so an empty tree leaves just "tree:" with nothing
  // trailing.
  text += "tree:";
  for (const TreeArcPair& arc : report.Tree) {
    text += " " + ArcText(arc);
  }
  text += "\n";
  if (pathSearch) {
    text += "path:";
    for (const std::int32_t v : report.Best.Vertices) {
      text += " " + std::to_string(v);
    }
    text += "\nlength: " + std::to_string(report.Best.Length) +
            "\ncount: " + std::to_string(report.Best.Count) + "\n";
  }
  return text;
}

std::string ReportJson(const RunReport& report, bool pathSearch) {
  JsonWriter json;
  json.BeginObject().Key("ticks").Value(static_cast<std::int64_t>(report.Ticks.size()));
  Numbers(json.Key("order"), report.Order);
  json.Key("tree").BeginArray();
  for (const TreeArcPair& arc : report.Tree) {
    // An arc is an array of two numbers, parent first, where the text form has "2-3".
    json.BeginArray().Value(arc.Parent).Value(arc.Child).EndArray();
  }
  json.EndArray();
  if (pathSearch) {
    Numbers(json.Key("path"), report.Best.Vertices);
    json.Key("length").Value(report.Best.Length).Key("count").Value(report.Best.Count);
  }
  json.EndObject();
  return json.Text() + "\n";
}

}  // namespace grafwalk::cli
