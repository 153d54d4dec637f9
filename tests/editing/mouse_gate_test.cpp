/*
 * Checks which mouse events may edit the graph, given where the pointer was. The first test feeds
 * sequences of presses and releases to a bare MouseGate and compares its answer to each one. The
 * second sends events through GrafModel and looks at the graph, so it also shows that the model
 * heeds the gate's answers.
 */
#include "editing/mouse_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/graf_model.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

constexpr auto L = TMouseButton::mbLeft;
constexpr auto R = TMouseButton::mbRight;
constexpr auto M = TMouseButton::mbMiddle;
constexpr auto In = PointerPlace::OverPicture;
constexpr auto Out = PointerPlace::Outside;

struct Event {
  bool Press;
  TMouseButton Button;
  PointerPlace Place;
};

Event Down(TMouseButton button, PointerPlace place) { return {true, button, place}; }
Event Up(TMouseButton button, PointerPlace place) { return {false, button, place}; }

TEST(MouseGate, DecidesWhichPressesAndReleasesCount) {
  struct Case {
    const char* Story;
    std::vector<Event> Events;
    std::vector<bool> Counts;
  };
  // A press counts over the picture only, and it is remembered per button until a release uses it
  // up. A left release then counts anywhere, while a right or middle one outside does not. In the
  // story with both buttons held, the right release outside gives false and the left one outside
  // still gives true.
  const Case cases[] = {
      {"a left click on the picture", {Down(L, In), Up(L, In)}, {true, true}},
      {"a left drag released outside still counts", {Down(L, In), Up(L, Out)}, {true, true}},
      {"a right drag on the picture", {Down(R, In), Up(R, In)}, {true, true}},
      {"a right drag released outside edits nothing", {Down(R, In), Up(R, Out)}, {true, false}},
      {"a middle release outside does not count", {Down(M, In), Up(M, Out)}, {true, false}},
      {"a right press outside, released on the picture", {Down(R, Out), Up(R, In)}, {false, false}},
      {"a left press outside, released on the picture", {Down(L, Out), Up(L, In)}, {false, false}},
      {"a release with no press before it", {Up(L, In), Up(R, In)}, {false, false}},
      {"a second release of one press", {Down(L, In), Up(L, In), Up(L, In)}, {true, true, false}},
      {"a double click is two clicks",
       {Down(L, In), Up(L, In), Down(L, In), Up(L, In)},
       {true, true, true, true}},
      {"each button keeps its own press",
       {Down(L, In), Down(R, In), Up(R, Out), Up(L, Out)},
       {true, true, false, true}},
      {"a right press outside while the left is held does not take the left's place",
       {Down(L, In), Down(R, Out), Up(R, In), Up(L, In)},
       {true, false, false, true}},
      {"a press outside forgets an earlier press of that button",
       {Down(R, In), Down(R, Out), Up(R, In)},
       {true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Story);
    // Guards the indexing of Counts below, which runs over the events.
    ASSERT_EQ(c.Events.size(), c.Counts.size());
    // A new gate for each story, as a press remembered from the last one would let a stray release
    // count.
    MouseGate gate;
    for (std::size_t i = 0; i < c.Events.size(); ++i) {
      const Event& e = c.Events[i];
      const bool counts = e.Press ? gate.Press(e.Button, e.Place) : gate.Release(e.Button, e.Place);
      EXPECT_EQ(counts, c.Counts[i]) << "event " << i;
    }
  }
}

class NoQuestions : public EditBoundary {
 public:
  void GrafRefresh() override {}
  // Answers No and keeps the text, so the test can check at its end that nothing was asked.
  bool AskYesNo(const std::string& text, const std::string&) override {
    Asked.push_back(text);
    return false;
  }
  std::vector<std::string> Asked;
};

// What the model makes of raw events: the edits see only those that count.
TEST(MouseGate, TheModelEditsOnlyWithWhatCounts) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({})));
  NoQuestions boundary;

  model.MouseDown(R, 600, 200, Out, boundary);
  model.MouseUp(R, 100, 100, In, boundary);
  EXPECT_EQ(model.Graph().Arc[1], TPair{}) << "a press off the picture adds no loop";

  // The same drag from vertex 1 to vertex 2 is made twice, and only the place of the release
  // differs: outside it leaves slot 1 empty, over the picture it stores {1, 2}.
  model.MouseDown(R, 100, 100, In, boundary);
  model.MouseUp(R, 200, 100, Out, boundary);
  EXPECT_EQ(model.Graph().Arc[1], TPair{});

  model.MouseDown(R, 100, 100, In, boundary);
  model.MouseUp(R, 200, 100, In, boundary);
  EXPECT_EQ(model.Graph().Arc[1], (TPair{1, 2}));

  model.MouseDown(L, 100, 100, In, boundary);
  EXPECT_EQ(model.Graph().Selected, 1);
  // The coordinates outside the picture reach the vertex unclipped.
  model.MouseUp(L, -20, 500, Out, boundary);
  EXPECT_EQ(model.Graph().Top[1], (TPair{-20, 500})) << "the left release counts wherever";
  EXPECT_TRUE(boundary.Asked.empty());
}

}  // namespace
}  // namespace grafwalk
