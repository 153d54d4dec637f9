// GrafModel: the graph, its saves, the run, the mouse and the picture, for every front end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editing/mouse_editing.h"
#include "editing/mouse_gate.h"
#include "graph/graph_file.h"
#include "graph/graph_store.h"
#include "model/graph_history.h"
#include "model/run_history.h"
#include "model/run_texts.h"
#include "model/tick_record.h"
#include "platform/bitmap.h"
#include "picture/graf_refresh.h"
#include "platform/image_list.h"
#include "search/run_setup.h"
#include "search/search_tree.h"

namespace grafwalk {

enum class SaveStatus { Saved, Failed, Changed };

struct SaveResult {
  SaveStatus Status = SaveStatus::Saved;
  // Failed: "Unable to write to <path>"; Changed: "<path> changed on disk; not
  // written", what is left to say when nobody can be asked.
  std::string Message;
};

// What an undo or a redo did: nothing, only took a finished run's marks off
// the picture (as the first click on it does), or put back the graph of
// another state. The host redraws unless it did nothing.
enum class UndoStep { None, MarksCleared, Restored };

// What to ask before a save writes over a graph someone else changed.
inline constexpr std::string_view kOverwriteQuestion =
    "Файл изменён другой программой. Перезаписать?";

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
  // in memory the text itself takes them. A file that was unreadable when it
  // was last read is never written over, even if it can be read now: it would
  // lose what it held. A file whose bytes differ from those last read or
  // written there (or that has appeared since it was found missing) is left
  // as it is and comes back as Changed, so that nobody's edits are lost
  // unasked; Overwrite then writes the keys into the file as it is now.
  [[nodiscard]] SaveResult Save();
  [[nodiscard]] SaveResult Overwrite();
  // Writes the graph into the file at path, new or not, as a save writes it
  // (only the 80 keys change in a file that is there) but without the check
  // for changes: whoever chose the file chose to write over it. A file that
  // cannot be read is never written over. Once written it is the graph file,
  // read, saved and keeping the history from then on, the history so far
  // included; on failure nothing changes.
  [[nodiscard]] SaveResult SaveAs(std::string path);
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
  // For a graph that the front end keeps itself (the browser's storage): the
  // bytes it found there or put there (nullopt: nothing is there), which a
  // later ChangedElsewhere is held against. The graph is not touched.
  void Kept(std::optional<std::string_view> bytes);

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
  // Whether the arcs' labels show their lengths (ArcLabel::Length) rather
  // than their slot numbers: the user's choice, which the host keeps, never
  // the graph file's. It may change at any time, during a run too; the next
  // Redraw draws and reports what it changed, and a run's history shows
  // every tick with the new labels from then on.
  bool ShowLengths() const;
  void SetShowLengths(bool on);

  // The mouse, as the front end saw it: every press and release on the
  // picture, and every release of a button pressed there, wherever it
  // happened. Which of them edit is the model's rule (MouseGate); the
  // questions and the mid-edit redraw go through boundary.
  void MouseDown(TMouseButton button, int x, int y, PointerPlace place, EditBoundary& boundary);
  void MouseUp(TMouseButton button, int x, int y, PointerPlace place, EditBoundary& boundary);
  // "Очистить": empties the graph (the host redraws).
  void Clear();
  // Puts slots 1 to 20 of tables in place of the graph's, as one change
  // that can be undone (a graph from a link); slot 0 stays. Not during a run,
  // when it does nothing; a finished run's marks go with the graph they were of.
  void TakeGraph(const GraphTables& tables);

  // The graph's history: every release on the picture and every "Очистить"
  // that changes the tables is a change, and Undo and Redo step through the
  // last GraphHistory::kMaxChanges of them. Neither acts during a run or
  // while an edit is asking its question; while a finished run is on show,
  // either only takes its marks off. A load starts a history of its own.
  UndoStep Undo();
  UndoStep Redo();
  // Whether there is a change to undo or redo, now that no run is on.
  bool CanUndo() const;
  bool CanRedo() const;
  const GraphHistory& GraphChanges() const;
  // Where a graph file's history is kept between runs: folder, the user's
  // data folder, or nowhere when it is empty. Set before LoadFile, which then
  // takes the file's history from there; each save of the file puts it back,
  // and a history that cannot be kept never fails the save.
  void KeepGraphHistoryIn(std::string folder);
  // For a graph the front end keeps itself (the browser's storage): the text
  // of the history it kept with it, under owner. It is taken only when it is
  // owner's, the last read went well and the graph is the state the history
  // was in; otherwise it is dropped and the history starts again at the graph.
  bool AdoptGraphHistory(std::string_view text, std::string_view owner);
  std::string GraphHistoryText(std::string_view owner) const;

