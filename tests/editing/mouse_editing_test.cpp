/*
 * Checks how presses and releases of the mouse turn into edits of the graph: selecting, adding,
 * moving and deleting vertices, and adding and deleting arcs. The fixture passes the same store,
 * run state and points to Image1MouseDown and then Image1MouseUp, so what a press leaves behind is
 * there for the release. ScriptedEditor stands in for the window: it answers questions from a
 * queue and notes the selection at each redraw and question, which shows what the user would have
 * seen at that moment.
 */
#include "editing/mouse_editing.h"

#include <gtest/gtest.h>

#include <deque>

#include "support/test_graphs.h"

namespace grafwalk {
namespace {

// Answers questions from a script and records what the picture showed.
class ScriptedEditor : public EditBoundary {
 public:
  void GrafRefresh() override { SelectionAtRefresh.push_back(Store->Selected); }
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    Questions.push_back(text);
    Captions.push_back(caption);
    SelectionAtQuestion.push_back(Store->Selected);
    // A question the test did not prepare for fails the test and is answered No, so nothing is
    // deleted on its account.
    if (Answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return false;
    }
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
  }

  // Must be set before the first press or release, since both callbacks read the selection through
  // it. Tests assign new contents to the fixture's Store, which keeps its address, so setting this
  // once is enough.
  const GraphStore* Store = nullptr;
  std::deque<bool> Answers;
  std::vector<std::string> Questions;
  std::vector<std::string> Captions;
  std::vector<int> SelectionAtRefresh;
  std::vector<int> SelectionAtQuestion;
};

class MouseEditingTest : public ::testing::Test {
 protected:
  void SetUp() override { Editor.Store = &Store; }

  void Press(TMouseButton button, int x, int y) {
    Image1MouseDown(Store, State, Points, Editor, button, x, y);
  }
  void Release(TMouseButton button, int x, int y) {
    Image1MouseUp(Store, State, Points, Editor, button, x, y);
  }
  void Drag(TMouseButton button, int x0, int y0, int x1, int y1) {
    Press(button, x0, y0);
    Release(button, x1, y1);
  }
  void Click(TMouseButton button, int x, int y) { Drag(button, x, y, x, y); }

