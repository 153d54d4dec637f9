/*
 * Checks undo and redo of graph edits in GrafModel by driving it as a host would, with mouse
 * presses and releases, and comparing TablesOf snapshots taken before and after. The first tests
 * keep the history in memory and set it against runs, open questions and loads. Later ones pass it
 * as text between two models, then through a file in a data folder. In those a model under test is
 * given its folder before it loads the graph, and a second model built on the same file plays the
 * part of a restart.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/graf_model.h"
#include "model/graph_history.h"
#include "model/history_file.h"
#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::Inputs;

// Answers the questions from a script (Yes once it is used up), and runs
// DuringQuestion while a question is open.
class ScriptedEditor : public EditBoundary {
 public:
  void GrafRefresh() override {}
  // The callback runs before an answer is taken, so it sees the model in the middle of the edit
  // that asked. Answers are used from the front, and one that no question takes stays queued for a
  // later edit.
  bool AskYesNo(const std::string&, const std::string&) override {
    if (DuringQuestion) {
      DuringQuestion();
    }
    if (Answers.empty()) {
      return true;
    }
    const bool yes = Answers.front();
    Answers.pop_front();
    return yes;
  }
  std::deque<bool> Answers;
  std::function<void()> DuringQuestion;
};

void Click(GrafModel& model, EditBoundary& editor, TMouseButton button, int x, int y) {
  model.MouseDown(button, x, y, PointerPlace::OverPicture, editor);
  model.MouseUp(button, x, y, PointerPlace::OverPicture, editor);
}

// Only the two end points are sent, with no movement between them, so a drag here is a press in
// one place and a release in another.
void Drag(GrafModel& model, EditBoundary& editor, TMouseButton button, TPair from, TPair to) {
  model.MouseDown(button, from.X, from.Y, PointerPlace::OverPicture, editor);
  model.MouseUp(button, to.X, to.Y, PointerPlace::OverPicture, editor);
}

// The picture the model shows is exactly a drawing of its tables and run.
void ExpectPictureOfTheTables(GrafModel& model) {
  const TImageList glyphs = MakeNumberGlyphs();
  // Redraw may build on what the model drew before, while DrawGraf starts from nothing. Comparing
  // the two catches pixels left over from an earlier state.
  EXPECT_TRUE(model.Redraw() == DrawGraf(model.Graph(), model.Search(), glyphs))
      << "the picture is not a drawing of the tables";
}

struct Edit {
  const char* Name;
  std::function<void(GrafModel&, ScriptedEditor&)> Act;
};

// The edits run in order on one model, so an entry may depend on those before it: the loop can be
// deleted only because an earlier edit added it. Reordering or removing an entry can change what
// later ones do.
struct EditSequence {
  const char* Name;
  GraphStore Graph;
  std::vector<Edit> Edits;
};

// The square with leftovers in the first empty slots, which an add fills.
GraphStore SquareWithLeftovers() {
  GraphStore store = test::Square({{1, 2}, {2, 3}});
  // A zero first number marks the slot as empty, whatever the second holds. The square takes
  // vertex slots 1 to 4 and its two arcs take arc slots 1 and 2, so the first free ones are Top[5]
  // and Arc[3], both with leftovers.
  store.Top[5] = {0, 77};
  store.Top[9] = {0, -4};
  store.Arc[3] = {0, 4};
  store.Arc[11] = {0, 19};
  return store;
}

GraphStore TwentyVertices() {
  GraphStore store;
  for (int n = 1; n <= kMaxSlot; ++n) {
    // The heights cycle through five values from 30 to 70, which leaves the lower part of the
    // picture free for clicks at (300, 300). Slot 7 gets {20 * 7, 30 + 10 * 2} = {140, 50}, the
    // point the full graph's sequence clicks to delete a vertex.
    store.Top[n] = {20 * n, 30 + 10 * (n % 5)};
  }
  return store;
}

const std::vector<EditSequence>& Sequences() {
  using B = TMouseButton;
  // Built once, on the first call, and alive until the program ends, so the returned reference
  // stays valid.
  static const std::vector<EditSequence> sequences = {
      {"every kind of edit",
       SquareWithLeftovers(),
       {
           {"add a vertex", [](auto& m, auto& e) { Click(m, e, B::mbLeft, 350, 300); }},
           {"move a vertex by a drag",
            [](auto& m, auto& e) { Drag(m, e, B::mbLeft, {200, 200}, {260, 240}); }},
           {"add an arc", [](auto& m, auto& e) { Drag(m, e, B::mbRight, {100, 100}, {100, 200}); }},
           {"add a loop", [](auto& m, auto& e) { Click(m, e, B::mbRight, 350, 300); }},
           {"decline to delete an arc",
            [](auto& m, auto& e) {
              // One refusal is queued for the question this drag raises. The next entry repeats
              // the same drag with the queue empty again, so it gets a Yes and the arc goes.
              e.Answers = {false};
              Drag(m, e, B::mbRight, {100, 100}, {200, 100});
            }},
           {"delete an arc", [](auto& m, auto& e) { Drag(m, e, B::mbRight, {100, 100}, {200, 100}); }},
           {"decline to delete a vertex with arcs",
            [](auto& m, auto& e) {
              e.Answers = {false};
              Click(m, e, B::mbLeft, 100, 100);
            }},
           {"delete a vertex with its arcs", [](auto& m, auto& e) { Click(m, e, B::mbLeft, 100, 100); }},
           {"move a vertex by a near click", [](auto& m, auto& e) { Click(m, e, B::mbLeft, 207, 100); }},
           {"delete the loop", [](auto& m, auto& e) { Click(m, e, B::mbRight, 350, 300); }},
           {"a middle click", [](auto& m, auto& e) { Click(m, e, B::mbMiddle, 207, 100); }},
           {"a right drag from the corner",
            [](auto& m, auto& e) { Drag(m, e, B::mbRight, {1, 1}, {207, 100}); }},
           {"a left drag out of the picture",
            [](auto& m, auto& e) { Drag(m, e, B::mbLeft, {207, 100}, {-30, 600}); }},
           {"clear", [](auto& m, auto&) { m.Clear(); }},
           {"clear an empty graph", [](auto& m, auto&) { m.Clear(); }},
           {"add after the clear", [](auto& m, auto& e) { Click(m, e, B::mbLeft, 50, 60); }},
       }},
      {"a full graph",
       TwentyVertices(),
       {
           {"add to a full graph", [](auto& m, auto& e) { Click(m, e, B::mbLeft, 300, 300); }},
           {"delete a vertex", [](auto& m, auto& e) { Click(m, e, B::mbLeft, 140, 50); }},
           {"add fills its slot", [](auto& m, auto& e) { Click(m, e, B::mbLeft, 300, 300); }},
           {"a left release whose press was elsewhere",
            [](auto& m, auto& e) { m.MouseUp(B::mbLeft, 100, 250, PointerPlace::OverPicture, e); }},
           {"a right release off the picture",
            [](auto& m, auto& e) {
              m.MouseDown(B::mbRight, 20, 50, PointerPlace::OverPicture, e);
              // The release is reported as Outside although its coordinates are ordinary picture
              // ones, so the place argument has to decide, not the numbers.
              m.MouseUp(B::mbRight, 40, 60, PointerPlace::Outside, e);
            }},
           {"clear", [](auto& m, auto&) { m.Clear(); }},
       }},
  };
  return sequences;
}

TEST(ModelHistory, EachUndoGivesTheTablesBeforeAndEachRedoThoseAfter) {
  for (const EditSequence& sequence : Sequences()) {
    SCOPED_TRACE(sequence.Name);
    GrafModel model;
    model.LoadText(test::GraphIni(sequence.Graph));
    // Confirms that the text round trip kept the tables, so a later mismatch points to the edits
    // or the history and not to the load.
    ASSERT_EQ(TablesOf(model.Graph()), TablesOf(sequence.Graph));
    ScriptedEditor editor;
    struct Change {
      const char* Name;
      GraphTables Before;
      GraphTables After;
    };
    std::vector<Change> changes;
    for (const Edit& edit : sequence.Edits) {
      const GraphTables before = TablesOf(model.Graph());
      edit.Act(model, editor);
      const GraphTables after = TablesOf(model.Graph());
      // An edit that leaves the tables as they were is not listed, and the count check below
      // demands that the model recorded nothing for it either. A refused deletion that still took
      // up an undo step would fail there.
      if (after != before) {
        changes.push_back({edit.Name, before, after});
      }
      EXPECT_EQ(model.GraphChanges().Changes(), changes.size()) << edit.Name;
    }
    // Guards against a sequence whose edits do nothing, which would let the undo and redo loops
    // pass without testing much.
    ASSERT_GE(changes.size(), 3u);

    // The test comes before the decrement because the index is unsigned: with three changes the
    // body sees 2, 1 and 0. A condition of i >= 0 would never become false.
    for (std::size_t i = changes.size(); i-- > 0;) {
      SCOPED_TRACE(std::string("undo ") + changes[i].Name);
      ASSERT_TRUE(model.CanUndo());
      ASSERT_EQ(model.Undo(), UndoStep::Restored);
      EXPECT_EQ(TablesOf(model.Graph()), changes[i].Before);
      // The selection is a slot number, and the restored tables may hold something else in that
      // slot or nothing at all, so it must not survive an undo.
      EXPECT_EQ(model.Graph().Selected, 0);
      ExpectPictureOfTheTables(model);
    }
    EXPECT_FALSE(model.CanUndo());
    // An undo past the oldest change must report None and leave the starting tables in place, not
    // merely be announced as unavailable by CanUndo.
    EXPECT_EQ(model.Undo(), UndoStep::None);
    EXPECT_EQ(TablesOf(model.Graph()), TablesOf(sequence.Graph));

    for (const Change& change : changes) {
      SCOPED_TRACE(std::string("redo ") + change.Name);
      ASSERT_TRUE(model.CanRedo());
      ASSERT_EQ(model.Redo(), UndoStep::Restored);
      EXPECT_EQ(TablesOf(model.Graph()), change.After);
      ExpectPictureOfTheTables(model);
    }
    EXPECT_FALSE(model.CanRedo());
    EXPECT_EQ(model.Redo(), UndoStep::None);
  }
}

TEST(ModelHistory, NewChangeClearsTheRedo) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({})));
  ScriptedEditor editor;
  Click(model, editor, TMouseButton::mbLeft, 300, 300);
  Click(model, editor, TMouseButton::mbLeft, 350, 50);
  // The square holds vertices 1 to 4, so the two clicks fill slots 5 and 6. Emptying slot 6 in a
  // copy gives the tables as they stood after the first click, without touching the model.
  const GraphTables afterOne = [&] {
    GraphStore store = model.Graph();
    store.Top[6] = {};
    return TablesOf(store);
  }();
  ASSERT_EQ(model.Undo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(model.Graph()), afterOne);
  EXPECT_TRUE(model.CanRedo());

  // Joins vertex 1 to the vertex added by the first click. This change starts from the undone
  // state, so the second click can no longer be redone.
  Drag(model, editor, TMouseButton::mbRight, {100, 100}, {300, 300});
  EXPECT_FALSE(model.CanRedo());
  EXPECT_EQ(model.Redo(), UndoStep::None);
  ASSERT_EQ(model.Undo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(model.Graph()), afterOne) << "back to where the new change began";
  // Changes counts undone entries too: the first click is still applied and the arc is waiting for
  // a redo, which makes two. The second click has left the count.
  EXPECT_EQ(model.GraphChanges().Changes(), 2u);
}

TEST(ModelHistory, KeepsTheLastHundredChanges) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({})));
  ScriptedEditor editor;
  std::vector<GraphTables> states{TablesOf(model.Graph())};
  for (int i = 0; i < 120; ++i) {
    // The position is read again each time because the previous drag moved the vertex, and the
    // next one has to start on it.
    const TPair at = model.Graph().Top[1];
    // Steps of +12 and -11 alternate, so x goes 100, 112, 101, 113 and so on. A plain
    // there-and-back would repeat two states for ever, and the check against states[20] could not
    // tell a wrong depth from the right one.
    Drag(model, editor, TMouseButton::mbLeft, at, {at.X + (i % 2 == 0 ? 12 : -11), at.Y});
    states.push_back(TablesOf(model.Graph()));
  }
  EXPECT_EQ(model.GraphChanges().Changes(), 100u);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(model.Undo(), UndoStep::Restored);
  }
  // states[0] is the graph before any drag. With 120 changes made and 100 kept, the oldest 20 are
  // gone, so the furthest undo ends at the state after drag 20.
  EXPECT_EQ(TablesOf(model.Graph()), states[20]);
  EXPECT_EQ(model.Undo(), UndoStep::None);
  EXPECT_EQ(TablesOf(model.Graph()), states[20]);
}

// Nothing steps during a run, from its start to its finishing tick; while its
// result is on show, an undo or a redo first only takes the marks off, as the
// first click on the picture does.
TEST(ModelHistory, RunsKeepTheirGraphAndTheirResultGoesFirst) {
  for (const bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "redo");
    GrafModel model;
    model.LoadText(test::GraphIni(test::Square({{1, 2}, {2, 3}})));
    ScriptedEditor editor;
    Drag(model, editor, TMouseButton::mbRight, {200, 200}, {100, 200});
    Drag(model, editor, TMouseButton::mbRight, {100, 100}, {100, 200});
    // Two arcs have been added. Undoing the second gives the redo pass something to redo, while
    // the undo pass keeps both changes to step back through.
    if (!undo) {
      model.Undo();
    }
    const GraphTables before = TablesOf(model.Graph());
    const auto step = [&] { return undo ? model.Undo() : model.Redo(); };

    ASSERT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
              SetupResult::Started);
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.CanRedo());
    EXPECT_EQ(step(), UndoStep::None) << "armed, before the first tick";
    while (model.Running()) {
      // The step is tried before every tick while the run lasts. It must be refused and must also
      // leave the tables alone, since the run is still walking this graph.
      EXPECT_EQ(step(), UndoStep::None);
      EXPECT_EQ(TablesOf(model.Graph()), before);
      model.Tick();
    }
    ASSERT_EQ(model.Search().RunState, TRunState::rsDone);
    // A copy of the picture with the finished run's marks, kept so that the later comparison can
    // show that the marks really went.
    const TBitmap result = model.Redraw();

    EXPECT_EQ(step(), UndoStep::MarksCleared);
    EXPECT_EQ(model.Search().RunState, TRunState::rsIdle);
    EXPECT_EQ(TablesOf(model.Graph()), before);
    EXPECT_FALSE(model.Redraw() == result);
    ExpectPictureOfTheTables(model);

    // The first step was spent on the marks, so this second one is the first to touch the graph.
    EXPECT_EQ(step(), UndoStep::Restored);
    EXPECT_NE(TablesOf(model.Graph()), before);
    ExpectPictureOfTheTables(model);
  }

  // With nothing to undo, the result still goes.
  GrafModel fresh;
  fresh.LoadText(test::GraphIni(test::Square({{1, 2}})));
  ASSERT_EQ(fresh.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
            SetupResult::Started);
  while (fresh.Running()) {
    fresh.Tick();
  }
  EXPECT_EQ(fresh.Undo(), UndoStep::MarksCleared);
  EXPECT_EQ(fresh.Undo(), UndoStep::None);
}

// A result stepped back to an older tick goes as a click takes it: with
// the run's pictures, and the picture drawn whole from the tables.
TEST(ModelHistory, UndoAfterSteppingBackThroughARun) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({{1, 2}, {2, 3}, {3, 4}})));
  ScriptedEditor editor;
  // Clearing and undoing leaves the square on show with one change to redo. The Redo at the end of
  // the test uses it to show that the run and its marks did not cost the graph its own history.
  model.Clear();
  ASSERT_EQ(model.Undo(), UndoStep::Restored);
  const GraphTables square = TablesOf(model.Graph());
  model.Redraw();
  ASSERT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
            SetupResult::Started);
  while (model.Running()) {
    model.Tick();
    model.Redraw();
  }
  ASSERT_TRUE(model.StepBack());
  ASSERT_TRUE(model.StepBack());
  model.Redraw();

  EXPECT_EQ(model.Undo(), UndoStep::MarksCleared);
  // This length is that of the run's ticks, which is separate from the graph's changes: it drops
  // to zero here while the redo of the clear stays available.
  EXPECT_EQ(model.HistoryLength(), 0);
  EXPECT_FALSE(model.StepBack());
  EXPECT_EQ(TablesOf(model.Graph()), square);
  ExpectPictureOfTheTables(model);
  EXPECT_EQ(model.Redo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(model.Graph()), GraphTables{});
  ExpectPictureOfTheTables(model);
}

// An edit's question is part of the edit: nothing steps while it is open.
TEST(ModelHistory, NothingStepsWhileAnEditAsks) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({{1, 2}})));
  ScriptedEditor editor;
  // Puts one change in the history first. Without it CanUndo would be false during the question
  // anyway, and the check inside the callback would prove nothing.
  Click(model, editor, TMouseButton::mbLeft, 350, 300);
  int asked = 0;
  editor.DuringQuestion = [&] {
    ++asked;
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(model.Undo(), UndoStep::None);
    EXPECT_EQ(model.Redo(), UndoStep::None);
  };
  Click(model, editor, TMouseButton::mbLeft, 100, 100);
  // Shows that the callback ran, since its expectations would otherwise be skipped in silence.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(model.Graph().Top[1], TPair{});
  EXPECT_EQ(model.GraphChanges().Changes(), 2u);
  EXPECT_TRUE(model.CanUndo());
}

// A load starts a history of its own: undo never goes back across it.
TEST(ModelHistory, LoadStartsAgain) {
  GrafModel model;
  ScriptedEditor editor;
  model.LoadText(test::GraphIni(test::Square({})));
  Click(model, editor, TMouseButton::mbLeft, 350, 300);
  ASSERT_TRUE(model.CanUndo());
  model.LoadText(test::GraphIni(test::Square({{1, 2}})));
  EXPECT_FALSE(model.CanUndo());
  EXPECT_EQ(model.Undo(), UndoStep::None);
  // The refused undo must leave the second graph in place, arc included, and not bring back the
  // first one.
  EXPECT_EQ(model.Graph().Arc[1], (TPair{1, 2}));
}

// The page keeps the graph and its history side by side; the history comes
// back only to its own owner and the graph it ended at.
TEST(ModelHistory, HistoryKeptBesideAGraphHeldInMemory) {
  const std::string key = "grafwalk/default.ini";
  GrafModel first;
  ScriptedEditor editor;
  first.LoadText(test::GraphIni(test::Square({{1, 2}})));
  const GraphTables square = TablesOf(first.Graph());
  first.Clear();
  const std::string graph = first.SaveText();
  const std::string history = first.GraphHistoryText(key);

  GrafModel again;
  again.LoadText(graph);
  EXPECT_TRUE(again.AdoptGraphHistory(history, key));
  ASSERT_EQ(again.Undo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(again.Graph()), square);
  // Both models have now been undone once, so their texts must match, which shows that an adopted
  // history is carried on just like the original. The graph and history strings were taken before
  // this undo and are not affected by it.
  EXPECT_EQ(again.GraphHistoryText(key), [&] {
    first.Undo();
    return first.GraphHistoryText(key);
  }());

  // Each case departs from the accepted combination above in one respect, the owner, the graph or
  // the history text, so a refusal can be traced to that one difference.
  struct Dropped {
    const char* Name;
    std::string Graph;
    std::string History;
    std::string Owner;
  };
  const Dropped dropped[] = {
      {"another owner's", graph, history, "grafwalk/other.ini"},
      {"a graph changed since", test::GraphIni(test::Square({})), history, key},
      {"malformed", graph, history.substr(0, history.size() / 2), key},
      {"not a history at all", graph, graph, key},
  };
  for (const Dropped& d : dropped) {
    SCOPED_TRACE(d.Name);
    GrafModel model;
    model.LoadText(d.Graph);
    const GraphTables read = TablesOf(model.Graph());
    EXPECT_FALSE(model.AdoptGraphHistory(d.History, d.Owner));
    EXPECT_EQ(TablesOf(model.Graph()), read);
    EXPECT_FALSE(model.CanUndo());
    // A refused history must not leave the model half set up: a new edit is recorded and undone as
    // usual, back to the graph that was read.
    Click(model, editor, TMouseButton::mbLeft, 400, 40);
    ASSERT_EQ(model.Undo(), UndoStep::Restored) << "a fresh history works";
    EXPECT_EQ(TablesOf(model.Graph()), read);
  }
}

class ModelHistoryFile : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, and both paths below are built from
  // Dir, so it has to stay first.
  test::TempDir Dir;
  std::string Graph = (Dir / "lesson.ini").string();
  std::string Data = (Dir / "data" / "grafwalk").string();

  // A model as the window makes one at its start.
  GrafModel Started(const std::string& graph) const {
    GrafModel model;
    // The folder has to be known before the load, because loading the graph is when its kept
    // history is looked up.
    model.KeepGraphHistoryIn(Data);
    model.LoadFile(graph);
    return model;
  }

  std::string HistoryFile() const { return HistoryFilePath(Data, HistoryOwner(Graph)); }
};

TEST_F(ModelHistoryFile, UndoAfterARestartBringsBackTheGraphBeforeTheClear) {
  test::WriteFile(Graph, "; my lesson\n" + test::GraphIni(test::Square({{1, 2}, {2, 3}})));
  ScriptedEditor editor;
  GraphTables square;
  GraphTables moved;
  {
    // The inner scope destroys this model before the next is made, so whatever the second one
    // knows must have come from disk.
    GrafModel model = Started(Graph);
    square = TablesOf(model.Graph());
    Drag(model, editor, TMouseButton::mbLeft, {100, 100}, {120, 80});
    moved = TablesOf(model.Graph());
    model.Clear();
    ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(HistoryFile()));
  EXPECT_TRUE(test::ReadFile(HistoryFile()).starts_with("grafwalk history 1\n"));
  EXPECT_EQ(std::filesystem::path(HistoryFile()).parent_path().parent_path(), Data);

  GrafModel model = Started(Graph);
  EXPECT_EQ(TablesOf(model.Graph()), GraphTables{});
  ASSERT_EQ(model.Undo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(model.Graph()), moved);
  ASSERT_EQ(model.Undo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(model.Graph()), square);
  EXPECT_EQ(model.Undo(), UndoStep::None);

  // Undone and saved, the redo survives the restart as well.
  ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
  GrafModel third = Started(Graph);
  EXPECT_EQ(TablesOf(third.Graph()), square);
  // Both changes were undone before the save, so none is left to undo and the first redo brings
  // back the move, not the clear.
  EXPECT_FALSE(third.CanUndo());
  ASSERT_EQ(third.Redo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(third.Graph()), moved);
  EXPECT_TRUE(test::ReadFile(Graph).starts_with("; my lesson\n"));
}

// Two names of one file, a relative one among them, share its history.
TEST_F(ModelHistoryFile, EveryNameOfTheFileFindsItsHistory) {
  test::WriteFile(Graph, test::GraphIni(test::Square({})));
  const std::string link = (Dir / "link.ini").string();
  std::filesystem::create_symlink(Graph, link);
  const std::string relative =
      std::filesystem::relative(Dir.Path / "." / "lesson.ini", std::filesystem::current_path())
          .string();
  EXPECT_EQ(HistoryOwner(Graph), HistoryOwner(link));
  EXPECT_EQ(HistoryOwner(Graph), HistoryOwner(relative));
  EXPECT_TRUE(HistoryOwner(relative).starts_with('/'));
  EXPECT_NE(HistoryFilePath(Data, HistoryOwner(Graph)),
            HistoryFilePath(Data, HistoryOwner((Dir / "other.ini").string())));

  ScriptedEditor editor;
  {
    // Saved through the link and opened below through the relative name, so the undo works only if
    // both lead to the same history file.
    GrafModel model = Started(link);
    model.Clear();
    Click(model, editor, TMouseButton::mbLeft, 60, 60);
    ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
  }
  GrafModel model = Started(relative);
  ASSERT_EQ(model.Undo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(model.Graph()), GraphTables{});
}

TEST_F(ModelHistoryFile, HistoryThatDoesNotFitTheFileIsDropped) {
  const std::string square = test::GraphIni(test::Square({{1, 2}}));
  // Leaves a graph file and a history that fit each other, with one change recorded. Each case
  // then spoils one side of that pair.
  const auto keepOne = [&] {
    test::WriteFile(Graph, square);
    GrafModel model = Started(Graph);
    model.Clear();
    ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
  };
  // A well-formed history in every respect but its owner, so that the owner check alone has to
  // turn it away.
  const std::string otherOwner = [&] {
    GraphHistory history;
    history.Record(GraphTables{}, GraphTables{});
    return history.Text("/somewhere/else.ini");
  }();
  struct Case {
    const char* Name;
    std::function<void()> Spoil;
  };
  const Case cases[] = {
      {"the file changed by someone else",
       [&] { test::WriteFile(Graph, test::GraphIni(test::Square({{3, 4}}))); }},
      {"the file gone", [&] { std::filesystem::remove(Graph); }},
      {"the file unreadable",
       [&] { test::WriteFile(Graph, std::string((std::size_t{1} << 20) + 1, '\n')); }},
      {"another file's history under its name",
       [&] { test::WriteFile(HistoryFile(), otherOwner); }},
      {"a malformed history", [&] { test::WriteFile(HistoryFile(), "grafwalk history 1\n\xFF\n"); }},
      {"a history cut short",
       [&] {
         const std::string text = test::ReadFile(HistoryFile());
         test::WriteFile(HistoryFile(), text.substr(0, text.size() - 7));
       }},
      {"a folder in the history's place",
       [&] {
         std::filesystem::remove(HistoryFile());
         // The inner folder keeps this one from being empty, so neither a plain remove nor a
         // rename of a file over it can clear the way for a new history.
         std::filesystem::create_directories(HistoryFile() + "/x");
       }},
  };
  ScriptedEditor editor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts each case without the history, or the folder in its place, that the case before left
    // behind.
    std::filesystem::remove_all(Dir / "data");
    keepOne();
    c.Spoil();
    GrafModel model = Started(Graph);
    const GraphTables read = TablesOf(model.Graph());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(model.Undo(), UndoStep::None);
    EXPECT_EQ(TablesOf(model.Graph()), read);
    // Where it can, the next save keeps a history of its own over it.
    Click(model, editor, TMouseButton::mbLeft, 400, 40);
    // Taken before the save, because the expected outcome depends on how the graph was read at the
    // start: an unreadable file must not be overwritten, while a missing one is simply written.
    const LoadStatus status = model.LastRead().Status;
    EXPECT_EQ(model.Save().Status,
              status == LoadStatus::Unreadable ? SaveStatus::Failed : SaveStatus::Saved);
    if (status == LoadStatus::Read || status == LoadStatus::Missing) {
      const std::optional<std::string> kept = ReadHistoryFile(HistoryFile());
      const bool folder = std::filesystem::is_directory(HistoryFile());
      EXPECT_EQ(kept.has_value(), !folder);
      if (kept) {
        GrafModel again = Started(Graph);
        ASSERT_EQ(again.Undo(), UndoStep::Restored);
        // The new history holds just the click made above, so one undo after a restart leads back
        // to the graph as it was read.
        EXPECT_EQ(TablesOf(again.Graph()), read);
      }
    }
    std::filesystem::remove(Graph);
  }
}

// A history that cannot be kept is no reason for a save to fail.
TEST_F(ModelHistoryFile, HistoryThatCannotBeKeptNeverFailsTheSave) {
  test::WriteFile(Graph, test::GraphIni(test::Square({})));
  // A plain file sits where a parent folder is needed, so the folder for the history cannot be
  // created beneath it.
  test::WriteFile(Dir / "data", "a file where the data folder would be");
  GrafModel model = Started(Graph);
  model.Clear();
  EXPECT_EQ(model.Save().Status, SaveStatus::Saved);
  // The cleared graph must have reached its own file even though the history could not be written.
  EXPECT_EQ(test::ReadFile(Graph), test::GraphIni(GraphStore{}));
  EXPECT_FALSE(std::filesystem::exists(HistoryFile()));
}

// Without a data folder, or with one named relative to the working folder,
// nothing is kept anywhere.
TEST_F(ModelHistoryFile, NoFolderNoHistory) {
  test::WriteFile(Graph, test::GraphIni(test::Square({})));
  for (const std::string& folder : {std::string(), std::string("relative-grafwalk-data")}) {
    SCOPED_TRACE(folder);
    GrafModel model;
    model.KeepGraphHistoryIn(folder);
    model.LoadFile(Graph);
    model.Clear();
    ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
    EXPECT_FALSE(std::filesystem::exists(Dir / "data"));
    EXPECT_FALSE(std::filesystem::exists("relative-grafwalk-data"));
    GrafModel again;
    again.KeepGraphHistoryIn(folder);
    again.LoadFile(Graph);
    EXPECT_FALSE(again.CanUndo());
  }
}

}  // namespace
}  // namespace grafwalk
