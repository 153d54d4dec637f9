#include "model/graf_model.h"

#include <utility>

#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "platform/ini_file.h"
#include "search/run_driver.h"

namespace grafwalk {

// A new model holds an empty graph in memory, as if from an empty text; its
// picture stays white until the first Redraw.
GrafModel::GrafModel()
    : Glyphs(MakeNumberGlyphs()), Shown(kPictureWidth, kPictureHeight), HeldText("") {}

LoadResult GrafModel::LoadFile(std::string path) {
  EndHistory();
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
  EndHistory();
  File.clear();
  HeldText = std::string(text);
  TIniFile ini = TIniFile::FromText(text);
  Read = LoadGraph(Store, ini);
  Known = HeldText;
}

SaveResult GrafModel::Save() { return Write(false); }

SaveResult GrafModel::Overwrite() { return Write(true); }

SaveResult GrafModel::Write(bool overwrite) {
  if (HeldText) {
    *HeldText = SaveText();
    Known = HeldText;
    return {};
  }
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
  Known = ini.Text();
  return {};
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

void GrafModel::Kept(std::optional<std::string_view> bytes) {
  Known = bytes ? std::optional<std::string>(*bytes) : std::nullopt;
}

SetupResult GrafModel::Start(const RunInputs& inputs) {
  const SetupResult result = StartRun(State, Store, inputs);
  if (result == SetupResult::Started) {
    Ticks = 0;
    BeginHistory();
  }
  return result;
}

TickRecord GrafModel::Tick() {
  TickRecord record;
  if (!Running()) {
    return record;
  }
  PrepareHistoryTick();
  record.Number = ++Ticks;
  RunTick(State, Store, record);
  RecordHistoryTick(record);
  return record;
}

bool GrafModel::Running() const { return IsRunning(State); }

const TBitmap& GrafModel::Redraw() {
  PictureLooks looks = LooksOf(Store, State, Shown.Width(), Shown.Height());
  Changed = ShownLooks ? ChangedBox(*ShownLooks, looks) : PictureBox{0, 0, Shown.Width(), Shown.Height()};
  if (!Changed.Empty()) {
    DrawGraf(looks, Glyphs, Shown, Changed);
  }
  ShownLooks = std::move(looks);
  Changed = UniteBoxes(Changed, std::exchange(Unreported, PictureBox{}));
  return Shown;
}

PictureBox GrafModel::LastChange() const { return Changed; }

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
  Image1MouseDown(Store, State, Points, boundary, button, x, y);
}

void GrafModel::MouseUp(TMouseButton button, int x, int y, PointerPlace place,
                        EditBoundary& boundary) {
  if (!Gate.Release(button, place)) {
    return;
  }
  EndHistory();
  Image1MouseUp(Store, State, Points, boundary, button, x, y);
}

void GrafModel::Clear() {
  EndHistory();
  ClearGraph(Store);
}

const GraphStore& GrafModel::Graph() const { return Store; }

const SearchState& GrafModel::Search() const { return State; }

}  // namespace grafwalk
