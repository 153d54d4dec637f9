// The form as one table of controls, with its start state, enabling rule and a run's choices.
#pragma once

// Owns the form as data: every control with its place, caption and state as
// built, the start sequence, the enabling rule and what the controls mean for
// a run. Front ends build their widgets from this table and name them by it.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/run_setup.h"

namespace grafwalk {

enum class ControlKind {
  Picture,      // the drawing surface, a cross-hair over it
  Panel,        // raised bevel, no caption
  Label,        // sizes itself to its caption
  SpeedButton,  // flat button with a caption; exclusive within its group
  Edit,         // one line of text; the only controls that take the keyboard
  TrackBar,     // horizontal slider over the pace's steps
  IconButton,   // small button showing Icon, its name in Tip; Menu opens the menu
};

enum class ControlIcon { None, Pause, Step, StepBack, Menu };

// Left and top within the parent, in pixels at 96 per inch. A label's width
// and height are what its caption takes in the form's font (0 where the
// caption changes).
struct ControlBox {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const ControlBox&, const ControlBox&) = default;
};

struct FormControl {
  std::string_view Name;
  ControlKind Kind = ControlKind::Label;
  std::string_view Parent;  // empty: the window
  ControlBox Box;
  std::string_view Caption;  // an edit's text
  int Group = 0;             // 0: none; a group keeps exactly one button down
  bool Down = false;
  bool Enabled = true;
  // A run makes the control deaf from its first tick to its finish, and with
  // it every control it holds.
  bool RunDisables = false;
  bool Toggles = false;  // an ungrouped button that stays down until pressed again
  ControlIcon Icon = ControlIcon::None;
  std::string_view Tip;
};

struct FormWindow {
  std::string_view Caption;
  int Left;
  int Top;
  int ClientWidth;
  int ClientHeight;
  std::string_view FontFamily;
  int FontPixels;
};

inline constexpr FormWindow kForm1 = {"Form1", 191, 130, 729, 421, "MS Sans Serif", 11};

// Every control, parents before their children and the edits in tab order,
// in the state the form is built with, before the start sequence.
std::span<const FormControl> FormControls();
// nullptr when no control has that name.
const FormControl* FindControl(std::string_view name);

// The controls a run makes deaf; their children follow them.
std::vector<std::string_view> RunDisabledControls();

// One change the form's rules make to a control, for the front end to carry
// out. Unset parts stay as they are.
struct ControlChange {
  std::string_view Name;
  std::optional<bool> Enabled;
  std::optional<bool> Down;
  std::optional<std::string> Caption;
  std::optional<int> Position;  // a track bar's
  friend bool operator==(const ControlChange&, const ControlChange&) = default;
};

ControlChange ChangeEnabled(std::string_view name, bool enabled);
ControlChange ChangeDown(std::string_view name, bool down);
ControlChange ChangeCaption(std::string_view name, std::string caption);
ControlChange ChangePosition(std::string_view name, int position);

// What the rules need to know of the form as it stands.
class FormReader {
 public:
  virtual ~FormReader() = default;
  virtual bool IsDown(std::string_view name) const = 0;
  virtual std::string Text(std::string_view name) const = 0;
};

// The enabling rule: the path search's controls are usable exactly while
// "Поиск пути" is down. Run after every click on either work-kind button.
std::vector<ControlChange> EnablingRule(const FormReader& form);

// The start sequence's changes to the built form: "Поиск пути" goes down,
// then the enabling rule runs as it would then find the form.
std::vector<ControlChange> FormStart();

// The five choices that make a run, read from the controls.
RunInputs ReadRunInputs(const FormReader& form);

// The table as one JSON object {"window":{...},"controls":[{...},...]}, for a
// page's script to build its form from.
std::string FormTableJson();

}  // namespace grafwalk
