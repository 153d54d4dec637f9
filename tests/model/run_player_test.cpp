/*
 * Drives RunPlayer with start, timer, pace, pause, step and edit events and checks the list of
 * actions each one returns. No real timer or window takes part: RecordingHost carries out a step's
 * actions on plain fields and a FormState, turns them into short words and joins these into one
 * line that a test compares. The same form is handed back to OnStart, so a start reads what the
 * test typed along with what earlier steps changed. The order of the words matters as much as
 * their presence. The fixture's tests follow single stories, while PolicyTable runs rows of
 * events, each with a fresh model, player and host.
 */
#include "model/run_player.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "support/form_state.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

// Writes only the properties that the change sets, in a fixed order: a button set to enabled and
// raised gives "SpeedButton9 on up", and an unset optional leaves no word. The expected strings
// depend on this order.
std::string Describe(const ControlChange& change) {
  std::string text(change.Name);
  if (change.Enabled) {
    text += *change.Enabled ? " on" : " off";
  }
  if (change.Down) {
    text += *change.Down ? " down" : " up";
  }
  if (change.Caption) {
    text += " \"" + *change.Caption + "\"";
  }
  if (change.Position) {
    text += " at " + std::to_string(*change.Position);
  }
  return text;
}

// Carries out the player's steps as a host would, and records every action:
// "arm 5", "stop", "form off", "picture", "message ...", "SpeedButton9 on up",
// "keep 200", "keys on" (Space and the arrows), "pages" (Page Up and Page Down
// only), "keys off", "texts" (the three lines beside the picture, kept in
// Form).
class RecordingHost {
 public:
  RecordingHost() { Form.Start(); }

  // The step's actions, joined with ", ".
  std::string Carry(const PlayerStep& step) {
    std::string line;
    std::string last;
    for (const HostAction& action : step.Actions) {
      const std::string call = Record(action);
      // One update of the three lines arrives as several caption changes, and a row of them counts
      // as one "texts". The skip comes after Record, so each caption has still reached Form. Since
      // last is local, "texts" at the end of one step never swallows "texts" at the start of the
      // next.
      if (call == "texts" && last == "texts") {
        continue;
      }
      last = call;
      line += line.empty() ? call : ", " + call;
      // Calls grows across steps until a test clears it, while line holds this step alone.
      Calls.push_back(call);
    }
    return line;
  }

  int Interval = kBuiltTimerInterval;
  bool TimerOn = false;
  bool FormOn = true;
  bool KeysLive = false;
  bool PagesLive = false;
  int Shown = 0;
  test::FormState Form;
  std::vector<std::string> Calls;

 private:
  std::string Record(const HostAction& action) {
    if (const auto* arm = std::get_if<ArmTimer>(&action)) {
      // Interval keeps its value when the timer stops, so a test can still read the last wait
      // after the finish.
      Interval = arm->Milliseconds;
      TimerOn = true;
      return "arm " + std::to_string(arm->Milliseconds);
    }
    if (std::holds_alternative<StopTimer>(action)) {
      TimerOn = false;
      return "stop";
    }
    if (const auto* form = std::get_if<SetFormEnabled>(&action)) {
      FormOn = form->Enabled;
      return form->Enabled ? "form on" : "form off";
    }
    if (std::holds_alternative<ShowPicture>(action)) {
      ++Shown;
      return "picture";
    }
    if (const auto* message = std::get_if<ShowMessage>(&action)) {
      return "message " + message->Text;
    }
    if (const auto* change = std::get_if<ControlChange>(&action)) {
      Form.Apply(*change);
      // Label7 carries the pace and is written out in full, so a test sees its text. The other
      // Label captions shrink to "texts", and their wording is read from Form instead.
      if (change->Caption && change->Name.starts_with("Label") && change->Name != "Label7") {
        return "texts";
      }
      return Describe(*change);
    }
    if (const auto* pace = std::get_if<KeepPace>(&action)) {
      return "keep " + std::to_string(pace->Milliseconds);
    }
    // The last alternative is taken without a test. A HostAction of a kind not handled above makes
    // std::get throw std::bad_variant_access, so a new kind needs its own branch before this line.
    const SetRunKeys& keys = std::get<SetRunKeys>(action);
    KeysLive = keys.Live;
    PagesLive = keys.Pages;
    // Live and Pages are separate switches, and each of their four combinations has its own word.
    // "keys on" stands for both being set, so losing the page keys during a run would show up as a
    // different string.
    return keys.Live ? (keys.Pages ? "keys on" : "keys on without pages")
                     : (keys.Pages ? "pages" : "keys off");
  }
};