  GraphStore Store;
  SearchState State;
  MousePoints Points;
  ScriptedEditor Editor;
};

constexpr auto kLeft = TMouseButton::mbLeft;
constexpr auto kRight = TMouseButton::mbRight;
constexpr auto kMiddle = TMouseButton::mbMiddle;

TEST(FindNearestVertex, CornerCompetesAndTiesGoToTheLowerNumber) {
  GraphStore store = test::MakeGraph({{100, 100}, {0, 5}, {110, 100}, {90, 100}}, {});
  EXPECT_EQ(FindNearestVertex(store, {100, 100}).Number, 1);
  const NearestVertex tie = FindNearestVertex(store, {100, 90});
  EXPECT_EQ(tie.Number, 1);
  EXPECT_EQ(tie.Dist, 10);
  EXPECT_EQ(FindNearestVertex(store, {105, 100}).Number, 1) << "1 and 3 both at 5";
  // Slot 2 at (0, 5) is closer to (3, 3) than the corner is, 3.6 against 4.2, yet the answer is 0:
  // a slot with x = 0 counts as empty.
  EXPECT_EQ(FindNearestVertex(store, {3, 3}).Number, 0) << "nearer the corner";
  EXPECT_EQ(FindNearestVertex(GraphStore{}, {50, 50}).Number, 0);
  EXPECT_EQ(FindNearestVertex(GraphStore{}, {50, 50}).Dist, 70);
}

TEST_F(MouseEditingTest, LeftPressSelectsOnlyWithinTen) {
  Store = test::Square({});
  Press(kLeft, 109, 100);
  EXPECT_EQ(Store.Selected, 1);
  EXPECT_EQ(Points.DownPoint, (TPair{109, 100}));
  Press(kLeft, 110, 100);
  EXPECT_EQ(Store.Selected, 0) << "exactly 10 does not select";
  Press(kLeft, 107, 107);
  EXPECT_EQ(Store.Selected, 1) << "9.9 truncates to 9";
  Press(kRight, 100, 100);
  EXPECT_EQ(Store.Selected, 0) << "only the left button selects";
  // Set by hand, because the right press above left nothing selected for the middle press to
  // clear.
  Store.Selected = 2;
  Press(kMiddle, 100, 100);
  EXPECT_EQ(Store.Selected, 0) << "every press clears the selection";
  EXPECT_EQ(Editor.SelectionAtRefresh.size(), 5u);
}

// Press and release points decide together. (103, 103) is 4.2 from vertex 1, so the click deletes
// it; (106, 100) is 6 away, so the click moves it. A drag from (130, 100) to (195, 100) starts 30
// from vertex 1 and ends 5 from vertex 2, and it is vertex 1 that moves. The square has no arcs,
// so the deletion asks nothing.
TEST_F(MouseEditingTest, LeftClickCases) {
  struct Case {
    const char* Name;
    TPair From, To;
    std::vector<TPair> Vertices;  // slots 1..4 afterwards
  };
  const std::vector<TPair> square = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
  const Case cases[] = {
      {"far from all adds in the lowest slot", {300, 300}, {300, 300},
       {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {300, 300}}},
      {"within 5 deletes", {103, 103}, {103, 103},
       {{0, 0}, {200, 100}, {200, 200}, {100, 200}}},
      {"5 to 10 moves", {106, 100}, {106, 100},
       {{106, 100}, {200, 100}, {200, 200}, {100, 200}}},
      {"exactly 10 moves", {110, 100}, {110, 100},
       {{110, 100}, {200, 100}, {200, 200}, {100, 200}}},
      {"drag onto another vertex moves without merging", {100, 100}, {200, 100},
       {{200, 100}, {200, 100}, {200, 200}, {100, 200}}},
      {"drag from far to near a vertex moves the press's nearest", {130, 100}, {195, 100},
       {{195, 100}, {200, 100}, {200, 200}, {100, 200}}},
      {"press and release within 5 of different vertices moves", {100, 100}, {100, 196},
       {{100, 196}, {200, 100}, {200, 200}, {100, 200}}},
      {"press nearer the corner adds even onto a vertex", {5, 5}, {200, 100},
       {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {200, 100}}},
      {"a release at x = 0 stores x = 1", {300, 300}, {0, 50},
       {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {1, 50}}},
      {"a move to x = 0 stores x = 1", {100, 100}, {0, 80},
       {{1, 80}, {200, 100}, {200, 200}, {100, 200}}},
      {"a release outside the picture is used as it comes", {100, 100}, {-40, 500},
       {{-40, 500}, {200, 100}, {200, 200}, {100, 200}}},
  };
  for (const Case& c : cases) {
    SetUp();
    Store = GraphStore{};
    for (std::size_t i = 0; i < square.size(); ++i) {
      Store.Top[i + 1] = square[i];
    }
    Drag(kLeft, c.From.X, c.From.Y, c.To.X, c.To.Y);
    // Slots count from 1, hence i + 1. An x of 0 would make the vertex read as an empty slot,
    // which is why two cases expect 1 there; a negative x such as -40 has no such meaning and is
    // kept.
    for (std::size_t i = 0; i < c.Vertices.size(); ++i) {
      EXPECT_EQ(Store.Top[i + 1], c.Vertices[i]) << c.Name << ", slot " << i + 1;
    }
    EXPECT_EQ(Store.Selected, 0) << c.Name;
    EXPECT_TRUE(Editor.Questions.empty()) << c.Name;
  }
}

TEST_F(MouseEditingTest, DeletingAVertexWithArcsAsksFirst) {
  // Arcs 1 and 3 touch vertex 2, one at each end, and go with it. Arcs 2 and 4 stay in their own
  // slots: the table keeps its holes and is not packed.
  Store = test::Square({{1, 2}, {3, 4}, {2, 1}, {1, 1}});
  Editor.Answers = {false};
  Click(kLeft, 200, 100);
  EXPECT_EQ(Editor.Questions, std::vector<std::string>{kDeleteVertexQuestion});
  EXPECT_EQ(Editor.Captions, std::vector<std::string>{kDeleteCaption});
  EXPECT_EQ(Editor.SelectionAtQuestion, std::vector<int>{2}) << "shown red while asking";
  EXPECT_EQ(Store.Top[2], (TPair{200, 100})) << "No keeps everything";
  EXPECT_EQ(Store.Arc[1], (TPair{1, 2}));
  EXPECT_EQ(Store.Selected, 0);

  Editor.Answers = {true};
  Click(kLeft, 200, 100);
  EXPECT_EQ(Store.Top[2], TPair{});
  EXPECT_EQ(Store.Arc[1], TPair{});
  EXPECT_EQ(Store.Arc[2], (TPair{3, 4}));
  EXPECT_EQ(Store.Arc[3], TPair{});
  EXPECT_EQ(Store.Arc[4], (TPair{1, 1}));

  Click(kLeft, 250, 250);
  EXPECT_EQ(Store.Top[2], (TPair{250, 250})) << "the hole is filled first";
}

TEST_F(MouseEditingTest, DoubleClickInEmptySpaceAddsThenDeletes) {
  Click(kLeft, 200, 200);
  EXPECT_EQ(Store.Top[1], (TPair{200, 200}));
  Click(kLeft, 202, 201);
  EXPECT_EQ(Store.Top[1], TPair{});
  EXPECT_TRUE(Editor.Questions.empty());
}

TEST_F(MouseEditingTest, RightDragAddsThenAsksToDelete) {
  Store = test::MakeGraph({{10, 300}, {20, 300}, {300, 100}, {40, 300}, {50, 300}, {60, 300},
                           {100, 200}},
                          {{1, 2}});
  Drag(kRight, 100, 200, 300, 100);
  EXPECT_EQ(Store.Arc[2], (TPair{3, 7})) << "smaller number first, lowest free slot";
  EXPECT_TRUE(Editor.Questions.empty());

  Editor.Answers = {false};
  Drag(kRight, 300, 100, 100, 200);
  EXPECT_EQ(Editor.Questions, std::vector<std::string>{kDeleteArcQuestion});
  EXPECT_EQ(Editor.Captions, std::vector<std::string>{kDeleteCaption});
  // A negative selection means an arc: -2 is the arc in slot 2, while 2 would be vertex 2.
  EXPECT_EQ(Editor.SelectionAtQuestion, std::vector<int>{-2}) << "shown red while asking";
  EXPECT_EQ(Store.Arc[2], (TPair{3, 7})) << "No keeps the arc";
  EXPECT_EQ(Store.Arc[3], TPair{}) << "and adds no second one";
  EXPECT_EQ(Store.Selected, 0);

  Editor.Answers = {true};
  // Both points are 14.1 from their vertices, too far for a left press to select, yet the right
  // drag still takes the nearest vertex at each end.
  Drag(kRight, 290, 110, 110, 190);
  EXPECT_EQ(Store.Arc[2], TPair{});
  EXPECT_EQ(Store.Selected, 0);
}

TEST_F(MouseEditingTest, RightClickOnAVertexMakesALoop) {
  Store = test::Square({});
  Click(kRight, 200, 200);
  EXPECT_EQ(Store.Arc[1], (TPair{3, 3}));
}

// Pairs are compared in order. The drag from 1 to 3 looks for {1, 3}, which the stored {3, 1} does
// not match, so a second arc is added and no question is asked.
TEST_F(MouseEditingTest, ReversedArcIsNotFound) {
  Store = test::Square({{3, 1}});
  Drag(kRight, 100, 100, 200, 200);
  EXPECT_EQ(Store.Arc[1], (TPair{3, 1}));
  EXPECT_EQ(Store.Arc[2], (TPair{1, 3}));
  EXPECT_TRUE(Editor.Questions.empty());
}

TEST_F(MouseEditingTest, RightDragWithoutAVertexChangesNothing) {
  Drag(kRight, 100, 100, 200, 200);
  EXPECT_EQ(Store.Arc[1], TPair{});
  Store = test::Square({});
  // (3, 3) is 4.2 from the corner and 137 from vertex 1, so the press finds no vertex, and one
  // missing end is enough to add no arc.
  Drag(kRight, 3, 3, 200, 200);
  EXPECT_EQ(Store.Arc[1], TPair{});
  EXPECT_EQ(Editor.SelectionAtRefresh.size(), 4u) << "both still redraw";
}

TEST_F(MouseEditingTest, FullTablesTakeNothingMore) {
  // The vertices stand from (20, 20) to (400, 20), and the arcs are loops. The click below is 280
  // from the nearest vertex and would add one; the drag would add the arc {1, 20}. Neither finds a
  // free slot.
  for (int n = 1; n <= 20; ++n) {
    Store.Top[n] = {20 * n, 20};
    Store.Arc[n] = {n, n};
  }
  const GraphStore before = Store;
  Click(kLeft, 200, 300);
  Drag(kRight, 20, 20, 400, 20);
  EXPECT_EQ(Store.Top, before.Top);
  EXPECT_EQ(Store.Arc, before.Arc);
}

TEST_F(MouseEditingTest, MiddleReleaseDoesNothing) {
  Store = test::Square({});
  const GraphStore before = Store;
  Press(kMiddle, 100, 100);
  const std::size_t refreshes = Editor.SelectionAtRefresh.size();
  Release(kMiddle, 300, 300);
  EXPECT_EQ(Store.Top, before.Top);
  EXPECT_EQ(Editor.SelectionAtRefresh.size(), refreshes);
}

TEST_F(MouseEditingTest, FinishedRunIsDismissedByTheNextClickOnly) {
  Store = test::Square({});
  State.RunState = TRunState::rsDone;
  Points.DownPoint = {7, 7};
  Press(kLeft, 300, 300);
  EXPECT_EQ(Points.DownPoint, (TPair{7, 7})) << "the press is ignored";
  EXPECT_TRUE(Editor.SelectionAtRefresh.empty());
  // The release is what ends the finished state. It redraws once but records no point and edits
  // nothing, so the click after it works as usual.
  Release(kLeft, 300, 300);
  EXPECT_EQ(State.RunState, TRunState::rsIdle);
  EXPECT_EQ(Store.Top[5], TPair{}) << "nothing added";
  EXPECT_EQ(Points.UpPoint, TPair{});
  EXPECT_EQ(Editor.SelectionAtRefresh.size(), 1u);
  Click(kLeft, 300, 300);
  EXPECT_EQ(Store.Top[5], (TPair{300, 300}));
}

TEST_F(MouseEditingTest, RefusedRunLeavesEditingAsWhenIdle) {
  // Unlike rsDone, this state does not swallow the click, and the edit leaves the state as it was.
  State.RunState = TRunState::rsBreadthPath;
  Click(kLeft, 300, 300);
  EXPECT_EQ(Store.Top[1], (TPair{300, 300}));
  EXPECT_EQ(State.RunState, TRunState::rsBreadthPath);
}

}  // namespace
}  // namespace grafwalk
