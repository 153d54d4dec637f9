/*
 * Describes the form as a constant table and derives from it what a front end needs: lookups, the
 * controls a run disables, and the table as JSON. The table itself never changes; the form's rules
 * answer with lists of ControlChange for the caller to apply. FormStart gives the changes that
 * follow building the form, EnablingRule those that follow a click, and both draw on
 * EnablingChanges so that they cannot disagree. ReadRunInputs then reads the live state through a
 * FormReader, not from the table.
 */
#include "model/form_table.h"

#include <algorithm>
#include <array>

#include "model/json_text.h"

namespace grafwalk {

namespace {

using K = ControlKind;

// Two buttons of this width at left 8 and 144 end at 129 and 265, which leaves the same margin of
// 8 at both sides of a panel 273 wide.
constexpr int kSpeedWidth = 121;
constexpr int kSpeedHeight = 22;
constexpr int kEditHeight = 21;

// The common base of the helpers below. What it does not set keeps the defaults of FormControl:
// enabled, not down, no group, no icon, and untouched by a run.
constexpr FormControl Control(std::string_view name, ControlKind kind, std::string_view parent,
                              ControlBox box, std::string_view caption = "") {
  FormControl control{};
  control.Name = name;
  control.Kind = kind;
  control.Parent = parent;
  control.Box = box;
  control.Caption = caption;
  return control;
}

constexpr FormControl Speed(std::string_view name, std::string_view parent, int left, int top,
                            std::string_view caption, int group = 0, bool down = false,
                            bool enabled = true) {
  // Group 0 suits buttons that act on a click, such as SpeedButton7; the exclusive pairs pass 1, 2
  // or 3.
  FormControl control =
      Control(name, K::SpeedButton, parent, {left, top, kSpeedWidth, kSpeedHeight}, caption);
  control.Group = group;
  control.Down = down;
  control.Enabled = enabled;
  return control;
}

constexpr FormControl Label(std::string_view name, std::string_view parent, ControlBox box,
                            std::string_view caption, bool enabled = true) {
  FormControl control = Control(name, K::Label, parent, box, caption);
  control.Enabled = enabled;
  return control;
}

// Panels sit directly in the window, hence the empty parent. A run reaches the controls inside
// through runDisables here, so they need no flag of their own.
constexpr FormControl Panel(std::string_view name, ControlBox box, bool runDisables) {
  FormControl control = Control(name, K::Panel, "", box);
  control.RunDisables = runDisables;
  return control;
}

// The text goes into Caption, which for an edit is its starting content. Parent and top are fixed
// because both edits stand in one row of Panel4.
constexpr FormControl Edit(std::string_view name, int left, std::string_view text, bool enabled) {
  FormControl control =
      Control(name, K::Edit, "Panel4", {left, 24, kSpeedWidth, kEditHeight}, text);
  control.Enabled = enabled;
  return control;
}

constexpr FormControl Picture() {
  // Top 8 plus height 337 ends at 345, level with Panel6, whose 312 plus 33 is also 345. Resizing
  // one means adjusting the other.
  FormControl control = Control("Image1", K::Picture, "", {8, 8, 433, 337});
  control.RunDisables = true;
  return control;
}

constexpr FormControl Icon(std::string_view name, int left, ControlIcon icon, std::string_view tip,
                           bool toggles) {
  FormControl control = Control(name, K::IconButton, "Panel6", {left, 6, 22, 22});
  // The pace buttons are built disabled, and no rule in EnablingChanges or FormStart turns them
  // on.
  control.Enabled = false;
  control.Toggles = toggles;
  control.Icon = icon;
  control.Tip = tip;
  return control;
}

// The menu's items act or not by the menu's own rules, during a run too, so
// the button itself stays usable.
constexpr FormControl MenuButton() {
  // Left 683 plus width 22 ends at 705, a margin of 8 inside Panel7, which is 713 wide.
  FormControl control = Control("SpeedButton12", K::IconButton, "Panel7", {683, 19, 22, 22});
  control.Icon = ControlIcon::Menu;
  control.Tip = "Меню";
  return control;
}

// Panel6 and what it holds are the pace panel: the one part of the window that
// listens during a run, so a run leaves it alone. Panel7 only shows what the
// run is doing, and must stay legible during it.
constexpr std::array kControls = {
    Picture(),
    Panel("Panel1", {448, 8, 273, 57}, true),
    Label("Label3", "Panel1", {8, 8, 36, 13}, "Работа"),
    Speed("SpeedButton1", "Panel1", 8, 24, "Обход графа", 1, true),
    Speed("SpeedButton2", "Panel1", 144, 24, "Поиск пути", 1),
    Panel("Panel2", {448, 72, 273, 57}, true),
    Label("Label4", "Panel2", {8, 8, 37, 13}, "Способ"),
    Speed("SpeedButton3", "Panel2", 8, 24, "В глубину", 2, true),
    Speed("SpeedButton4", "Panel2", 144, 24, "В ширину", 2),
    Panel("Panel3", {448, 136, 273, 57}, true),
    Label("Label5", "Panel3", {8, 8, 57, 13}, "Поиск пути", false),
    Speed("SpeedButton5", "Panel3", 8, 24, "По длине дуг", 3, true, false),
    Speed("SpeedButton6", "Panel3", 144, 24, "По числу вершин", 3, false, false),
    Panel("Panel4", {448, 200, 273, 57}, true),
    Label("Label1", "Panel4", {8, 8, 86, 13}, "Начальная точка"),
    Label("Label2", "Panel4", {144, 8, 79, 13}, "Конечная точка", false),
    Edit("Edit1", 8, "1", true),
    Edit("Edit2", 144, "8", false),
    Panel("Panel5", {448, 264, 273, 41}, true),
    Speed("SpeedButton7", "Panel5", 8, 8, "Работа"),
    Speed("SpeedButton8", "Panel5", 144, 8, "Очистить"),
    Panel("Panel6", {448, 312, 273, 33}, false),
    Label("Label6", "Panel6", {8, 10, 0, 0}, "Темп"),
    Control("TrackBar1", K::TrackBar, "Panel6", {40, 6, 94, 22}),
    Label("Label7", "Panel6", {140, 10, 0, 0}, "5 мс"),
    Icon("SpeedButton11", 189, ControlIcon::StepBack, "Шаг назад (←)", false),
    Icon("SpeedButton9", 216, ControlIcon::Pause, "Пауза (пробел)", true),
    Icon("SpeedButton10", 243, ControlIcon::Step, "Шаг (→)", false),
    Panel("Panel7", {8, 353, 713, 60}, false),
    Label("Label8", "Panel7", {8, 6, 0, 0}, ""),
    Label("Label9", "Panel7", {8, 24, 0, 0}, ""),
    Label("Label10", "Panel7", {8, 42, 0, 0}, ""),
    MenuButton(),
};

// Lists all five controls for either value of pathSearch, not just those that differ, so applying
// the result twice or from an unknown state ends the same. A control that belongs to the path
// search alone must be added to this list, and its built state in the table should agree with
// pathSearch being false.
std::vector<ControlChange> EnablingChanges(bool pathSearch) {
  std::vector<ControlChange> changes;
  for (std::string_view name : {"SpeedButton5", "SpeedButton6", "Label2", "Label5", "Edit2"}) {
    changes.push_back(ChangeEnabled(name, pathSearch));
  }
  return changes;
}

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case K::Picture:
      return "picture";
    case K::Panel:
      return "panel";
    case K::Label:
      return "label";
    case K::SpeedButton:
      return "speed-button";
    case K::Edit:
      return "edit";
    case K::TrackBar:
      return "track-bar";
    case K::IconButton:
      return "icon-button";
  }
  // Reached only for a value outside the enumerators; a new kind needs its own case above, or the
  // JSON would carry an empty name.
  return "";
}