using Calls = std::vector<std::string>;

// A mouse edit that asks nothing; the picture it redraws is not recorded.
class QuietBoundary : public EditBoundary {
 public:
  void GrafRefresh() override {}
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

// At the start, before the first tick, there is no tick to go back to.
const std::string kPanelOn = "SpeedButton9 on up, SpeedButton11 off, SpeedButton10 on, keys on";
// From the first tick on.
const std::string kPanelRun = "SpeedButton9 on up, SpeedButton11 on, SpeedButton10 on, keys on";
// Differs from kPanelRun only in SpeedButton9 being down, which is how the tests tell a paused run
// from a running one.
const std::string kPanelPaused =
    "SpeedButton9 on down, SpeedButton11 on, SpeedButton10 on, keys on";
// Differs from kPanelDone in SpeedButton11 and the page keys: with no history there is nothing to
// step back to.
const std::string kPanelOff = "SpeedButton9 off up, SpeedButton11 off, SpeedButton10 off, keys off";
// After the finish, at the newest tick.
const std::string kPanelDone = "SpeedButton9 off up, SpeedButton11 on, SpeedButton10 off, pages";
// Built from kPanelDone, so it must stay below it: strings at namespace scope in one file are
// initialized in the order they are defined.
const std::string kFinish =
    "form on, " + kPanelDone + ", stop, picture, texts, message Работа окончена!, picture";

// Vertices 1..8 along a line: a depth-first traversal from 1 runs well past
// any row's events.
GraphStore Chain() {
  return test::MakeGraph({{40, 100},
                          {80, 100},
                          {120, 100},
                          {160, 100},
                          {200, 100},
                          {240, 100},
                          {280, 100},
                          {320, 100}},
                         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}});
}

class RunPlayerTest : public ::testing::Test {
 protected:
  // Loads straight into the model, without a word to the player. A test that loads after a run has
  // to call OnLoad itself.
  void Load(const GraphStore& store) { Model.LoadText(test::GraphIni(store)); }
  void Load(std::initializer_list<TPair> arcs) { Load(test::Square(arcs)); }

  // The work kind and method chosen, from vertex from.
  void Choose(const char* task, const char* order, const char* from) {
    Host.Form.Choose(task);
    Host.Form.Choose(order);
    Host.Form["Edit1"].Text = from;
  }

  // Carries the step out at once, so Host's timer, form and keys already reflect the start when
  // the returned line is compared.
  std::string Start() { return Host.Carry(Player.OnStart(Host.Form)); }

  // Ticks the timer until the run stops it; returns the number of ticks.
  int TickToTheEnd() {
    int ticks = 0;
    // The limit of 1000 ticks turns a run that never stops its timer into a failed count instead
    // of a hang.
    while (Host.TimerOn && ticks < 1000) {
      ++ticks;
      Host.Carry(Player.OnTimer());
      // Checked only while the timer is still on, because the finishing tick enables the form
      // again and stops the timer in one step.
      if (Host.TimerOn) {
        EXPECT_FALSE(Host.FormOn) << "tick " << ticks;
      }
    }
    return ticks;
  }

  // Model must be declared before Player, which is constructed from it and goes on working with
  // the same object: the tests load their graphs after both exist.
  GrafModel Model;
  RunPlayer Player{Model};
  RecordingHost Host;
};

