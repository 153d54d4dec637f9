#include "model/graf_model.h"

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
  File = std::move(path);
  HeldText.reset();
  TIniFile ini(File);
  Read = LoadGraph(Store, ini);
  Known.reset();
  if (Read.Status == LoadStatus::Read) {
    Known = ini.Text();
  }
  return Read;
}

void GrafModel::LoadText(std::string_view text) {
  File.clear();
  HeldText = std::string(text);
  TIniFile ini = TIniFile::FromText(text);
  Read = LoadGraph(Store, ini);
  Known = HeldText;
}

std::optional<std::string> GrafModel::Save() {
  if (HeldText) {
    *HeldText = SaveText();
    Known = HeldText;
    return std::nullopt;
  }
  TIniFile ini(File);
  WriteGraph(Store, ini);
  std::optional<std::string> failure = ini.UpdateFile();
  if (!failure) {
    Known = ini.Text();
  }
  return failure;
}

std::string GrafModel::SaveText() {
  TIniFile ini = HeldText ? TIniFile::FromText(*HeldText) : TIniFile(File);
  WriteGraph(Store, ini);
  return ini.Text();
}

const std::string& GrafModel::FileName() const { return File; }

const LoadResult& GrafModel::LastRead() const { return Read; }

bool GrafModel::ChangedElsewhere(const std::optional<std::string_view>& current) const {
  if (!current || !Known) {
    return current.has_value() != Known.has_value();
  }
  return *current != *Known;
}

SetupResult GrafModel::Start(const RunInputs& inputs) {
  const SetupResult result = StartRun(State, Store, inputs);
  if (result == SetupResult::Started) {
    Ticks = 0;
    // A fresh tree: the start node under the root.
    TreeArcs = TreeArcSet(State.Root.get());
  }
  return result;
}

TickRecord GrafModel::Tick() {
  TickRecord record;
  if (!Running()) {
    return record;
  }
  record.Number = ++Ticks;
  RunTick(State, Store, record);
  if (record.Finished) {
    // The finish may have cut the tree down to the best path; the start node
    // stays under the root.
    TreeArcs = TreeArcSet();
    TreeArcs.Add(State.StartTop, 0);
    for (const TreeArcPair& arc : record.FinalTree) {
      TreeArcs.Add(arc.Parent, arc.Child);
    }
  } else {
    for (const TreeArcPair& arc : record.NewArcs) {
      TreeArcs.Add(arc.Parent, arc.Child);
    }
  }
  return record;
}

bool GrafModel::Running() const { return IsRunning(State); }

const TBitmap& GrafModel::Redraw() {
  Changed = ShownLooks.Update(Store, State, TreeArcs);
  if (!Changed.Empty()) {
    DrawGraf(ShownLooks.Looks(), Glyphs, Shown, Changed);
  }
  return Shown;
}

PictureBox GrafModel::LastChange() const { return Changed; }

const TBitmap& GrafModel::Picture() const { return Shown; }

void GrafModel::MouseDown(TMouseButton button, int x, int y, EditBoundary& boundary) {
  Image1MouseDown(Store, State, Points, boundary, button, x, y);
}

void GrafModel::MouseUp(TMouseButton button, int x, int y, EditBoundary& boundary) {
  Image1MouseUp(Store, State, Points, boundary, button, x, y);
}

void GrafModel::Clear() { ClearGraph(Store); }

const GraphStore& GrafModel::Graph() const { return Store; }

const SearchState& GrafModel::Search() const { return State; }

}  // namespace grafwalk
