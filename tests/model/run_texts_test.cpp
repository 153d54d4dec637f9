/*
 * Drives GrafModel through small graphs and compares the texts and JSON lines of its runs with
 * answers worked out by hand. A graph is loaded from INI text or from the sample file, Start puts
 * the run at tick 0, and Tick is then called while Running holds. Texts and facts are read between
 * two ticks, because they follow the newest one. Strings are compared whole, so a changed space,
 * dash or digit fails as well. Each test builds its own models, and no state passes from one test
 * to the next.
 */
#include "model/run_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/graf_model.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::Inputs;

// Nine vertices on a slope, joined so that 9 is reached from 7 and from 3 at
// the same level.
GraphStore NineUnderSeven() {
  // The walk from 1 hangs 2 and 5, then 7 under 2 and 3 under 5, so 7 stands before 3 in the queue
  // and 9 is hung once, under 7. Vertices 4, 6 and 8 have no arcs, which is why the expected count
  // is 6 and not 9.
  return test::MakeGraph({{30, 50}, {60, 60}, {90, 70}, {120, 80}, {150, 90}, {180, 100},
                          {210, 110}, {240, 120}, {270, 130}},
                         {{1, 2}, {1, 5}, {2, 7}, {5, 3}, {7, 9}, {3, 9}});
}

// From 1 to 3 either along 1 2 4 3, three arcs of 100, or through 5 below,
// two arcs of 250.
GraphStore TwoRoutes() {
  // Arc 1-5 spans 150 by 200 and so does 5-3, which gives exactly 250 each and 500 for that route
  // against 300 for the other. The two criteria disagree here: length prefers 300 over 500, count
  // prefers 3 vertices over 4.
  return test::MakeGraph({{100, 100}, {200, 100}, {400, 100}, {300, 100}, {250, 300}},
                         {{1, 2}, {2, 4}, {4, 3}, {1, 5}, {5, 3}});
}

// The chain 1 2 3 4.
GraphStore Chain() { return test::Square({{1, 2}, {2, 3}, {3, 4}}); }

// One row of the table below. A row with n entries in Ticks stands for a run of exactly n - 1
// ticks, because the first entry is the state Start leaves behind and the last is the finished
// run.
struct TextsRun {
  const char* Name;
  GraphStore Graph;
  RunInputs Inputs;
  std::vector<RunTexts> Ticks;  // tick 0 first
};

// ASSERT_EQ needs a function that returns void, and a failure leaves this helper only, not the
// test that called it. The graph passes through its INI text, so a run here depends on loading as
// well as on stepping.
void StartOn(GrafModel& model, const GraphStore& graph, const RunInputs& inputs) {
  model.LoadText(test::GraphIni(graph));
  ASSERT_EQ(model.Start(inputs), SetupResult::Started);
}