TEST_F(RunPlayerTest, StartArmsTheTimerAtOneMillisecondAndLeavesTheFormEnabled) {
  Load({{1, 2}});
  Choose("SpeedButton1", "SpeedButton3", "1");
  // The form stays enabled after a start, since "form off" belongs to the first tick. That leaves
  // a gap in which a second start is still possible.
  EXPECT_EQ(Start(), "arm 1, texts, " + kPanelOn);
  EXPECT_TRUE(Host.FormOn);
  EXPECT_TRUE(Player.FirstTickDue());
  EXPECT_TRUE(Host.KeysLive);
}

TEST_F(RunPlayerTest, RefusedStartOnlyShowsItsMessage) {
  Load({{1, 2}});
  Choose("SpeedButton1", "SpeedButton3", "9");
  // A refused start still sends the panel after its message, so SpeedButton9 comes back up and the
  // keys stay off.
  EXPECT_EQ(Start(), "message Перепроверьте начальную точку!, " + kPanelOff);
  EXPECT_FALSE(Model.Running());
  EXPECT_FALSE(Host.TimerOn);
}

TEST_F(RunPlayerTest, OneTickRunDisablesAndEnablesTheFormWithinIt) {
  Load({});
  Choose("SpeedButton1", "SpeedButton3", "1");
  Start();
  // Drops the actions of the start, so that the list below holds those of the tick alone.
  Host.Calls.clear();
  EXPECT_EQ(TickToTheEnd(), 1);
  // The first tick is also the last here, so "form off" and "form on" meet in one step. The next
  // wait is armed before the work is done, and the later "stop" cancels it.
  EXPECT_EQ(Host.Calls,
            (Calls{"arm 5", "form off", "form on", "SpeedButton9 off up", "SpeedButton11 on",
                   "SpeedButton10 off", "pages", "stop", "picture", "texts",
                   "message Работа окончена!", "picture"}));
  EXPECT_EQ(Model.Search().RunState, TRunState::rsDone);
  EXPECT_EQ(Host.Interval, kTickInterval);
}

TEST_F(RunPlayerTest, LaterTicksStepAndRedrawOnce) {
  Load({{1, 2}, {2, 3}});
  Choose("SpeedButton1", "SpeedButton4", "1");
  Start();
  Host.Calls.clear();
  EXPECT_EQ(TickToTheEnd(), 4);
  // Tick 1 alone disables the form and switches on the step back. Ticks 2 and 3 send no panel, and
  // tick 4 arms the timer like the others before its finish stops it.
  const Calls expected = {"arm 5",
                          "form off",
                          "picture",
                          "texts",
                          "SpeedButton9 on up",
                          "SpeedButton11 on",
                          "SpeedButton10 on",
                          "keys on",  // tick 1
                          "arm 5",
                          "picture",
                          "texts",  // tick 2
                          "arm 5",
                          "picture",
                          "texts",  // tick 3
                          "arm 5",
                          "form on",
                          "SpeedButton9 off up",
                          "SpeedButton11 on",
                          "SpeedButton10 off",
                          "pages",
                          "stop",
                          "picture",
                          "texts",
                          "message Работа окончена!",
                          "picture"};  // tick 4
  EXPECT_EQ(Host.Calls, expected);
  EXPECT_EQ(Host.Interval, kTickInterval);
}

TEST_F(RunPlayerTest, SecondStartBeforeTheFirstTickArmsTheTimerAgain) {
  Load({{1, 2}});
  Choose("SpeedButton1", "SpeedButton3", "1");
  Start();
  Host.Form["Edit1"].Text = "2";
  EXPECT_EQ(Start(), "arm 1, texts, " + kPanelOn);
  // The second start reads the form afresh, so vertex 2 takes the place of 1. The tick that
  // follows is still a first tick, with "arm 5" and then "form off".
  EXPECT_EQ(Model.Search().StartTop, 2);
  Host.Calls.clear();
  EXPECT_EQ(TickToTheEnd(), 2);
  EXPECT_EQ(Host.Calls[0], "arm 5");
  EXPECT_EQ(Host.Calls[1], "form off");
}

