/*
 * Checks the table that describes the window's controls, and the rules that work from it. The
 * first tests pin the table itself: order, places, captions, groups and starting state. Later ones
 * build a FormState, run its start sequence, press buttons by name and check what EnablingRule and
 * ReadRunInputs make of the result. The state as built and the state after Start differ, so a test
 * has to call Start first if it expects path search to be chosen. The last test checks the same
 * table as JSON.
 */
#include "model/form_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/form_state.h"

namespace grafwalk {
namespace {

using K = ControlKind;

// The window's table of controls as the form was laid out, with the pace
// panel below it.
TEST(FormTable, HoldsEveryControlWithItsPlaceAndCaption) {
  struct Expected {
    const char* Name;
    ControlKind Kind;
    const char* Parent;
    ControlBox Box;
    const char* Caption;
  };
  // The order matters as well as the content, since the loop below compares by index. A Box is
  // left, top, width and height, measured from the parent's corner, or from the window's where
  // Parent is empty.
  const Expected expected[] = {
      {"Image1", K::Picture, "", {8, 8, 433, 337}, ""},
      {"Panel1", K::Panel, "", {448, 8, 273, 57}, ""},
      {"Label3", K::Label, "Panel1", {8, 8, 36, 13}, "Работа"},
      {"SpeedButton1", K::SpeedButton, "Panel1", {8, 24, 121, 22}, "Обход графа"},
      {"SpeedButton2", K::SpeedButton, "Panel1", {144, 24, 121, 22}, "Поиск пути"},
      {"Panel2", K::Panel, "", {448, 72, 273, 57}, ""},
      {"Label4", K::Label, "Panel2", {8, 8, 37, 13}, "Способ"},
      {"SpeedButton3", K::SpeedButton, "Panel2", {8, 24, 121, 22}, "В глубину"},
      {"SpeedButton4", K::SpeedButton, "Panel2", {144, 24, 121, 22}, "В ширину"},
      {"Panel3", K::Panel, "", {448, 136, 273, 57}, ""},
      {"Label5", K::Label, "Panel3", {8, 8, 57, 13}, "Поиск пути"},
      {"SpeedButton5", K::SpeedButton, "Panel3", {8, 24, 121, 22}, "По длине дуг"},
      {"SpeedButton6", K::SpeedButton, "Panel3", {144, 24, 121, 22}, "По числу вершин"},
      {"Panel4", K::Panel, "", {448, 200, 273, 57}, ""},
      {"Label1", K::Label, "Panel4", {8, 8, 86, 13}, "Начальная точка"},
      {"Label2", K::Label, "Panel4", {144, 8, 79, 13}, "Конечная точка"},
      {"Edit1", K::Edit, "Panel4", {8, 24, 121, 21}, "1"},
      {"Edit2", K::Edit, "Panel4", {144, 24, 121, 21}, "8"},
      {"Panel5", K::Panel, "", {448, 264, 273, 41}, ""},
      {"SpeedButton7", K::SpeedButton, "Panel5", {8, 8, 121, 22}, "Работа"},
      {"SpeedButton8", K::SpeedButton, "Panel5", {144, 8, 121, 22}, "Очистить"},
      {"Panel6", K::Panel, "", {448, 312, 273, 33}, ""},
      {"Label6", K::Label, "Panel6", {8, 10, 0, 0}, "Темп"},
      {"TrackBar1", K::TrackBar, "Panel6", {40, 6, 94, 22}, ""},
      {"Label7", K::Label, "Panel6", {140, 10, 0, 0}, "5 мс"},
      {"SpeedButton11", K::IconButton, "Panel6", {189, 6, 22, 22}, ""},
      {"SpeedButton9", K::IconButton, "Panel6", {216, 6, 22, 22}, ""},
      {"SpeedButton10", K::IconButton, "Panel6", {243, 6, 22, 22}, ""},
      {"Panel7", K::Panel, "", {8, 353, 713, 60}, ""},
      {"Label8", K::Label, "Panel7", {8, 6, 0, 0}, ""},
      {"Label9", K::Label, "Panel7", {8, 24, 0, 0}, ""},
      {"Label10", K::Label, "Panel7", {8, 42, 0, 0}, ""},
      {"SpeedButton12", K::IconButton, "Panel7", {683, 19, 22, 22}, ""},
  };
  const auto controls = FormControls();
  // Has to stop the test on a mismatch, because the loop uses the index on both arrays.
  ASSERT_EQ(controls.size(), std::size(expected));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(controls[i].Name, expected[i].Name);
    EXPECT_EQ(controls[i].Kind, expected[i].Kind);
    EXPECT_EQ(controls[i].Parent, expected[i].Parent);
    EXPECT_EQ(controls[i].Box, expected[i].Box);
    EXPECT_EQ(controls[i].Caption, expected[i].Caption);
    // Compares addresses: the lookup must return the table's own entry, not a copy.
    EXPECT_EQ(FindControl(expected[i].Name), &controls[i]);
  }
  // An unknown name gives a null pointer. The checks further down dereference the result directly,
  // which works because the loop above has already looked up those names.
  EXPECT_EQ(FindControl("Timer1"), nullptr);
  EXPECT_EQ(FindControl(""), nullptr);

