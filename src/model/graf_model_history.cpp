// GrafModel's run history: the calls that move the shown tick and keep the
// model's bitmap and the host's view of it in step.
#include "model/graf_model.h"

#include <utility>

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
  const PictureBox box = ShownLooks.Update(Store, State, TreeArcs);
  History.Record(FactsAfterTick(*History.NewestFacts(), State, record), Shown, box,
                 ShownLooks.Looks());
  if (!box.Empty()) {
    DrawGraf(ShownLooks.Looks(), Glyphs, Shown, box);
  }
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

}  // namespace grafwalk
