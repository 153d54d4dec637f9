// GrafModel's run history: the calls that move the shown tick and keep the
// model's bitmap and the host's view of it in step.
#include "model/graf_model.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "search/run_driver.h"

namespace grafwalk {

bool GrafModel::StepBack() {
  if (!History.Active() || History.Shown() == 0) {
    return false;
  }
  if (History.AtNewest()) {
    DrawNewest();
  }
  ShowUnreported(*History.Back(Shown));
  return true;
}

bool GrafModel::StepForward() {
  const std::optional<PictureBox> box = History.Forward(Shown);
  if (!box) {
    return false;
  }
  ShowUnreported(*box);
  return true;
}

bool GrafModel::ToNewest() {
  bool moved = false;
  while (const std::optional<PictureBox> box = History.Forward(Shown)) {
    ShowUnreported(*box);
    moved = true;
  }
  return moved;
}

bool GrafModel::AtNewest() const { return History.AtNewest(); }

int GrafModel::HistoryLength() const { return History.Length(); }

int GrafModel::ShownTick() const { return History.Shown(); }

std::optional<RunFacts> GrafModel::ShownFacts() const { return History.ShownFacts(); }

RunTexts GrafModel::ShownTexts() const {
  const std::optional<RunFacts> facts = History.ShownFacts();
  return facts ? TextsOf(*facts) : RunTexts{};
}

const RunFacts* GrafModel::NewestFacts() const { return History.NewestFacts(); }

std::optional<RunInputs> GrafModel::HistoryInputs() const {
  return History.Active() ? std::optional<RunInputs>(HistoryRun) : std::nullopt;
}

std::size_t GrafModel::HistoryBytes() const { return History.Bytes(); }

void GrafModel::BeginHistory() {
  EndHistory();
  History.Begin(FactsAtStart(State));
}

void GrafModel::EndHistory() {
  if (!History.AtNewest()) {
    // Shown holds an older tick than the looks it was drawn from, so the next
    // Redraw draws it whole.
    ShownLooks.Forget();
  }
  History.End();
}

void GrafModel::PrepareHistoryTick() {
  if (!History.Active()) {
    return;
  }
  ToNewest();
  if (History.Length() == 0) {
    // Tick 0 is the graph without the run's marks.
    const TRunState kind = std::exchange(State.RunState, TRunState::rsIdle);
    DrawUnreported();
    State.RunState = kind;
  } else {
    DrawNewest();
  }
}

void GrafModel::RecordHistoryTick(const TickRecord& record) {
  if (!History.Active()) {
    return;
  }
  // The history keeps the pixels the tick is about to change, so the tick's
  // picture is drawn here and reported at the host's next Redraw.
  const PictureBox box = ShownLooks.Update(Store, State, TreeArcs, Labels);
  History.Record(FactsAfterTick(*History.NewestFacts(), State, record), Shown, box,
                 ShownLooks.Looks());
  // Only the parts of the box that the tick can change are drawn again.
  for (const PictureBox& part : History.NewestParts()) {
    DrawGraf(ShownLooks.Looks(), Glyphs, Shown, part);
  }
  History.Drawn(Shown);
  Unreported = UniteBoxes(Unreported, box);
}

void GrafModel::DrawNewest() {
  // The host may not have drawn the newest tick; the history's boxes start
  // from its picture.
  if (!ShownLooks.Known() || ShownLooks.Looks() != History.NewestLooks()) {
    DrawUnreported();
  }
}

void GrafModel::DrawUnreported() {
  Redraw();
  Unreported = Changed;
}

void GrafModel::ShowUnreported(const PictureBox& box) {
  Unreported = UniteBoxes(Unreported, box);
  Changed = Unreported;
}

namespace {

// Puts from's pixels into to, a bitmap of the same size, and returns the box
// of those that changed.
PictureBox CopyChanged(const TBitmap& from, TBitmap& to) {
  PictureBox changed;
  for (int y = 0; y < to.Height(); ++y) {
    const std::uint32_t* source = from.Row(y);
    std::uint32_t* target = to.Row(y);
    const auto width = static_cast<std::size_t>(to.Width());
    const auto [first, ignored] = std::mismatch(source, source + width, target);
    if (first == source + width) {
      continue;
    }
    std::size_t last = width;
    while (source[last - 1] == target[last - 1]) {
      --last;
    }
    const auto left = static_cast<int>(first - source);
    changed = UniteBoxes(changed, {left, y, static_cast<int>(last), y + 1});
    TBitmap::CopyWords(target + left, source + left, last - static_cast<std::size_t>(left));
  }
  return changed;
}

}  // namespace

// The history's looks and pixels are those of the old labels, so the run is
// made again on its graph, which stays as it was while the history lasts (every
// edit ends it), and each tick drawn with the labels now chosen. The run's
// own state is left as it is.
void GrafModel::RedrawHistory() {
  if (!History.Active() || History.Length() == 0) {
    return;
  }
  SearchState state;
  if (StartRun(state, Store, StartedWith) != SetupResult::Started) {
    EndHistory();
    return;
  }
  TreeArcSet treeArcs(state.Root.get());
  KeptLooks looks(kPictureWidth, kPictureHeight);
  TBitmap picture = TBitmap::ForOverwrite(kPictureWidth, kPictureHeight);
  RunHistory redrawn;
  redrawn.Begin(FactsAtStart(state));
  // Tick 0 is the graph without the run's marks.
  const TRunState kind = std::exchange(state.RunState, TRunState::rsIdle);
  const PictureBox whole = looks.Update(Store, state, treeArcs, Labels);
  DrawGraf(looks.Looks(), Glyphs, picture, whole);
  state.RunState = kind;
  for (int tick = 1; tick <= History.Length(); ++tick) {
    TickRecord record;
    record.Number = tick;
    RunTick(state, Store, record);
    FollowTree(treeArcs, state, record);
    const PictureBox box = looks.Update(Store, state, treeArcs, Labels);
    redrawn.Record(FactsAfterTick(*redrawn.NewestFacts(), state, record), picture, box,
                   looks.Looks());
    if (!box.Empty()) {
      DrawGraf(looks.Looks(), Glyphs, picture, box);
    }
  }
  while (redrawn.Shown() > History.Shown()) {
    redrawn.Back(picture);
  }
  History = std::move(redrawn);
  ShownLooks = std::move(looks);
  Unreported = UniteBoxes(Unreported, CopyChanged(picture, Shown));
}

}  // namespace grafwalk