// None and a value outside the enumerators both give an empty string, so a control without an icon
// still gets the field in the JSON.
std::string_view IconName(ControlIcon icon) {
  switch (icon) {
    case ControlIcon::None:
      return "";
    case ControlIcon::Pause:
      return "pause";
    case ControlIcon::Step:
      return "step";
    case ControlIcon::StepBack:
      return "step-back";
    case ControlIcon::Menu:
      return "menu";
  }
  return "";
}

}  // namespace

// Name is a view, so the text passed in must outlive the change. String literals and names taken
// from the table do.
ControlChange ChangeEnabled(std::string_view name, bool enabled) {
  ControlChange change;
  change.Name = name;
  change.Enabled = enabled;
  return change;
}

ControlChange ChangeDown(std::string_view name, bool down) {
  ControlChange change;
  change.Name = name;
  change.Down = down;
  return change;
}

ControlChange ChangeCaption(std::string_view name, std::string caption) {
  ControlChange change;
  change.Name = name;
  // Unlike Name, the caption is an owned string, so text put together at run time may be passed.
  change.Caption = std::move(caption);
  return change;
}

ControlChange ChangePosition(std::string_view name, int position) {
  ControlChange change;
  change.Name = name;
  change.Position = position;
  return change;
}

// The table is a constant with static lifetime, so the span and the pointers from FindControl stay
// valid for the whole program.
std::span<const FormControl> FormControls() { return kControls; }