// Every text here follows from the steppers' rules by hand: the depth-first
// stack is the tree path to the node the tick hung, the breadth-first queue
// the level it hung in walk order, and the order grows by the vertex each
// tick marks first.
TEST(RunTexts, FollowEveryTickOfTheWorkedRuns) {
  const PathCriterion byLength = PathCriterion::ByArcLength;
  const PathCriterion byCount = PathCriterion::ByVertexCount;
  // In both depth-first runs over TwoRoutes this path is found on tick 4 and still stands on tick
  // 5, while the search looks at the other route. The finishing tick words its result differently:
  // it starts with "Путь:" and has no parentheses.
  const std::string best4 = "Лучший путь: 1 2 4 3 (длина 300, вершин 4)";
  const std::string none;
  // Depth-first, one tick can mark a leaf, back out and hang the next branch: in the second run
  // tick 3 marks 3 and leaves the stack at 1 4. A path search may hang a marked vertex again, so 3
  // returns under 5 in TwoRoutes without growing the order. Breadth-first, tick 1 marks the start
  // and hangs nothing, so the queue still reads 1. On the triangle 1 2 3 is found first with 3
  // vertices, then 1 3 replaces it with 2; its 141 is the diagonal's 141.42 cut to a whole number.
  const TextsRun runs[] = {
      {"depth-first traversal of the triangle",
       test::Square({{1, 2}, {2, 3}, {1, 3}}),
       Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", ""),
       {{"Порядок обхода:", "Стек: 1", none},
        {"Порядок обхода: 1", "Стек: 1 2", none},
        {"Порядок обхода: 1 2", "Стек: 1 2 3", none},
        {"Порядок обхода: 1 2 3", "Стек пуст", "Посещено вершин: 3"}}},
      {"depth-first traversal backs out of a branch",
       test::Square({{1, 2}, {1, 4}, {2, 3}}),
       Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", ""),
       {{"Порядок обхода:", "Стек: 1", none},
        {"Порядок обхода: 1", "Стек: 1 2", none},
        {"Порядок обхода: 1 2", "Стек: 1 2 3", none},
        {"Порядок обхода: 1 2 3", "Стек: 1 4", none},
        {"Порядок обхода: 1 2 3 4", "Стек пуст", "Посещено вершин: 4"}}},
      {"depth-first traversal from a vertex without arcs",
       test::Square({{2, 3}}),
       Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", ""),
       {{"Порядок обхода:", "Стек: 1", none},
        {"Порядок обхода: 1", "Стек пуст", "Посещено вершин: 1"}}},
      {"breadth-first traversal: the queue in walk order",
       NineUnderSeven(),
       Inputs(RunTask::Traversal, RunOrder::BreadthFirst, "1", ""),
       {{"Порядок обхода:", "Очередь: 1", none},
        {"Порядок обхода: 1", "Очередь: 1", none},
        {"Порядок обхода: 1 2 5", "Очередь: 2 5", none},
        {"Порядок обхода: 1 2 5 7 3", "Очередь: 7 3", none},
        {"Порядок обхода: 1 2 5 7 3 9", "Очередь: 9", none},
        {"Порядок обхода: 1 2 5 7 3 9", "Очередь пуста", "Посещено вершин: 6"}}},
      {"breadth-first traversal from a vertex without arcs",
       test::Square({{2, 3}}),
       Inputs(RunTask::Traversal, RunOrder::BreadthFirst, "1", ""),
       {{"Порядок обхода:", "Очередь: 1", none},
        {"Порядок обхода: 1", "Очередь: 1", none},
        {"Порядок обхода: 1", "Очередь пуста", "Посещено вершин: 1"}}},
      {"depth-first path search on the triangle by count",
       test::Square({{1, 2}, {2, 3}, {1, 3}}),
       Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3", byCount),
       {{"Порядок обхода:", "Стек: 1", none},
        {"Порядок обхода: 1", "Стек: 1 2", none},
        {"Порядок обхода: 1 2", "Стек: 1 2 3", none},
        {"Порядок обхода: 1 2 3", "Стек: 1 3", "Лучший путь: 1 2 3 (длина 200, вершин 3)"},
        {"Порядок обхода: 1 2 3", "Стек пуст", "Путь: 1 3, длина 141, вершин 2"}}},
      {"depth-first path search by length keeps the short long way",
       TwoRoutes(),
       Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3", byLength),
       {{"Порядок обхода:", "Стек: 1", none},
        {"Порядок обхода: 1", "Стек: 1 2", none},
        {"Порядок обхода: 1 2", "Стек: 1 2 4", none},
        {"Порядок обхода: 1 2 4", "Стек: 1 2 4 3", none},
        {"Порядок обхода: 1 2 4 3", "Стек: 1 5", best4},
        {"Порядок обхода: 1 2 4 3 5", "Стек: 1 5 3", best4},
        {"Порядок обхода: 1 2 4 3 5", "Стек пуст", "Путь: 1 2 4 3, длина 300, вершин 4"}}},
      {"depth-first path search by count takes the way with fewer vertices",
       TwoRoutes(),
       Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3", byCount),
       {{"Порядок обхода:", "Стек: 1", none},
        {"Порядок обхода: 1", "Стек: 1 2", none},
        {"Порядок обхода: 1 2", "Стек: 1 2 4", none},
        {"Порядок обхода: 1 2 4", "Стек: 1 2 4 3", none},
        {"Порядок обхода: 1 2 4 3", "Стек: 1 5", best4},
        {"Порядок обхода: 1 2 4 3 5", "Стек: 1 5 3", best4},
        {"Порядок обхода: 1 2 4 3 5", "Стек пуст", "Путь: 1 5 3, длина 500, вершин 3"}}},
      {"depth-first path search with the end out of reach",
       test::Square({{1, 2}}),
       Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3", byLength),
       {{"Порядок обхода:", "Стек: 1", none},
        {"Порядок обхода: 1", "Стек: 1 2", none},
        {"Порядок обхода: 1 2", "Стек пуст", "Путь не найден"}}},
      {"breadth-first path search by length finds the fewest arcs",
       TwoRoutes(),
       Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "1", "3", byLength),
       {{"Порядок обхода:", "Очередь: 1", none},
        {"Порядок обхода: 1", "Очередь: 1", none},
        {"Порядок обхода: 1 2 5", "Очередь: 2 5", none},
        {"Порядок обхода: 1 2 5 4 3", "Очередь: 4 3", none},
        {"Порядок обхода: 1 2 5 4 3", "Очередь пуста",
         "Путь: 1 5 3, длина 500, вершин 3 — наименьшее число дуг"}}},
      {"breadth-first path search by count",
       TwoRoutes(),
       Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "1", "3", byCount),
       {{"Порядок обхода:", "Очередь: 1", none},
        {"Порядок обхода: 1", "Очередь: 1", none},
        {"Порядок обхода: 1 2 5", "Очередь: 2 5", none},
        {"Порядок обхода: 1 2 5 4 3", "Очередь: 4 3", none},
        {"Порядок обхода: 1 2 5 4 3", "Очередь пуста",
         "Путь: 1 5 3, длина 500, вершин 3 — наименьшее число дуг"}}},
      {"breadth-first path search with the end out of reach",
       test::Square({{1, 2}}),
       Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "1", "3", byLength),
       {{"Порядок обхода:", "Очередь: 1", none},
        {"Порядок обхода: 1", "Очередь: 1", none},
        {"Порядок обхода: 1 2", "Очередь: 2", none},
        {"Порядок обхода: 1 2", "Очередь пуста", "Путь не найден"}}},
  };
  for (const TextsRun& run : runs) {
    // Puts the row's name into every failure reported in this pass, including those raised inside
    // StartOn.
    SCOPED_TRACE(run.Name);
    // A new model for each row, so that no text or tree of the row before can show through at tick
    // 0.
    GrafModel model;
    StartOn(model, run.Graph, run.Inputs);
    // Read before the first Tick, as Start alone already puts the start vertex on the stack or
    // into the queue.
    EXPECT_EQ(model.ShownTexts(), run.Ticks[0]) << "tick 0";
    for (std::size_t tick = 1; tick < run.Ticks.size(); ++tick) {
      // Checked before the tick, so a run that ends early is reported with the number of the tick
      // it lacks. ASSERT leaves the whole test here, and the rows after this one are then not
      // tried.
      ASSERT_TRUE(model.Running()) << "tick " << tick;
      model.Tick();
      EXPECT_EQ(model.ShownTexts(), run.Ticks[tick]) << "tick " << tick;
    }
    // Together with the check inside the loop this fixes the exact number of ticks: neither fewer
    // nor more than the row lists.
    EXPECT_FALSE(model.Running()) << "the run took more ticks";
  }
}

