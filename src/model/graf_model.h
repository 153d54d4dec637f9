#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editing/mouse_editing.h"
#include "graph/graph_file.h"
#include "graph/graph_store.h"
#include "model/tick_record.h"
#include "platform/bitmap.h"
#include "picture/graf_refresh.h"
#include "platform/image_list.h"
#include "search/run_setup.h"
#include "search/search_tree.h"

namespace grafwalk {

// The graph, the run, the mouse and the picture, as every front end uses
// them: it knows nothing of timers, forms or message boxes. A host arms its
// timer when Start says Started, calls Tick once per timer tick and reads in
// the record what the tick did, and redraws when it likes.
class GrafModel {
 public:
  GrafModel();

  // The graph file. LoadFile reads the named file and says whether it was
  // read, missing or unreadable (either gives the empty graph; what to tell
  // the user is the front end's choice); LoadText takes an INI text held in
  // memory (the browser's localStorage, an opened file). Either replaces both
  // tables.
  LoadResult LoadFile(std::string path);
  void LoadText(std::string_view text);
  // Writes the 80 keys into the INI text and puts it on disk; for a text held
  // in memory the text itself takes them. A failure comes back as the message.
  [[nodiscard]] std::optional<std::string> Save();
  // The INI text with the 80 keys written in, as a save would write it.
  std::string SaveText();
  // The file LoadFile was given; empty for a text held in memory.
  const std::string& FileName() const;
  // How the last LoadFile or LoadText went, until the next one.
  const LoadResult& LastRead() const;
  // Whether current, the graph's bytes where it is kept now (nullopt: nothing
  // is kept there), differ from the bytes this model last read there or put
  // there, so that someone else has changed them meanwhile.
  bool ChangedElsewhere(const std::optional<std::string_view>& current) const;

  // The run. Start checks and sets up (refused: nothing changes, see
  // SetupMessage); Tick makes one tick and says what it did. Running() is true
  // from a successful Start until the finishing tick; a Tick outside that
  // does nothing and gives a record numbered 0.
  SetupResult Start(const RunInputs& inputs);
  TickRecord Tick();
  bool Running() const;

  // The picture: Redraw draws the graph and run into the model's own bitmap
  // (kPictureWidth x kPictureHeight, reused, never reallocated) and returns it.
  // Only what changed since the last Redraw is drawn again, so that a tick
  // costs what it changes; LastChange is the box it covered (the whole
  // picture the first time, empty when nothing changed).
  const TBitmap& Redraw();
  const TBitmap& Picture() const;
  PictureBox LastChange() const;

  // The mouse on the picture; the questions and the mid-edit redraw go
  // through boundary.
  void MouseDown(TMouseButton button, int x, int y, EditBoundary& boundary);
  void MouseUp(TMouseButton button, int x, int y, EditBoundary& boundary);
  // "Очистить": empties the graph (the host redraws).
  void Clear();

  const GraphStore& Graph() const;
  const SearchState& Search() const;

 private:
  GraphStore Store;
  SearchState State;
  MousePoints Points;
  TImageList Glyphs;
  TBitmap Shown;
  // The run tree's arcs, kept up from Start and the tick records rather than
  // gathered from the whole tree at every redraw.
  TreeArcSet TreeArcs;
  // How the picture in Shown looks; nothing is known before the first Redraw.
  KeptLooks ShownLooks;
  PictureBox Changed;
  std::string File;
  // The INI text of a graph that lives in memory rather than in a file.
  std::optional<std::string> HeldText;
  LoadResult Read;
  // The bytes last read or written where the graph is kept; nullopt when
  // nothing was there.
  std::optional<std::string> Known;
  int Ticks = 0;
};

}  // namespace grafwalk
