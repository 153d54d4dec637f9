/*
 * Ties one graph to its storage, its run, its undo history and its picture. Loads, edits, undo
 * steps and run ticks change Store or State, and Redraw later compares these with the looks last
 * drawn and paints the difference into Shown. Known holds the bytes last seen in storage, against
 * which a save checks for foreign changes. Two histories are kept apart: Changes holds states of
 * the graph for undo, while History holds the pictures of one run and is ended before the graph it
 * ran on is altered.
 */
#include "model/graf_model.h"

#include <cstddef>
#include <utility>

#include "model/history_file.h"
#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "platform/ini_file.h"
#include "search/run_driver.h"

namespace grafwalk {

// A new model holds an empty graph in memory, as if from an empty text; its
// picture stays white until the first Redraw.
GrafModel::GrafModel()
    : Glyphs(MakeNumberGlyphs()),
      Shown(kPictureWidth, kPictureHeight),
      ShownLooks(kPictureWidth, kPictureHeight),
      HeldText("") {}

LoadResult GrafModel::LoadFile(std::string path) {
  EndHistory();
  ForgetFinishedRun();
  File = std::move(path);
  HeldText.reset();
  TIniFile ini(File);
  Read = LoadGraph(Store, ini);
  // Stays nullopt for a missing or unreadable file, so a file that turns up later counts as
  // changed elsewhere.
  Known.reset();
  if (Read.Status == LoadStatus::Read) {
    Known = ini.Text();
  }
  // Starts afresh at the loaded graph first; a kept history replaces this only if one is found
  // below and AdoptGraphHistory accepts it.
  Changes = GraphHistory(TablesOf(Store));
  GraphHistoryName.clear();
  if (!GraphHistoryFolder.empty()) {
    GraphHistoryName = HistoryOwner(File);
    if (Read.Status == LoadStatus::Read) {
      if (const std::optional<std::string> kept =
              ReadHistoryFile(HistoryFilePath(GraphHistoryFolder, GraphHistoryName))) {
        AdoptGraphHistory(*kept, GraphHistoryName);
      }
    }
  }
  return Read;
}

void GrafModel::LoadText(std::string_view text) {
  EndHistory();
  ForgetFinishedRun();
  File.clear();
  HeldText = std::string(text);
  TIniFile ini = TIniFile::FromText(text);
  Read = LoadGraph(Store, ini);
  Known = HeldText;
  Changes = GraphHistory(TablesOf(Store));
  // Without a name KeepHistory writes nothing, so the undo history of a held text reaches no file
  // from here.
  GraphHistoryName.clear();
}

// A finished run's marks belong to the graph it ran on, not to one read
// after it.
void GrafModel::ForgetFinishedRun() {
  if (State.RunState == TRunState::rsDone) {
    State.RunState = TRunState::rsIdle;
  }
}

SaveResult GrafModel::Save() { return Write(false); }

SaveResult GrafModel::Overwrite() { return Write(true); }

SaveResult GrafModel::Write(bool overwrite) {
  // A held text has no disk behind it: the save cannot come back as Changed, and overwrite makes
  // no difference.
  if (HeldText) {
    *HeldText = SaveText();
    Known = HeldText;
    return {};
  }
  // Tested before overwrite is looked at, so Overwrite is refused as well. The status is that of
  // the last load, not of the file now.
  if (Read.Status == LoadStatus::Unreadable) {
    return {SaveStatus::Failed, "Unable to write to " + File};
  }
  // The keys go into the very bytes compared, so that nothing read between
  // the look and the write is lost.
  TIniFile ini(File);
  const IniReadStatus now = ini.ReadResult().Status;
  if (!overwrite && now != IniReadStatus::Unreadable) {
    const std::optional<std::string> current =
        now == IniReadStatus::Read ? std::optional<std::string>(ini.Text()) : std::nullopt;
    if (ChangedElsewhere(current)) {
      return {SaveStatus::Changed, File + " changed on disk; not written"};
    }
  }
  WriteGraph(Store, ini);
  if (std::optional<std::string> failure = ini.UpdateFile()) {
    return {SaveStatus::Failed, std::move(*failure)};
  }
  // Set only after the write succeeded; after a failure the next Save still compares with the
  // bytes last known to be there.
  Known = ini.Text();
  KeepHistory();
  return {};
}

// Every step that can fail comes before the first member is assigned, which is what leaves the
// model on its old file after a failure.
SaveResult GrafModel::SaveAs(std::string path) {
  TIniFile ini(path);
  if (ini.ReadResult().Status == IniReadStatus::Unreadable) {
    return {SaveStatus::Failed, "Unable to write to " + path};
  }
  WriteGraph(Store, ini);
  if (std::optional<std::string> failure = ini.UpdateFile()) {
    return {SaveStatus::Failed, std::move(*failure)};
  }
  File = std::move(path);
  HeldText.reset();
  // Drops the old file's read result, which Write and AdoptGraphHistory would otherwise go on
  // applying to the new file.
  Read = LoadResult{};
  Known = ini.Text();
  GraphHistoryName = GraphHistoryFolder.empty() ? std::string() : HistoryOwner(File);
  KeepHistory();
  return {};
}

// The graph is safe on disk; its history is a comfort, whose loss is no
// reason to keep the window open.
void GrafModel::KeepHistory() {
  if (!GraphHistoryName.empty()) {
    static_cast<void>(KeepHistoryFile(HistoryFilePath(GraphHistoryFolder, GraphHistoryName),
                                      Changes.Text(GraphHistoryName)));
  }
}

// The keys go into a temporary TIniFile, so neither HeldText nor the file on disk changes here;
// Write stores the result itself.
std::string GrafModel::SaveText() {
  TIniFile ini = HeldText ? TIniFile::FromText(*HeldText) : TIniFile(File);
  WriteGraph(Store, ini);
  return ini.Text();
}

const std::string& GrafModel::FileName() const { return File; }

const LoadResult& GrafModel::LastRead() const { return Read; }

bool GrafModel::ChangedElsewhere(const std::optional<std::string_view>& current) const {
  // With either side absent, they differ exactly when the other is present: a file deleted since
  // the load counts as changed, one missing both times does not.
  if (!current || !Known) {
    return current.has_value() != Known.has_value();
  }
  return *current != *Known;
}

void GrafModel::Kept(std::optional<std::string_view> bytes) {
  Known = bytes ? std::optional<std::string>(*bytes) : std::nullopt;
}

SetupResult GrafModel::Start(const RunInputs& inputs) {
  const SetupResult result = StartRun(State, Store, inputs);
  if (result == SetupResult::Started) {
    Ticks = 0;
    // RedrawHistory starts the run again from these inputs when the labels change.
    StartedWith = inputs;
    // A fresh tree: the start node under the root.
    TreeArcs = TreeArcSet(State.Root.get());
    BeginHistory();
    HistoryRun = inputs;
  }
  return result;
}

TickRecord GrafModel::Tick() {
  TickRecord record;
  if (!Running()) {
    return record;
  }
  // Must come before RunTick: it brings Shown to the picture before this tick, whose pixels the
  // history keeps so that it can step back.
  PrepareHistoryTick();
  record.Number = ++Ticks;
  RunTick(State, Store, record);
  // Must precede RecordHistoryTick, which draws the tick's picture from TreeArcs.
  FollowTree(TreeArcs, State, record);
  RecordHistoryTick(record);
  return record;
}

// Works on its arguments alone, so that RedrawHistory can replay a run on a state and arc set of
// its own. An ordinary tick only adds arcs; the finishing one rebuilds the set.
void GrafModel::FollowTree(TreeArcSet& treeArcs, const SearchState& state,
                           const TickRecord& record) {
  if (record.Finished) {
    // The finish may have cut the tree down to the best path; the start node
    // stays under the root.
    treeArcs = TreeArcSet();
    treeArcs.Add(state.StartTop, 0);
    for (const TreeArcPair& arc : record.FinalTree) {
      treeArcs.Add(arc.Parent, arc.Child);
    }
  } else {
    for (const TreeArcPair& arc : record.NewArcs) {
      treeArcs.Add(arc.Parent, arc.Child);
    }
  }
}

bool GrafModel::Running() const { return IsRunning(State); }

const TBitmap& GrafModel::Redraw() {
  Changed = ShownLooks.Update(Store, State, TreeArcs, Labels);
  if (!Changed.Empty()) {
    DrawGraf(ShownLooks.Looks(), Glyphs, Shown, Changed);
  }
  // Unreported covers pixels already drawn into Shown by the model itself, so it joins the box
  // only after the drawing. Emptying it in the same step makes each such change reported to the
  // host once.
  Changed = UniteBoxes(Changed, std::exchange(Unreported, PictureBox{}));
  return Shown;
}

PictureBox GrafModel::LastChange() const { return Changed; }

bool GrafModel::ShowLengths() const { return Labels == ArcLabel::Length; }

void GrafModel::SetShowLengths(bool on) {
  const ArcLabel labels = on ? ArcLabel::Length : ArcLabel::SlotNumber;
  if (labels == Labels) {
    return;
  }
  Labels = labels;
  // Redraws the recorded ticks, if there are any; otherwise it returns at once and the next Redraw
  // picks up the new labels.
  RedrawHistory();
}

const TBitmap& GrafModel::Picture() const { return Shown; }

void GrafModel::MouseDown(TMouseButton button, int x, int y, PointerPlace place,
                          EditBoundary& boundary) {
  if (!Gate.Press(button, place)) {
    return;
  }
  // A press on a finished run's result is ignored; any other press edits.
  if (State.RunState != TRunState::rsDone) {
    EndHistory();
  }
  // Runs outside Recorded, so a press adds no entry to Changes; the release does the recording.
  Image1MouseDown(Store, State, Points, boundary, button, x, y);
}

void GrafModel::MouseUp(TMouseButton button, int x, int y, PointerPlace place,
                        EditBoundary& boundary) {
  if (!Gate.Release(button, place)) {
    return;
  }
  EndHistory();
  Recorded([&] { Image1MouseUp(Store, State, Points, boundary, button, x, y); });
}

void GrafModel::Clear() {
  // Ended before the tables change, since RedrawHistory replays the run on Store and would get
  // another run from an altered graph.
  EndHistory();
  Recorded([&] { ClearGraph(Store); });
}

void GrafModel::TakeGraph(const GraphTables& tables) {
  if (Running()) {
    return;
  }
  EndHistory();
  ForgetFinishedRun();
  Recorded([&] {
    for (int slot = 1; slot <= kMaxSlot; ++slot) {
      Store.Top[static_cast<std::size_t>(slot)] = tables.Top[static_cast<std::size_t>(slot)];
      Store.Arc[static_cast<std::size_t>(slot)] = tables.Arc[static_cast<std::size_t>(slot)];
    }
    Store.Selected = 0;
  });
}

// Compares nothing itself: it hands the tables from before and after the edit to Changes. Editing
// is true meanwhile, so an Undo called while the edit waits for an answer does nothing. Busy puts
// back the earlier value rather than false, which keeps the flag set through a nested call and
// restores it if the edit throws.
template <typename Edit>
void GrafModel::Recorded(Edit&& edit) {
  struct Busy {
    bool& Flag;
    const bool Was;
    explicit Busy(bool& flag) : Flag(flag), Was(flag) { Flag = true; }
    ~Busy() { Flag = Was; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
  };
  const Busy busy(Editing);
  const GraphTables before = TablesOf(Store);
  edit();
  Changes.Record(before, TablesOf(Store));
}

UndoStep GrafModel::Undo() { return StepGraph(&GraphHistory::Undo); }

UndoStep GrafModel::Redo() { return StepGraph(&GraphHistory::Redo); }

UndoStep GrafModel::StepGraph(const GraphTables* (GraphHistory::*move)()) {
  if (Running() || Editing) {
    return UndoStep::None;
  }
  // Comes before the move, so Changes keeps its place: with a finished run on show, the first Undo
  // returns MarksCleared and the second takes back the last edit.
  if (State.RunState == TRunState::rsDone) {
    EndHistory();
    State.RunState = TRunState::rsIdle;
    return UndoStep::MarksCleared;
  }
  const GraphTables* state = (Changes.*move)();
  if (state == nullptr) {
    return UndoStep::None;
  }
  // The run's pictures are of the graph as it was.
  EndHistory();
  PutTables(Store, *state);
  // A selection belongs to a press on the tables as they were.
  Store.Selected = 0;
  return UndoStep::Restored;
}

// Looks at Changes alone, not at a finished run's marks: Undo can return MarksCleared while this
// is false.
bool GrafModel::CanUndo() const { return !Running() && !Editing && Changes.CanUndo(); }

bool GrafModel::CanRedo() const { return !Running() && !Editing && Changes.CanRedo(); }

const GraphHistory& GrafModel::GraphChanges() const { return Changes; }

// A folder named relative to wherever the program was started is no place
// the history would be found again.
void GrafModel::KeepGraphHistoryIn(std::string folder) {
  GraphHistoryFolder = folder.starts_with('/') ? std::move(folder) : std::string();
}

bool GrafModel::AdoptGraphHistory(std::string_view text, std::string_view owner) {
  const GraphTables now = TablesOf(Store);
  std::optional<GraphHistory> kept = GraphHistory::FromText(text, owner);
  // The history must stand at the very graph just read. If another program altered the file after
  // the history was kept, its states no longer lead to this graph, so it is dropped and undo
  // starts empty.
  if (Read.Status != LoadStatus::Read || !kept || kept->Current() != now) {
    Changes = GraphHistory(now);
    return false;
  }
  Changes = std::move(*kept);
  return true;
}

std::string GrafModel::GraphHistoryText(std::string_view owner) const { return Changes.Text(owner); }

const GraphStore& GrafModel::Graph() const { return Store; }

const SearchState& GrafModel::Search() const { return State; }

}  // namespace grafwalk