  const GraphStore& Graph() const;
  const SearchState& Search() const;

  // The run's history, from a successful Start until the next Start, "Очистить",
  // a load, or a mouse press or release that edits or clears the result: the
  // picture and facts of every tick so far, tick 0 (the graph without marks)
  // included. StepBack and StepForward move the shown tick by one and put its
  // picture into the model's bitmap, with LastChange the box they changed (a
  // Redraw reports it as well); the host offers them while a run is paused or
  // after it finished. StepForward does nothing at the newest tick, where a
  // paused run's step makes a new tick instead; a Tick, and ToNewest when a
  // paused run goes on, first return to the newest tick.
  bool StepBack();
  bool StepForward();
  bool ToNewest();
  bool AtNewest() const;
  int HistoryLength() const;
  int ShownTick() const;
  // The facts and the three texts of the shown tick; nullopt and empty texts
  // without a history.
  std::optional<RunFacts> ShownFacts() const;
  RunTexts ShownTexts() const;
  // The facts after the newest tick, for a host that reports every tick.
  const RunFacts* NewestFacts() const;
  // The inputs of the Start that began the history, for a front end that
  // makes the run again (a replay); nullopt without a history.
  std::optional<RunInputs> HistoryInputs() const;
  std::size_t HistoryBytes() const;

 private:
  SaveResult Write(bool overwrite);
  void KeepHistory();
  void ForgetFinishedRun();
  // Runs an edit of the tables and records what it changed.
  template <typename Edit>
  void Recorded(Edit&& edit);
  UndoStep StepGraph(const GraphTables* (GraphHistory::*move)());
  void BeginHistory();
  void EndHistory();
  void PrepareHistoryTick();
  void RecordHistoryTick(const TickRecord& record);
  // Makes Shown the newest tick's picture.
  void DrawNewest();
  // A Redraw of the model's own, whose box the host's next Redraw reports.
  void DrawUnreported();
  void ShowUnreported(const PictureBox& box);
  // Draws every tick of the history again with the labels now chosen, the
  // shown tick staying shown.
  void RedrawHistory();
  // Keeps treeArcs up with what a tick did to the tree.
  static void FollowTree(TreeArcSet& treeArcs, const SearchState& state, const TickRecord& record);

  GraphStore Store;
  SearchState State;
  MousePoints Points;
  MouseGate Gate;
  TImageList Glyphs;
  TBitmap Shown;
  // The run tree's arcs, kept up from Start and the tick records rather than
  // gathered from the whole tree at every redraw.
  TreeArcSet TreeArcs;
  // How the picture in Shown looks; nothing is known before the first Redraw.
  KeptLooks ShownLooks;
  ArcLabel Labels = ArcLabel::SlotNumber;
  PictureBox Changed;
  std::string File;
  // The INI text of a graph that lives in memory rather than in a file.
  std::optional<std::string> HeldText;
  LoadResult Read;
  // The bytes last read or written where the graph is kept; nullopt when
  // nothing was there.
  std::optional<std::string> Known;
  int Ticks = 0;
  // What the run in the history was started with.
  RunInputs StartedWith;
  RunHistory History;
  RunInputs HistoryRun;
  // What the model's own drawing and history moves changed in Shown since the
  // host's last Redraw.
  PictureBox Unreported;
  GraphHistory Changes;
  // True while an edit runs, its questions included.
  bool Editing = false;
  std::string GraphHistoryFolder;
  // What the file's history is kept under; empty when it is kept nowhere.
  std::string GraphHistoryName;
};

}  // namespace grafwalk