TEST_F(RunPlayerTest, TheFinishedPictureIsDrawnBeforeTheMessageAndNothingChangesAfterIt) {
  Load({});
  Choose("SpeedButton1", "SpeedButton3", "1");
  Start();
  const PlayerStep finish = Player.OnTimer();
  std::vector<PictureBox> boxes;
  // Looks at the raw actions because the host records both pictures as the same word and drops
  // their Changed box. The second box is empty: nothing differs from the picture drawn before the
  // message.
  for (const HostAction& action : finish.Actions) {
    if (const auto* picture = std::get_if<ShowPicture>(&action)) {
      boxes.push_back(picture->Changed);
    }
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_FALSE(boxes[0].Empty());
  EXPECT_TRUE(boxes[1].Empty());
}

// The three lines follow the tick shown: at the start, after each tick, after
// the finish, stepping back and forward, and empty once the history ends.
TEST_F(RunPlayerTest, TheLinesAreThoseOfTheTickShown) {
  Load({{1, 2}, {2, 3}});
  Choose("SpeedButton2", "SpeedButton3", "1");
  Host.Form["Edit2"].Text = "3";
  const auto lines = [this] {
    return Host.Form["Label8"].Text + " | " + Host.Form["Label9"].Text + " | " +
           Host.Form["Label10"].Text;
  };
  // Before a start the three labels are empty, so only the separators remain. The same string is
  // expected again after OnClear.
  EXPECT_EQ(lines(), " |  | ");
  Start();
  // Tick 0 has vertex 1 on the stack and nothing visited. Tick 1 adds 1 to the order and puts 2 on
  // the stack, and tick 2 does the same with 2 and 3.
  const std::vector<std::string> ticks = {
      "Порядок обхода: | Стек: 1 | ",
      "Порядок обхода: 1 | Стек: 1 2 | ",
      "Порядок обхода: 1 2 | Стек: 1 2 3 | ",
  };
  EXPECT_EQ(lines(), ticks[0]);
  std::vector<std::string> seen = {lines()};
  while (Host.TimerOn) {
    Host.Carry(Player.OnTimer());
    seen.push_back(lines());
  }
  // Stops the test here if the run was too short, since the loop below indexes the first three
  // entries and the last one must come after them.
  ASSERT_GE(seen.size(), 4u);
  for (std::size_t tick = 0; tick < ticks.size(); ++tick) {
    EXPECT_EQ(seen[tick], ticks[tick]) << "tick " << tick;
  }
  EXPECT_EQ(seen.back(), "Порядок обхода: 1 2 3 | Стек пуст | Путь: 1 2 3, длина 200, вершин 3");
  // The newest tick is already shown, so the walk begins one before it. The test compares and then
  // decrements: with 4 entries tick starts at 3 and the body sees 2, 1 and 0, without the unsigned
  // counter wrapping inside the body.
  for (std::size_t tick = seen.size() - 1; tick-- > 0;) {
    Host.Carry(Player.OnStepBack());
    EXPECT_EQ(lines(), seen[tick]) << "back to tick " << tick;
  }
  for (std::size_t tick = 1; tick < seen.size(); ++tick) {
    // The run is finished, so these steps show recorded ticks again and need no pause first.
    Host.Carry(Player.OnStep());
    EXPECT_EQ(lines(), seen[tick]) << "forward to tick " << tick;
  }
  Host.Carry(Player.OnClear());
  EXPECT_EQ(lines(), " |  | ");
}

// A graph loaded after a run has no history: its picture is shown, the lines
// go and neither step has anything to move to.
TEST_F(RunPlayerTest, ALoadAfterARunEndsItsLinesAndSteps) {
  Load({{1, 2}, {2, 3}});
  Choose("SpeedButton1", "SpeedButton3", "1");
  Start();
  TickToTheEnd();
  // Makes sure there was text to lose; otherwise the empty lines checked after the load would
  // prove nothing.
  EXPECT_NE(Host.Form["Label8"].Text, "");
  Load({{1, 2}});
  const std::string step = Host.Carry(Player.OnLoad());
  EXPECT_NE(step.find(kPanelOff), std::string::npos) << step;
  EXPECT_EQ(Host.Form["Label8"].Text + Host.Form["Label9"].Text + Host.Form["Label10"].Text, "");
  // The new graph has to be drawn, so the model must report a changed area after the load.
  EXPECT_FALSE(Model.LastChange().Empty());
}

TEST_F(RunPlayerTest, BeginPlacesTheStoredPaceAtItsNearestStep) {
  struct Case {
    std::optional<std::int64_t> Stored;
    std::string Step;
    int Pace;
  };
  // A missing or negative value ends at the first step and a too large one at the last. 150 goes
  // to 200 rather than 100, because 200/150 is a smaller ratio than 150/100. No "keep" comes out:
  // Begin places the slider without storing the rounded pace.
  const Case cases[] = {
      {std::nullopt, "TrackBar1 at 0, Label7 \"5 мс\", " + kPanelOff, 5},
      {150, "TrackBar1 at 5, Label7 \"200 мс\", " + kPanelOff, 200},
      {-30, "TrackBar1 at 0, Label7 \"5 мс\", " + kPanelOff, 5},
      {100000, "TrackBar1 at 8, Label7 \"2 с\", " + kPanelOff, 2000},
  };
  for (const Case& c : cases) {
    GrafModel model;
    RunPlayer player(model);
    RecordingHost host;
    EXPECT_EQ(host.Carry(player.Begin(c.Stored)), c.Step);
    EXPECT_EQ(player.Pace(), c.Pace);
  }
}

// The policy, one row per story: the events that come in and, for each, the
// step that goes out.
TEST(RunPlayer, PolicyTable) {
  enum class Event { Start, Timer, Pace, Pause, Resume, Step, Back, Press, Release, Clear, Undo };
  struct In {
    Event What;
    int Position = 0;  // the slider's, for Pace
  };
  // Takes a slider position, not milliseconds: pace(6) means 500 ms.
  const auto pace = [](int position) { return In{Event::Pace, position}; };
  const In start{Event::Start}, timer{Event::Timer}, pause{Event::Pause}, resume{Event::Resume},
      step{Event::Step}, back{Event::Back}, press{Event::Press}, release{Event::Release},
      clear{Event::Clear}, undo{Event::Undo};
  // Events and Steps run in parallel: Steps[i] is the whole line for Events[i], and an empty
  // string means the player returned no action.
  struct Row {
    const char* Story;
    bool OneTickRun;  // a depth-first traversal from a vertex without arcs
    std::vector<In> Events;
    std::vector<std::string> Steps;
  };
  // Tick numbers explain the stepping rows. After start, timer, timer and pause the newest tick is
  // 2. Three steps back show 1, then 0 with SpeedButton11 off, then give nothing. Three steps
  // forward show 1 and 2 from the history and then make tick 3, which sends no panel.
  const Row rows[] = {
      {"the first tick comes after 1 ms and disables the form; the driver's 5 ms follow",
       false,
       {start, timer, timer},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, picture, texts, " + kPanelRun,
        "arm 5, picture, texts"}},
      {"a pace chosen before the first tick holds from the first tick on",
       false,
       {start, pace(6), timer, timer},
       {"arm 1, texts, " + kPanelOn, "Label7 \"500 мс\", keep 500",
        "arm 500, form off, picture, texts, " + kPanelRun, "arm 500, picture, texts"}},
      {"a pace changed during a run holds from the next tick; the same one changes nothing",
       false,
       {start, timer, pace(8), timer, pace(0), pace(0), timer},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, picture, texts, " + kPanelRun,
        "Label7 \"2 с\", keep 2000, arm 2000", "arm 2000, picture, texts",
        "Label7 \"5 мс\", keep 5, arm 5", "", "arm 5, picture, texts"}},
      {"the pause stops the timer; a pace meanwhile is kept for when the run goes on",
       false,
       {start, timer, pause, pace(5), timer, pause, resume, timer},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, picture, texts, " + kPanelRun, "stop",
        "Label7 \"200 мс\", keep 200", "stop", "", "arm 200", "arm 200, picture, texts"}},
      {"a step while paused makes one tick and leaves the timer stopped; unpaused it does nothing",
       false,
       {start, timer, step, pause, step, step},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, picture, texts, " + kPanelRun, "", "stop",
        "picture, texts", "picture, texts"}},
      {"paused before the first tick, a step makes the first tick",
       false,
       {start, pause, step, resume},
       {"arm 1, texts, " + kPanelOn, "stop", "form off, picture, texts, " + kPanelPaused,
        "arm 5"}},
      {"the finishing tick enables the form, stops the timer and shows the message between two "
       "pictures",
       true,
       {start, timer},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, " + kFinish}},
      {"the finishing step ends the pause",
       true,
       {start, pause, step},
       {"arm 1, texts, " + kPanelOn, "stop", "form off, " + kFinish}},
      {"a tick with no run behind it stops the timer and enables the form",
       false,
       {timer},
       {"form on, " + kPanelOff + ", stop"}},
      {"a tick after the finish has no run behind it",
       true,
       {start, timer, timer},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, " + kFinish,
        "form on, " + kPanelDone + ", stop"}},
      {"outside a run and its history the pause and both steps do nothing but keep the panel off",
       false,
       {step, back, pause},
       {"", "", kPanelOff}},
      {"a new start lets go of the pause",
       false,
       {start, pause, start, timer},
       {"arm 1, texts, " + kPanelOn, "stop", "arm 1, texts, " + kPanelOn,
        "arm 5, form off, picture, texts, " + kPanelRun}},
      {"while paused, back and forward go through every tick down to tick 0; forward from the "
       "newest makes a new tick",
       false,
       {start, timer, timer, pause, back, back, back, step, step, step},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, picture, texts, " + kPanelRun,
        "arm 5, picture, texts", "stop", "picture, texts, " + kPanelPaused,
        "picture, texts, SpeedButton9 on down, SpeedButton11 off, SpeedButton10 on, keys on", "",
        "picture, texts, " + kPanelPaused, "picture, texts, " + kPanelPaused,
        "picture, texts"}},
      {"unpaused, a step back does nothing",
       false,
       {start, timer, back},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, picture, texts, " + kPanelRun, ""}},
      {"a paused run that was stepped back goes on from its newest tick",
       false,
       {start, timer, timer, pause, back, back, resume, timer},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, picture, texts, " + kPanelRun,
        "arm 5, picture, texts", "stop", "picture, texts, " + kPanelPaused,
        "picture, texts, SpeedButton9 on down, SpeedButton11 off, SpeedButton10 on, keys on",
        "picture, texts, " + kPanelRun + ", arm 5", "arm 5, picture, texts"}},
      {"after the finish back and forward go through the run; forward stops at the finish",
       true,
       {start, timer, back, back, step, step},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, " + kFinish,
        "picture, texts, SpeedButton9 off up, SpeedButton11 off, SpeedButton10 on, pages", "",
        "picture, texts, " + kPanelDone, ""}},
      {"the click that clears the marks ends the history: its press alone does not",
       true,
       {start, timer, back, press, release, back, step},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, " + kFinish,
        "picture, texts, SpeedButton9 off up, SpeedButton11 off, SpeedButton10 on, pages", "",
        "texts, " + kPanelOff, "", ""}},
      {"\"Очистить\" ends the history",
       true,
       {start, timer, back, clear, back, step},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, " + kFinish,
        "picture, texts, SpeedButton9 off up, SpeedButton11 off, SpeedButton10 on, pages",
        "picture, texts, " + kPanelOff, "", ""}},
      {"an undo after the finish takes the marks off and ends the history",
       true,
       {start, timer, back, undo, back, undo},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, " + kFinish,
        "picture, texts, SpeedButton9 off up, SpeedButton11 off, SpeedButton10 on, pages",
        "picture, texts, " + kPanelOff, "", ""}},
      {"a new start ends the last run's history",
       true,
       {start, timer, start, back, step},
       {"arm 1, texts, " + kPanelOn, "arm 5, form off, " + kFinish, "arm 1, texts, " + kPanelOn,
        "", ""}},
      {"a press and release without a history change nothing beside the picture",
       false,
       {press, release},
       {"", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Story);
    GrafModel model;
    // Without arcs the traversal ends on its first tick, which suits the rows about the finish.
    // The chain keeps the other rows from finishing by accident.
    model.LoadText(test::GraphIni(row.OneTickRun ? test::Square({}) : Chain()));
    RunPlayer player(model);
    RecordingHost host;
    QuietBoundary boundary;
    // Only the work kind is chosen here; the method and the starting vertex stay as Form.Start()
    // left them.
    host.Form.Choose("SpeedButton1");
    // The loop indexes Steps by event, so a row with lists of different length must stop here.
    ASSERT_EQ(row.Events.size(), row.Steps.size());
    for (std::size_t i = 0; i < row.Events.size(); ++i) {
      const In& in = row.Events[i];
      PlayerStep out;
      switch (in.What) {
        case Event::Start:
          out = player.OnStart(host.Form);
          break;
        case Event::Timer:
          // The answer depends on the run: going, it arms the next wait and then draws; paused, it
          // only stops the timer; without a run, it also enables the form and sends the panel.
          out = player.OnTimer();
          break;
        case Event::Pace:
          // A new pace is shown and kept at once, but the timer is armed again only in a run that
          // is past its first tick and not paused. Arming earlier would replace the 1 ms wait, and
          // arming in a pause would end it.
          out = player.OnPace(in.Position);
          break;
        case Event::Pause:
          // A second pause in a row returns nothing. Outside a run the panel comes back instead,
          // which puts SpeedButton9 up again.
          out = player.OnPause(true);
          break;
        case Event::Resume:
          // After stepping back, the newest tick is shown before the timer is armed, so the run
          // goes on from where it stopped and not from the tick on view.
          out = player.OnPause(false);
          break;
        case Event::Step:
          // During a run this needs the pause and never arms the timer. After the finish it moves
          // through the history and does nothing at the newest tick.
          out = player.OnStep();
          break;
        case Event::Back:
          // Works in a pause or after the finish, and stops at tick 0.
          out = player.OnStepBack();
          break;
        case Event::Press:
          // The press returns nothing even with a history on view; the marks and the history go
          // with the release at the same point.
          out = player.OnMouseDown(TMouseButton::mbLeft, 400, 300, PointerPlace::OverPicture,
                                   boundary);
          break;
        case Event::Release:
          out = player.OnMouseUp(TMouseButton::mbLeft, 400, 300, PointerPlace::OverPicture,
                                 boundary);
          break;
        case Event::Clear:
          out = player.OnClear();
          break;
        case Event::Undo:
          // The first undo after a finish ends the history, so the second one in that row has
          // nothing left to do.
          out = player.OnUndo();
          break;
      }
      EXPECT_EQ(host.Carry(out), row.Steps[i]) << "event " << i;
    }
  }
}

TEST(RunPlayer, NextWaitIsOneMillisecondFirstThenTheLargerOfTheDriversAndThePace) {
  GrafModel model;
  model.LoadText(test::GraphIni(Chain()));
  RunPlayer player(model);
  test::FormState form;
  form.Start();
  form.Choose("SpeedButton1");
  // Chosen before the start, the 100 ms pace does not delay the first tick; it shows in NextWait
  // only after OnTimer. The returned steps are dropped, since the player keeps the pace itself.
  player.OnPace(4);
  player.OnStart(form);
  EXPECT_EQ(player.NextWait(), kFirstTickInterval);
  player.OnTimer();
  EXPECT_EQ(player.NextWait(), 100);
  player.OnPace(0);
  EXPECT_EQ(player.NextWait(), kTickInterval);
  // Positions outside the slider are brought to its nearest end: -3 becomes 0, and 99 becomes 8,
  // the 2000 ms step.
  player.OnPace(-3);
  EXPECT_EQ(player.PacePosition(), 0);
  player.OnPace(99);
  EXPECT_EQ(player.NextWait(), 2000);
}

}  // namespace
}  // namespace grafwalk