const FormControl* FindControl(std::string_view name) {
  const auto found = std::find_if(kControls.begin(), kControls.end(),
                                  [name](const FormControl& c) { return c.Name == name; });
  // The pointer leads into the table itself; it shows the state as built, not what later changes
  // made of the control.
  return found == kControls.end() ? nullptr : &*found;
}

// Yields Image1 and Panel1 to Panel5, in table order.
std::vector<std::string_view> RunDisabledControls() {
  std::vector<std::string_view> names;
  for (const FormControl& control : kControls) {
    if (control.RunDisables) {
      names.push_back(control.Name);
    }
  }
  return names;
}

std::vector<ControlChange> EnablingRule(const FormReader& form) {
  // Reads the button as it is now, so the click must already have changed its state when this is
  // called.
  return EnablingChanges(form.IsDown("SpeedButton2"));
}

std::vector<ControlChange> FormStart() {
  // The table is built with SpeedButton1 down. Both halves of the swap are listed, so the outcome
  // does not rest on the front end enforcing the group.
  std::vector<ControlChange> changes = {ChangeDown("SpeedButton2", true),
                                        ChangeDown("SpeedButton1", false)};
  // True is passed outright because there is no FormReader here to ask; it stands for the
  // SpeedButton2 state set just above. The result holds seven changes, two for the buttons and
  // five for the rule.
  for (ControlChange& change : EnablingChanges(true)) {
    changes.push_back(std::move(change));
  }
  return changes;
}

// One button of each pair decides, and its partner is taken as down otherwise. With the start
// changes applied to the built form this gives PathSearch, DepthFirst, ByArcLength, "1" and "8".
// The criterion and the end text are read for a traversal as well, and both texts are passed on as
// typed, without a check that they are numbers.
RunInputs ReadRunInputs(const FormReader& form) {
  RunInputs inputs;
  inputs.Task = form.IsDown("SpeedButton1") ? RunTask::Traversal : RunTask::PathSearch;
  inputs.Order = form.IsDown("SpeedButton3") ? RunOrder::DepthFirst : RunOrder::BreadthFirst;
  inputs.Criterion =
      form.IsDown("SpeedButton5") ? PathCriterion::ByArcLength : PathCriterion::ByVertexCount;
  inputs.StartText = form.Text("Edit1");
  inputs.EndText = form.Text("Edit2");
  return inputs;
}

// Commas between fields are added by hand, so a new field needs its own separator. The controls
// keep the table's order, which lets a reader create each parent before it meets the children.
std::string FormTableJson() {
  std::string out = "{\"window\":{";
  AppendJsonField(out, "caption", kForm1.Caption);
  out += ',';
  AppendJsonField(out, "left", kForm1.Left);
  out += ',';
  AppendJsonField(out, "top", kForm1.Top);
  out += ',';
  AppendJsonField(out, "width", kForm1.ClientWidth);
  out += ',';
  AppendJsonField(out, "height", kForm1.ClientHeight);
  out += ',';
  AppendJsonField(out, "font", kForm1.FontFamily);
  out += ',';
  AppendJsonField(out, "fontPixels", kForm1.FontPixels);
  out += "},\"controls\":[";
  bool first = true;
  for (const FormControl& c : kControls) {
    // The comma goes in front of every object but the first, so none trails before the closing
    // bracket.
    out += first ? "{" : ",{";
    first = false;
    AppendJsonField(out, "name", c.Name);
    out += ',';
    AppendJsonField(out, "kind", KindName(c.Kind));
    out += ',';
    AppendJsonField(out, "parent", c.Parent);
    out += ',';
    AppendJsonField(out, "left", c.Box.Left);
    out += ',';
    AppendJsonField(out, "top", c.Box.Top);
    out += ',';
    AppendJsonField(out, "width", c.Box.Width);
    out += ',';
    AppendJsonField(out, "height", c.Box.Height);
    out += ',';
    AppendJsonField(out, "caption", c.Caption);
    out += ',';
    AppendJsonField(out, "group", c.Group);
    out += ',';
    AppendJsonField(out, "down", c.Down);
    out += ',';
    AppendJsonField(out, "enabled", c.Enabled);
    out += ',';
    AppendJsonField(out, "runDisables", c.RunDisables);
    out += ',';
    AppendJsonField(out, "toggles", c.Toggles);
    out += ',';
    AppendJsonField(out, "icon", IconName(c.Icon));
    out += ',';
    AppendJsonField(out, "tip", c.Tip);
    out += '}';
  }
  out += "]}";
  return out;
}

}  // namespace grafwalk
