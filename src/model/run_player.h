// RunPlayer: the run's timing, pause and steps, each event answered with what the host must do.
#pragma once

// Owns the run's timing for every front end: the start, the ticks and their
// spacing, the pace, the pause and the single step, and the pace panel's
// state. Each event gives back what the host must do, in order.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/form_table.h"
#include "model/graf_model.h"
#include "model/run_pace.h"
#include "picture/graf_refresh.h"

namespace grafwalk {

inline constexpr const char* kDoneMessage = "Работа окончена!";

// Run the timer at this spacing: start it when it is stopped; a new spacing
// starts the wait again, the same one changes nothing.
struct ArmTimer {
  int Milliseconds = 0;
  friend bool operator==(const ArmTimer&, const ArmTimer&) = default;
};
struct StopTimer {
  friend bool operator==(const StopTimer&, const StopTimer&) = default;
};
// The described form (RunDisabledControls) on or off.
struct SetFormEnabled {
  bool Enabled = true;
  friend bool operator==(const SetFormEnabled&, const SetFormEnabled&) = default;
};
// The model's picture has been drawn again; show this box of it.
struct ShowPicture {
  PictureBox Changed;
  friend bool operator==(const ShowPicture&, const ShowPicture&) = default;
};
// A modal message box; the actions after it wait until it is closed.
struct ShowMessage {
  std::string Text;
  friend bool operator==(const ShowMessage&, const ShowMessage&) = default;
};
// Keep the pace in the user's settings, never in the graph file.
struct KeepPace {
  int Milliseconds = 0;
  friend bool operator==(const KeepPace&, const KeepPace&) = default;
};
// Space (pause) and the left and right arrows (step back, step) belong to the
// run, or are the edits' own again. Page Up and Page Down (step back, step)
// belong to the run and its history, even over an edit that has the focus.
struct SetRunKeys {
  bool Live = false;
  bool Pages = false;
  friend bool operator==(const SetRunKeys&, const SetRunKeys&) = default;
};

using HostAction = std::variant<ArmTimer, StopTimer, SetFormEnabled, ShowPicture, ShowMessage,
                                ControlChange, KeepPace, SetRunKeys>;

// What one event asks of the host, to be carried out in this order. The host
// carries it out and computes no wait, enabling or message of its own.
struct PlayerStep {
  std::vector<HostAction> Actions;
};

// The run driver's host-facing half. The model makes the steps; the player
// decides when, and what the form, the timer and the pace panel do about
// them. It never calls the host: events come in, steps go out.
class RunPlayer {
 public:
  explicit RunPlayer(GrafModel& model);

  // The pace panel at start, from the stored pace (nullopt: nothing stored,
  // or not a number).
  PlayerStep Begin(std::optional<std::int64_t> storedPaceMilliseconds);
  // "Работа": a start that passes its checks arms the timer for the first
  // tick; a refused one shows its message.
  PlayerStep OnStart(const FormReader& form);
  // The timer's tick. A tick with no run behind it stops the timer and
  // enables the form.
  PlayerStep OnTimer();
  // The slider moved to position; during a run the new pace holds from the
  // next tick.
  PlayerStep OnPace(int position);
  // The pause button went down or up.
  PlayerStep OnPause(bool down);
  // While paused or after the finish, one tick forward through the history;
  // from the newest tick of a paused run, exactly the tick the timer would
  // have made next.
  PlayerStep OnStep();
  // While paused or after the finish, one tick back through the history.
  PlayerStep OnStepBack();
  // A press or release of the mouse and "Очистить": the model's edits, and the
  // end of the history they may bring.
  PlayerStep OnMouseDown(TMouseButton button, int x, int y, PointerPlace place,
                         EditBoundary& boundary);
  PlayerStep OnMouseUp(TMouseButton button, int x, int y, PointerPlace place,
                       EditBoundary& boundary);
  PlayerStep OnClear();
  // A graph from a link in place of this one, as an undoable change (see
  // GrafModel::TakeGraph); nothing during a run.
  PlayerStep OnTakeGraph(const GraphTables& tables);
  // Another graph has been loaded in place of this one: its picture, and the
  // lines and the pace panel without a history.
  PlayerStep OnLoad();
  // Ctrl+Z and its redo keys: the model's undo and redo, whose change to the
  // graph or its marks also ends the history.
  PlayerStep OnUndo();
  PlayerStep OnRedo();
  // Another graph file: read it (never during a run, when this does
  // nothing), end the history and show it. How the read went is the model's
  // LastRead.
  PlayerStep OnOpen(std::string path);

  // The wait before the next tick: the first comes as soon as the set-up
  // asked, the pace spaces the rest but never shortens the driver's spacing.
  int NextWait() const;
  bool FirstTickDue() const { return FirstDue; }
  bool Paused() const { return IsPaused; }
  // Whether the step buttons and their keys move through the history now.
  bool Stepping() const;
  int PacePosition() const { return Position; }
  int Pace() const;

 private:
  void Tick(PlayerStep& step);
  void PacePanel(PlayerStep& step) const;
  void Redraw(PlayerStep& step);
  void Texts(PlayerStep& step) const;
  void Moved(PlayerStep& step);
  void AfterEdit(PlayerStep& step, bool hadHistory);
  PlayerStep StepGraph(UndoStep (GrafModel::*move)());
  // An edit of the model, and the end of the history it may bring.
  template <typename Edit>
  PlayerStep Edited(Edit edit);

  GrafModel& Model;
  int Position = kDefaultPacePosition;
  bool FirstDue = false;
  bool IsPaused = false;
};

}  // namespace grafwalk