// The finish on the sample graph, as the window shows it: breadth-first says
// that its path has the fewest arcs, which depth-first by length beats.
TEST(RunTexts, BreadthFirstPathSaysItHasTheFewestArcs) {
  // The three paths have five vertices each, yet 514 and 456 differ in length. Having the fewest
  // arcs therefore does not make a path the shortest, and the ending about arcs is expected for
  // breadth-first under both criteria and not for depth-first.
  const struct {
    RunOrder Order;
    PathCriterion Criterion;
    const char* Result;
  } cases[] = {
      {RunOrder::BreadthFirst, PathCriterion::ByArcLength,
       "Путь: 1 2 3 4 10, длина 514, вершин 5 — наименьшее число дуг"},
      {RunOrder::BreadthFirst, PathCriterion::ByVertexCount,
       "Путь: 1 2 3 4 10, длина 514, вершин 5 — наименьшее число дуг"},
      {RunOrder::DepthFirst, PathCriterion::ByArcLength, "Путь: 1 2 6 7 10, длина 456, вершин 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Result);
    GrafModel model;
    // The status is asserted first, because the run below needs the sample's vertices 1 and 10.
    ASSERT_EQ(model.LoadFile(GRAFWALK_SAMPLE_INI).Status, LoadStatus::Read);
    ASSERT_EQ(model.Start(Inputs(RunTask::PathSearch, c.Order, "1", "10", c.Criterion)),
              SetupResult::Started);
    // The texts on the way are skipped; what counts here is the Result left by the finishing tick.
    while (model.Running()) {
      model.Tick();
    }
    EXPECT_EQ(model.ShownTexts().Result, c.Result);
  }
}

// Follows the texts through their whole life: empty after loading, filled by a run, kept after it
// ends, kept through a mouse press and emptied by the release.
TEST(RunTexts, EmptyBeforeTheFirstRunAndAfterTheClickThatClearsTheMarks) {
  // The mouse methods need a boundary to call back. This one ignores redraws and answers no to any
  // question, so the test runs without a window.
  class Quiet : public EditBoundary {
   public:
    void GrafRefresh() override {}
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
  } boundary;
  GrafModel model;
  model.LoadText(test::GraphIni(Chain()));
  EXPECT_EQ(model.ShownTexts(), RunTexts{});
  // Facts are absent before the first run, so a caller has to test them before use.
  EXPECT_FALSE(model.ShownFacts());
  ASSERT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
            SetupResult::Started);
  while (model.Running()) {
    model.Tick();
  }
  EXPECT_EQ(model.ShownTexts().Result, "Посещено вершин: 4");
  // The point (10, 10) is far from the square's nearest corner, vertex 1 at (100, 100), so the
  // click hits neither a vertex nor an arc.
  model.MouseDown(TMouseButton::mbLeft, 10, 10, PointerPlace::OverPicture, boundary);
  EXPECT_EQ(model.ShownTexts().Result, "Посещено вершин: 4") << "the press is ignored";
  // The release at the same point completes the click, and it is this call that empties the texts.
  // Checking between press and release tells which of the two did it.
  model.MouseUp(TMouseButton::mbLeft, 10, 10, PointerPlace::OverPicture, boundary);
  EXPECT_EQ(model.ShownTexts(), RunTexts{});
}