  EXPECT_EQ(kForm1.Caption, "Form1");
  EXPECT_EQ(kForm1.Left, 191);
  EXPECT_EQ(kForm1.Top, 130);
  EXPECT_EQ(kForm1.ClientWidth, 729);
  EXPECT_EQ(kForm1.ClientHeight, 421);

  EXPECT_EQ(FindControl("SpeedButton9")->Tip, "Пауза (пробел)");
  EXPECT_EQ(FindControl("SpeedButton9")->Icon, ControlIcon::Pause);
  EXPECT_TRUE(FindControl("SpeedButton9")->Toggles);
  EXPECT_EQ(FindControl("SpeedButton10")->Tip, "Шаг (→)");
  EXPECT_EQ(FindControl("SpeedButton10")->Icon, ControlIcon::Step);
  EXPECT_FALSE(FindControl("SpeedButton10")->Toggles);
  EXPECT_EQ(FindControl("SpeedButton11")->Tip, "Шаг назад (←)");
  EXPECT_EQ(FindControl("SpeedButton11")->Icon, ControlIcon::StepBack);
  EXPECT_FALSE(FindControl("SpeedButton11")->Toggles);
  EXPECT_FALSE(FindControl("SpeedButton11")->Enabled);
  // The menu's items act by rules of their own, some during a run as well.
  EXPECT_EQ(FindControl("SpeedButton12")->Tip, "Меню");
  EXPECT_EQ(FindControl("SpeedButton12")->Icon, ControlIcon::Menu);
  EXPECT_FALSE(FindControl("SpeedButton12")->Toggles);
  EXPECT_TRUE(FindControl("SpeedButton12")->Enabled);
  EXPECT_FALSE(FindControl("SpeedButton12")->RunDisables);
  // The strip of texts must stay legible during a run, as the pace panel
  // stays usable.
  for (const char* name : {"Panel6", "Panel7"}) {
    // Switching off a panel would take its contents along, so the flag has to be false on the
    // panel itself.
    EXPECT_FALSE(FindControl(name)->RunDisables) << name;
  }
}

TEST(FormTable, ParentsComeFirstAndEveryChildFitsInsideItsParent) {
  std::set<std::string_view> seen;
  for (const FormControl& control : FormControls()) {
    SCOPED_TRACE(std::string(control.Name));
    // insert reports false when the name is already in the set. FindControl looks controls up by
    // name, so two with the same name could not be told apart.
    EXPECT_TRUE(seen.insert(control.Name).second) << "named twice";
    // The limits are the window's client area for a top-level control and the parent's box
    // otherwise. SpeedButton2 starts at 144 and is 121 wide, so it ends at 265, inside the 273 of
    // Panel1.
    const int width =
        control.Parent.empty() ? kForm1.ClientWidth : FindControl(control.Parent)->Box.Width;
    const int height =
        control.Parent.empty() ? kForm1.ClientHeight : FindControl(control.Parent)->Box.Height;
    if (!control.Parent.empty()) {
      // The set holds the names met so far, so this fails if the parent's row comes later. Code
      // that walks the table once can then count on the parent being there.
      EXPECT_TRUE(seen.count(control.Parent)) << "parent after child";
      EXPECT_EQ(FindControl(control.Parent)->Kind, K::Panel);
    }
    EXPECT_LE(control.Box.Left + control.Box.Width, width);
    EXPECT_LE(control.Box.Top + control.Box.Height, height);
  }
}

// This is the state before Start: traversal is chosen, so the controls that matter only to path
// search are off, as are the three buttons for pausing and stepping.
TEST(FormTable, BuiltStateHasTheTraversalDownAndThePathSearchControlsOff) {
  test::FormState form;
  for (const char* down : {"SpeedButton1", "SpeedButton3", "SpeedButton5"}) {
    EXPECT_TRUE(form[down].Down) << down;
  }
  for (const char* off : {"Label5", "SpeedButton5", "SpeedButton6", "Label2", "Edit2",
                          "SpeedButton9", "SpeedButton10", "SpeedButton11"}) {
    EXPECT_FALSE(form[off].Enabled) << off;
  }
  // Every group has exactly one button down.
  for (int group = 1; group <= 3; ++group) {
    int down = 0;
    int members = 0;
    for (const FormControl& control : FormControls()) {
      if (control.Group == group) {
        ++members;
        down += control.Down ? 1 : 0;
        EXPECT_EQ(control.Kind, K::SpeedButton);
      }
    }
    EXPECT_EQ(members, 2) << group;
    EXPECT_EQ(down, 1) << group;
  }
  // Group 0 marks a button that belongs to no pair and so doesn't release another when pressed.
  EXPECT_EQ(FindControl("SpeedButton7")->Group, 0);
  EXPECT_EQ(FindControl("SpeedButton8")->Group, 0);
}

// Start moves the first pair from traversal to path search and leaves the other two pairs as
// built. The five controls that were off for traversal come on, while the edits keep their
// captions as text.
TEST(FormTable, TheStartSequenceChoosesPathSearchAndEnablesItsControls) {
  test::FormState form;
  form.Start();
  EXPECT_TRUE(form["SpeedButton2"].Down);
  EXPECT_FALSE(form["SpeedButton1"].Down);
  EXPECT_TRUE(form["SpeedButton3"].Down);
  EXPECT_TRUE(form["SpeedButton5"].Down);
  for (const char* on : {"SpeedButton5", "SpeedButton6", "Label2", "Label5", "Edit2"}) {
    EXPECT_TRUE(form[on].Enabled) << on;
  }
  EXPECT_EQ(form.Text("Edit1"), "1");
  EXPECT_EQ(form.Text("Edit2"), "8");
}

// EnablingRule returns a list of changes and leaves the other members of each entry unset, so
// applying the list can't disturb a caption or a pressed button.
TEST(FormTable, EnablingRuleTouchesOnlyThePathSearchControlsInOrder) {
  test::FormState form;
  form.Start();
  form.Choose("SpeedButton1");
  const std::vector<ControlChange> off = EnablingRule(form);
  std::vector<std::string_view> names;
  for (const ControlChange& change : off) {
    names.push_back(change.Name);
    EXPECT_EQ(change.Enabled, false);
    EXPECT_FALSE(change.Down || change.Caption || change.Position);
  }
  // The order is the rule's own and not the table's, where Label5 stands before SpeedButton5.
  EXPECT_EQ(names, (std::vector<std::string_view>{"SpeedButton5", "SpeedButton6", "Label2",
                                                  "Label5", "Edit2"}));
  form.Choose("SpeedButton2");
  for (const ControlChange& change : EnablingRule(form)) {
    EXPECT_EQ(change.Enabled, true) << change.Name;
  }
}

// Only top-level controls are listed; the buttons and edits go with their panels. Panel6 and
// Panel7 are missing because they have to work during a run.
TEST(FormTable, ARunDisablesThePictureAndTheFivePanelsButNotThePacePanel) {
  EXPECT_EQ(RunDisabledControls(), (std::vector<std::string_view>{"Image1", "Panel1", "Panel2",
                                                                  "Panel3", "Panel4", "Panel5"}));
}

TEST(FormTable, RunInputsComeFromTheDownButtonsAndTheEdits) {
  struct Case {
    // Buttons pressed one after another once Start has run; a pair that is not mentioned keeps its
    // state from there. That is why the traversal case still reports ByArcLength, although a
    // criterion belongs to path search.
    std::vector<const char*> Chosen;
    const char* From;
    const char* To;
    RunTask Task;
    RunOrder Order;
    PathCriterion Criterion;
  };
  const Case cases[] = {
      {{}, "1", "8", RunTask::PathSearch, RunOrder::DepthFirst, PathCriterion::ByArcLength},
      {{"SpeedButton1", "SpeedButton4"},
       " 3",
       "x",
       RunTask::Traversal,
       RunOrder::BreadthFirst,
       PathCriterion::ByArcLength},
      {{"SpeedButton6"},
       "2",
       "5",
       RunTask::PathSearch,
       RunOrder::DepthFirst,
       PathCriterion::ByVertexCount},
  };
  for (const Case& c : cases) {
    // Made anew for each case, since pressed buttons would otherwise carry over into the next one.
    test::FormState form;
    form.Start();
    for (const char* name : c.Chosen) {
      form.Choose(name);
    }
    form["Edit1"].Text = c.From;
    form["Edit2"].Text = c.To;
    const RunInputs inputs = ReadRunInputs(form);
    EXPECT_EQ(inputs.Task, c.Task);
    EXPECT_EQ(inputs.Order, c.Order);
    EXPECT_EQ(inputs.Criterion, c.Criterion);
    // The texts are handed on as typed, so " 3" keeps its space and "x" is not rejected; turning
    // them into numbers is left to a later step.
    EXPECT_EQ(inputs.StartText, c.From);
    EXPECT_EQ(inputs.EndText, c.To);
  }
}

TEST(FormTable, JsonNamesEveryControlOnceWithItsBoxCaptionAndState) {
  const std::string json = FormTableJson();
  // Searching from position 0 backward makes this a prefix test, which fixes the order of the
  // window's fields and puts them before the controls.
  EXPECT_EQ(json.rfind("{\"window\":{\"caption\":\"Form1\",\"left\":191,\"top\":130,"
                       "\"width\":729,\"height\":421,\"font\":\"MS Sans Serif\",\"fontPixels\":11},"
                       "\"controls\":[",
                       0),
            0u);
  EXPECT_EQ(json.back(), '}');
  for (const FormControl& control : FormControls()) {
    // The closing quote and comma belong to the search text: without them SpeedButton1 would also
    // be found in SpeedButton10 and the uniqueness check would fail.
    const std::string name = "\"name\":\"" + std::string(control.Name) + "\",";
    const std::size_t at = json.find(name);
    ASSERT_NE(at, std::string::npos) << control.Name;
    // Searches again from one character further on, so a hit would mean that the control is listed
    // twice.
    EXPECT_EQ(json.find(name, at + 1), std::string::npos) << control.Name;
  }
  // The JSON gives the state as built, not after Start: Edit2 is still disabled here, although the
  // start sequence enables it. Controls without an icon or a tip carry empty strings, so the
  // fields are present in either case.
  EXPECT_NE(json.find("{\"name\":\"Edit2\",\"kind\":\"edit\",\"parent\":\"Panel4\",\"left\":144,"
                      "\"top\":24,\"width\":121,\"height\":21,\"caption\":\"8\",\"group\":0,"
                      "\"down\":false,\"enabled\":false,\"runDisables\":false,\"toggles\":false,"
                      "\"icon\":\"\",\"tip\":\"\"}"),
            std::string::npos);
  EXPECT_NE(json.find("\"name\":\"Image1\",\"kind\":\"picture\",\"parent\":\"\",\"left\":8,"),
            std::string::npos);
  EXPECT_NE(json.find("\"icon\":\"pause\",\"tip\":\"Пауза (пробел)\""), std::string::npos);
  EXPECT_NE(json.find("\"icon\":\"step-back\",\"tip\":\"Шаг назад (←)\""), std::string::npos);
  EXPECT_NE(json.find("\"name\":\"SpeedButton12\",\"kind\":\"icon-button\",\"parent\":\"Panel7\",\"left\":683,\"top\":19"), std::string::npos);
  EXPECT_NE(json.find("\"icon\":\"menu\",\"tip\":\"Меню\""), std::string::npos);
}

}  // namespace
}  // namespace grafwalk
