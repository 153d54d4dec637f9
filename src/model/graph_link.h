// The graph in a link's fragment: the 80 numbers of both tables, written compactly and read back.
#pragma once

// A link to the page can carry a graph in its fragment: "g1." and the
// base64url (no padding) of the 80 numbers of slots 1 to 20 (every vertex's
// X, then every Y, then every arc's TopA, then every TopB), each as a
// zigzag varint of seven bits a byte, so that small numbers take one byte.

#include <string>
#include <string_view>

#include "graph/graph_store.h"
#include "model/graph_history.h"

namespace grafwalk {

enum class LinkProblem {
  None,
  NoGraph,       // the fragment is not a graph's at all
  OtherVersion,  // a graph's fragment of a version this program does not read
  Damaged,       // a graph's fragment that is cut short, altered or padded
};

struct LinkedGraph {
  LinkProblem Problem = LinkProblem::None;
  // Slots 1 to 20 as the link holds them; slot 0 is (0, 0). Empty tables
  // unless Problem is None.
  GraphTables Tables;
};

// The fragment, without the '#', that holds slots 1 to 20 of tables.
std::string GraphLinkFragment(const GraphTables& tables);
// The graph a fragment (without the '#') holds. Only the exact text
// GraphLinkFragment writes is read: anything else is a problem and no graph.
LinkedGraph ReadGraphLink(std::string_view fragment);

// What to tell when a link's graph cannot be read.
std::string_view LinkProblemText(LinkProblem problem);

// Whether the graph has neither a vertex nor an arc, so that replacing it
// loses nothing anyone drew.
bool HoldsNothing(const GraphStore& store);

}  // namespace grafwalk
