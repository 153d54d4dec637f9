#include "model/run_player.h"

#include <algorithm>

#include "model/graph_menu.h"
#include "model/run_pace.h"

namespace grafwalk {

RunPlayer::RunPlayer(GrafModel& model) : Model(model) {}

PlayerStep RunPlayer::Begin(std::optional<std::int64_t> storedPaceMilliseconds) {
  Position = StoredPacePosition(storedPaceMilliseconds);
  PlayerStep step;
  step.Actions.push_back(ChangePosition("TrackBar1", Position));
  step.Actions.push_back(ChangeCaption("Label7", PaceLabel(Position)));
  PacePanel(step);
  return step;
}

PlayerStep RunPlayer::OnStart(const FormReader& form) {
  PlayerStep step;
  const SetupResult result = Model.Start(ReadRunInputs(form));
  if (result != SetupResult::Started) {
    step.Actions.push_back(ShowMessage{SetupMessage(result)});
  } else {
    // A new run starts playing, even when the pause was down for the old one.
    FirstDue = true;
    IsPaused = false;
    step.Actions.push_back(ArmTimer{kFirstTickInterval});
    Texts(step);
  }
  PacePanel(step);
  return step;
}

PlayerStep RunPlayer::OnTimer() {
  PlayerStep step;
  if (!Model.Running()) {
    FirstDue = false;
    IsPaused = false;
    step.Actions.push_back(SetFormEnabled{true});
    PacePanel(step);
    step.Actions.push_back(StopTimer{});
    return step;
  }
  // A tick that was already on its way when the pause went down is not made.
  if (IsPaused) {
    step.Actions.push_back(StopTimer{});
    return step;
  }
  Tick(step);
  return step;
}

PlayerStep RunPlayer::OnPace(int position) {
  position = std::clamp(position, 0, static_cast<int>(kPaceSteps.size()) - 1);
  PlayerStep step;
  if (position == Position) {
    return step;
  }
  Position = position;
  step.Actions.push_back(ChangeCaption("Label7", PaceLabel(Position)));
  step.Actions.push_back(KeepPace{Pace()});
  if (Model.Running() && !IsPaused && !FirstDue) {
    step.Actions.push_back(ArmTimer{NextWait()});
  }
  return step;
}

PlayerStep RunPlayer::OnPause(bool down) {
  PlayerStep step;
  if (!Model.Running()) {
    IsPaused = false;
    PacePanel(step);
    return step;
  }
  if (down == IsPaused) {
    return step;
  }
  IsPaused = down;
  if (IsPaused) {
    step.Actions.push_back(StopTimer{});
  } else {
    // The run goes on from where it stands, not from the tick shown.
    if (Model.ToNewest()) {
      Moved(step);
    }
    step.Actions.push_back(ArmTimer{NextWait()});
  }
  return step;
}

PlayerStep RunPlayer::OnStep() {
  PlayerStep step;
  if (!Stepping()) {
    return step;
  }
  if (Model.StepForward()) {
    Moved(step);
  } else if (Model.Running()) {
    Tick(step);
  }
  return step;
}

PlayerStep RunPlayer::OnStepBack() {
  PlayerStep step;
  if (Stepping() && Model.StepBack()) {
    Moved(step);
  }
  return step;
}

// Each edit is a direct call: the page's host waits in the editing code's
// questions, which it can do only through calls it can follow.
template <typename Edit>
PlayerStep RunPlayer::Edited(Edit edit) {
  PlayerStep step;
  const bool hadHistory = Model.ShownFacts().has_value();
  edit();
  AfterEdit(step, hadHistory);
  return step;
}

PlayerStep RunPlayer::OnMouseDown(TMouseButton button, int x, int y, PointerPlace place,
                                  EditBoundary& boundary) {
  return Edited([&] { Model.MouseDown(button, x, y, place, boundary); });
}

PlayerStep RunPlayer::OnMouseUp(TMouseButton button, int x, int y, PointerPlace place,
                                EditBoundary& boundary) {
  return Edited([&] { Model.MouseUp(button, x, y, place, boundary); });
}

PlayerStep RunPlayer::OnClear() {
  PlayerStep step;
  Model.Clear();
  Redraw(step);
  Texts(step);
  PacePanel(step);
  return step;
}

PlayerStep RunPlayer::OnTakeGraph(const GraphTables& tables) {
  PlayerStep step;
  if (Model.Running()) {
    return step;
  }
  Model.TakeGraph(tables);
  Redraw(step);
  Texts(step);
  PacePanel(step);
  return step;
}

PlayerStep RunPlayer::OnLoad() {
  PlayerStep step;
  Moved(step);
  return step;
}

PlayerStep RunPlayer::OnUndo() { return StepGraph(&GrafModel::Undo); }

PlayerStep RunPlayer::OnRedo() { return StepGraph(&GrafModel::Redo); }

PlayerStep RunPlayer::StepGraph(UndoStep (GrafModel::*move)()) {
  PlayerStep step;
  const bool hadHistory = Model.ShownFacts().has_value();
  if ((Model.*move)() != UndoStep::None) {
    Redraw(step);
  }
  AfterEdit(step, hadHistory);
  return step;
}

PlayerStep RunPlayer::OnOpen(std::string path) {
  PlayerStep step;
  if (!MenuItemActs(MenuCommand::Open, Model)) {
    return step;
  }
  Model.LoadFile(std::move(path));
  Redraw(step);
  Texts(step);
  PacePanel(step);
  return step;
}

bool RunPlayer::Stepping() const {
  if (Model.Running()) {
    return IsPaused;
  }
  return Model.ShownFacts().has_value();
}

int RunPlayer::NextWait() const {
  return FirstDue ? kFirstTickInterval : std::max(kTickInterval, Pace());
}

int RunPlayer::Pace() const { return PaceAt(Position); }

// The driver's order: the spacing, the form off at the first tick, the step,
// and for the finishing tick the form on, the timer off, the picture, the
// message and the picture once more.
void RunPlayer::Tick(PlayerStep& step) {
  const bool first = FirstDue;
  FirstDue = false;
  // A step made while paused must not set the timer going again.
  if (!IsPaused) {
    step.Actions.push_back(ArmTimer{NextWait()});
  }
  if (first) {
    step.Actions.push_back(SetFormEnabled{false});
  }
  const TickRecord record = Model.Tick();
  if (record.Finished) {
    IsPaused = false;
    step.Actions.push_back(SetFormEnabled{true});
    PacePanel(step);
    step.Actions.push_back(StopTimer{});
    Redraw(step);
    Texts(step);
    step.Actions.push_back(ShowMessage{kDoneMessage});
    Redraw(step);
    return;
  }
  Redraw(step);
  Texts(step);
  if (record.Number == 1) {
    // The first tick is the first one a step can go back to.
    PacePanel(step);
  }
}

// Outside a run the pause is up and does nothing; the steps and their keys
// move through the history until it ends, each while there is a tick to move
// to.
void RunPlayer::PacePanel(PlayerStep& step) const {
  const bool running = Model.Running();
  const bool history = Model.ShownFacts().has_value();
  ControlChange pause = ChangeEnabled("SpeedButton9", running);
  pause.Down = running && IsPaused;
  step.Actions.push_back(std::move(pause));
  step.Actions.push_back(
      ChangeEnabled("SpeedButton11", history && Model.ShownTick() > 0));
  step.Actions.push_back(ChangeEnabled("SpeedButton10", running || (history && !Model.AtNewest())));
  step.Actions.push_back(SetRunKeys{running, running || history});
}

void RunPlayer::Redraw(PlayerStep& step) {
  Model.Redraw();
  step.Actions.push_back(ShowPicture{Model.LastChange()});
}

// The lines beside the picture are those of the tick shown; empty without a
// history.
void RunPlayer::Texts(PlayerStep& step) const {
  RunTexts texts = Model.ShownTexts();
  step.Actions.push_back(ChangeCaption("Label8", std::move(texts.Order)));
  step.Actions.push_back(ChangeCaption("Label9", std::move(texts.Frontier)));
  step.Actions.push_back(ChangeCaption("Label10", std::move(texts.Result)));
}

void RunPlayer::Moved(PlayerStep& step) {
  Redraw(step);
  Texts(step);
  PacePanel(step);
}

void RunPlayer::AfterEdit(PlayerStep& step, bool hadHistory) {
  if (hadHistory && !Model.ShownFacts().has_value()) {
    Texts(step);
    PacePanel(step);
  }
}

}  // namespace grafwalk
