// GraphHistory: the graph's last 100 changes for undo and redo, and their text.
#pragma once

// The graph's last changes, to step back and forth through, and their text.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph_store.h"

namespace grafwalk {

// Both tables, every slot, leftovers in empty slots included: what a change
// changes. The selection is not part of it.
struct GraphTables {
  std::array<TPair, kSlotCount> Top{};
  std::array<TPair, kSlotCount> Arc{};

  friend bool operator==(const GraphTables&, const GraphTables&) = default;
};

GraphTables TablesOf(const GraphStore& store);
// Puts tables in place of both of store's tables; the selection stays.
void PutTables(GraphStore& store, const GraphTables& tables);

// The states of the graph around its last kMaxChanges changes, oldest first,
// and which of them the graph is in now. Undo steps one state back, Redo one
// forward; a new change forgets what could be redone.
class GraphHistory {
 public:
  static constexpr std::size_t kMaxChanges = 100;

  // No changes yet; the graph is in current.
  explicit GraphHistory(const GraphTables& current = {});

  // The graph went from before to after. When before is not the state the
  // history is in, the step to before is kept as a change of its own, so that
  // each undo still gives back exactly the tables before its change. Nothing
  // is kept when the two are equal.
  void Record(const GraphTables& before, const GraphTables& after);

  bool CanUndo() const;
  bool CanRedo() const;
  // The state stepped to, or nullptr when there is none to step to.
  const GraphTables* Undo();
  const GraphTables* Redo();

  // The state the graph is in.
  const GraphTables& Current() const;
  // How many changes the history holds, and how many of them can be undone.
  std::size_t Changes() const;
  std::size_t Undoable() const;

  // The history as text of printable ASCII lines, to keep where the front end
  // keeps things (a file, the browser's storage). owner names the graph it
  // belongs to, such as a file's absolute path: it goes into the text, so that
  // no graph ever takes another's history.
  std::string Text(std::string_view owner) const;
  // The history that Text wrote for owner; nullopt for anything else: a text
  // of another owner or another version, a malformed or cut one.
  static std::optional<GraphHistory> FromText(std::string_view text, std::string_view owner);

 private:
  std::vector<GraphTables> States;  // never empty
  std::size_t At = 0;
};

}  // namespace grafwalk