// The facts of every tick of a depth-first traversal along the chain, as
// grafwalk-cli --steps prints them.
TEST(RunTexts, StepsJsonLinesOfTheChain) {
  GrafModel model;
  StartOn(model, Chain(), Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", ""));
  std::vector<std::string> lines;
  while (model.Running()) {
    // The record and NewestFacts belong to the same tick only until the next Tick, so the line is
    // built inside the loop.
    const TickRecord record = model.Tick();
    // Guards the dereference in the next statement.
    ASSERT_NE(model.NewestFacts(), nullptr);
    lines.push_back(StepsJsonLine(record, *model.NewestFacts()));
  }
  // Pairs under "new" are parent and child, so [2,3] hangs 3 under 2. There is no line for tick 0,
  // and tick 4 both marks the last vertex and empties the stack, which makes it the finishing one.
  const std::vector<std::string> expected = {
      R"({"tick":1,"marked":[1],"new":[[1,2]],"best":null,"frontier":{"kind":"stack","vertices":[1,2]},"order":[1],"finished":false})",
      R"({"tick":2,"marked":[2],"new":[[2,3]],"best":null,"frontier":{"kind":"stack","vertices":[1,2,3]},"order":[1,2],"finished":false})",
      R"({"tick":3,"marked":[3],"new":[[3,4]],"best":null,"frontier":{"kind":"stack","vertices":[1,2,3,4]},"order":[1,2,3],"finished":false})",
      R"({"tick":4,"marked":[4],"new":[],"best":null,"frontier":{"kind":"stack","vertices":[]},"order":[1,2,3,4],"finished":true})",
  };
  // Comparing the whole vectors checks the number of ticks too.
  EXPECT_EQ(lines, expected);
}

// A better path shows in the tick that found it only; the queue's kind and a
// path found on the finishing tick of a breadth-first run.
TEST(RunTexts, StepsJsonLinesCarryTheBetterPath) {
  // No criterion is passed here, and the outcome does not hang on it: 1 3 beats 1 2 3 both by
  // length, 141 against 200, and by count, 2 against 3.
  GrafModel depth;
  StartOn(depth, test::Square({{1, 2}, {2, 3}, {1, 3}}),
          Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3"));
  std::vector<std::string> lines;
  while (depth.Running()) {
    const TickRecord record = depth.Tick();
    lines.push_back(StepsJsonLine(record, *depth.NewestFacts()));
  }
  // Has to be an ASSERT, since the lines are indexed next and a shorter vector would be read past
  // its end.
  ASSERT_EQ(lines.size(), 4U);
  // "marked" is empty although the order gains 3 on this tick: for the end vertex of a depth-first
  // path search the two differ.
  EXPECT_EQ(lines[2],
            R"({"tick":3,"marked":[],"new":[[1,3]],"best":{"path":[1,2,3],"length":200,"count":3},"frontier":{"kind":"stack","vertices":[1,3]},"order":[1,2,3],"finished":false})");
  // The second path is found on the tick that also ends the run, so "best" and "finished" stand in
  // one line.
  EXPECT_EQ(lines[3],
            R"({"tick":4,"marked":[],"new":[],"best":{"path":[1,3],"length":141,"count":2},"frontier":{"kind":"stack","vertices":[]},"order":[1,2,3],"finished":true})");

  GrafModel breadth;
  StartOn(breadth, test::Square({{1, 2}, {2, 3}}),
          Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "1", "3"));
  // The vector is used again for the second model, so the depth-first lines must go before the
  // whole-vector comparison.
  lines.clear();
  while (breadth.Running()) {
    const TickRecord record = breadth.Tick();
    lines.push_back(StepsJsonLine(record, *breadth.NewestFacts()));
  }
  // Tick 3 hangs and marks the end vertex while "best" is still null; the path appears on tick 4,
  // when the queue is empty. The first tick marks vertex 1 without hanging anything, which is why
  // two arcs take four ticks.
  const std::vector<std::string> expected = {
      R"({"tick":1,"marked":[1],"new":[],"best":null,"frontier":{"kind":"queue","vertices":[1]},"order":[1],"finished":false})",
      R"({"tick":2,"marked":[2],"new":[[1,2]],"best":null,"frontier":{"kind":"queue","vertices":[2]},"order":[1,2],"finished":false})",
      R"({"tick":3,"marked":[3],"new":[[2,3]],"best":null,"frontier":{"kind":"queue","vertices":[3]},"order":[1,2,3],"finished":false})",
      R"({"tick":4,"marked":[],"new":[],"best":{"path":[1,2,3],"length":200,"count":3},"frontier":{"kind":"queue","vertices":[]},"order":[1,2,3],"finished":true})",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace grafwalk
