#include "model/run_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/graf_model.h"
#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::Inputs;

// From 1 to 3 either along 1 2 4 3 or through 5 below.
GraphStore TwoRoutes() {
  return test::MakeGraph({{100, 100}, {200, 100}, {400, 100}, {300, 100}, {250, 300}},
                         {{1, 2}, {2, 4}, {4, 3}, {1, 5}, {5, 3}});
}

GraphStore NineUnderSeven() {
  return test::MakeGraph({{30, 50}, {60, 60}, {90, 70}, {120, 80}, {150, 90}, {180, 100},
                          {210, 110}, {240, 120}, {270, 130}},
                         {{1, 2}, {1, 5}, {2, 7}, {5, 3}, {7, 9}, {3, 9}});
}

class Quiet : public EditBoundary {
 public:
  void GrafRefresh() override {}
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

// The picture a second model draws for the same graph after the same number
// of ticks; tick 0 is the graph drawn without a run.
TBitmap FreshPicture(const GraphStore& graph, const RunInputs& inputs, int ticks,
                     bool lengths = false) {
  GrafModel fresh;
  fresh.SetShowLengths(lengths);
  fresh.LoadText(test::GraphIni(graph));
  if (ticks > 0) {
    EXPECT_EQ(fresh.Start(inputs), SetupResult::Started);
    for (int tick = 0; tick < ticks; ++tick) {
      fresh.Tick();
    }
  }
  return fresh.Redraw();
}

// What a host shows: it copies from the model's bitmap only the box the model
// says changed.
class View {
 public:
  View() : Shown(kPictureWidth, kPictureHeight, clBlack) {}

  void Repaint(const GrafModel& model) {
    const PictureBox box = model.LastChange();
    for (int y = box.Top; y < box.Bottom; ++y) {
      for (int x = box.Left; x < box.Right; ++x) {
        Shown.SetPixel(x, y, model.Picture().Pixel(x, y));
      }
    }
  }
  void Refresh(GrafModel& model) {
    model.Redraw();
    Repaint(model);
  }

  TBitmap Shown;
};

// A picture of more colours than a palette holds, and one that changes a box
// of it: each step back and forth gives the other exactly.
TEST(RunHistory, ExchangesBoxesOfAnyColours) {
  TBitmap first(24, 16);
  for (int y = 0; y < first.Height(); ++y) {
    for (int x = 0; x < first.Width(); ++x) {
      first.SetPixel(x, y, RGB(x * 10, y * 15, (x + y) % 7));
    }
  }
  TBitmap second = first;
  TBitmap third = first;
  for (int y = 2; y < 12; ++y) {
    for (int x = 3; x < 20; ++x) {
      second.SetPixel(x, y, clLime);
      third.SetPixel(x, y, RGB(255 - x, y, 9));
    }
  }
  RunHistory history;
  history.Begin(RunFacts{});
  history.Record(RunFacts{}, first, {3, 2, 20, 12}, PictureLooks{});
  // A box that reaches past the picture keeps only what lies inside it.
  history.Record(RunFacts{}, second, {3, 2, 40, 30}, PictureLooks{});
  TBitmap shown = third;
  ASSERT_EQ(history.Length(), 2);
  EXPECT_EQ(history.Back(shown), (PictureBox{3, 2, 24, 16}));
  EXPECT_TRUE(shown == second);
  EXPECT_EQ(history.Back(shown), (PictureBox{3, 2, 20, 12}));
  EXPECT_TRUE(shown == first);
  EXPECT_FALSE(history.Back(shown));
  EXPECT_TRUE(history.Forward(shown));
  EXPECT_TRUE(shown == second);
  EXPECT_TRUE(history.Forward(shown));
  EXPECT_TRUE(shown == third);
  EXPECT_FALSE(history.Forward(shown));
}

// The pictures of a run's first ticks, the first with no looks before it,
// then with looks that tell the change, with looks of another size that
// cannot be compared and with looks again: each step back and forth gives
// every picture exactly, whether the step kept pixels or draws from looks.
TEST(RunHistory, StepsThroughPicturesWithAndWithoutTheirLooks) {
  GrafModel model;
  model.LoadText(test::GraphIni(TwoRoutes()));
  ASSERT_EQ(model.Start(Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3")),
            SetupResult::Started);
  std::vector<TBitmap> pictures = {model.Redraw()};
  std::vector<PictureLooks> looks = {LooksOf(model.Graph(), model.Search())};
  for (int tick = 1; tick <= 4; ++tick) {
    model.Tick();
    pictures.push_back(model.Redraw());
    looks.push_back(LooksOf(model.Graph(), model.Search()));
  }
  const PictureBox whole{0, 0, kPictureWidth, kPictureHeight};
  PictureLooks otherSize = looks[2];
  otherSize.Width = 100;
  // Each tick as Record takes it: the looks given and the box it changes.
  struct Given {
    const PictureLooks* Looks;
    PictureBox Box;
  };
  const Given given[] = {
      {&looks[1], whole},                           // no looks before it
      {&looks[2], ChangedBox(looks[1], looks[2])},  // drawn from looks
      {&otherSize, whole},                          // looks that cannot be compared
      {&looks[3], whole},                           // looks that cannot be compared
      {&looks[4], ChangedBox(looks[3], looks[4])},  // drawn from looks
  };
  // The picture of each tick: the looks' size alone changes nothing.
  const std::size_t shownAt[] = {0, 1, 2, 2, 3, 4};
  RunHistory history;
  history.Begin(RunFacts{});
  for (std::size_t i = 0; i < std::size(given); ++i) {
    history.Record(RunFacts{}, pictures[shownAt[i]], given[i].Box, *given[i].Looks);
    // A host may report the drawn picture, or leave it to the next tick.
    if (i % 2 == 0) {
      history.Drawn(pictures[shownAt[i + 1]]);
    }
  }
  TBitmap shown = pictures[4];
  ASSERT_EQ(history.Length(), 5);
  for (int tick = 4; tick >= 0; --tick) {
    ASSERT_TRUE(history.Back(shown));
    EXPECT_TRUE(shown == pictures[shownAt[tick]]) << "tick " << tick;
  }
  EXPECT_FALSE(history.Back(shown));
  for (int tick = 1; tick <= 5; ++tick) {
    ASSERT_TRUE(history.Forward(shown));
    EXPECT_TRUE(shown == pictures[shownAt[tick]]) << "tick " << tick;
  }
  EXPECT_FALSE(history.Forward(shown));
}

struct SteppedRun {
  const char* Name;
  GraphStore Graph;
  RunInputs Inputs;
};

TEST(RunHistory, StepsBackAndForthThroughAWholeRun) {
  const SteppedRun runs[] = {
      {"depth-first path search by count", TwoRoutes(),
       Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3")},
      {"breadth-first traversal", NineUnderSeven(),
       Inputs(RunTask::Traversal, RunOrder::BreadthFirst, "1", "")},
      {"breadth-first path search", TwoRoutes(),
       Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "1", "3",
              PathCriterion::ByArcLength)},
      {"depth-first traversal from a vertex without arcs", test::Square({{2, 3}}),
       Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")},
  };
  for (const SteppedRun& run : runs) {
    SCOPED_TRACE(run.Name);
    GrafModel model;
    View view;
    model.LoadText(test::GraphIni(run.Graph));
    view.Refresh(model);
    ASSERT_EQ(model.Start(run.Inputs), SetupResult::Started);
    std::vector<RunTexts> texts = {model.ShownTexts()};
    while (model.Running()) {
      model.Tick();
      view.Refresh(model);
      texts.push_back(model.ShownTexts());
    }
    const int newest = static_cast<int>(texts.size()) - 1;
    ASSERT_EQ(model.HistoryLength(), newest);
    EXPECT_FALSE(model.StepForward()) << "nothing lies past the newest tick";

    // Back without a Redraw: the box to repaint is the step's own.
    for (int tick = newest - 1; tick >= 0; --tick) {
      ASSERT_TRUE(model.StepBack());
      view.Repaint(model);
      ASSERT_EQ(model.ShownTick(), tick);
      EXPECT_FALSE(model.AtNewest());
      EXPECT_TRUE(model.Picture() == FreshPicture(run.Graph, run.Inputs, tick)) << "tick " << tick;
      EXPECT_TRUE(view.Shown == model.Picture()) << "tick " << tick;
      EXPECT_EQ(model.ShownTexts(), texts[tick]) << "tick " << tick;
    }
    EXPECT_FALSE(model.StepBack()) << "nothing lies before tick 0";

    // Forward with a Redraw after each step, as a host that always redraws.
    for (int tick = 1; tick <= newest; ++tick) {
      ASSERT_TRUE(model.StepForward());
      view.Refresh(model);
      ASSERT_EQ(model.ShownTick(), tick);
      EXPECT_TRUE(model.Picture() == FreshPicture(run.Graph, run.Inputs, tick)) << "tick " << tick;
      EXPECT_TRUE(view.Shown == model.Picture()) << "tick " << tick;
      EXPECT_EQ(model.ShownTexts(), texts[tick]) << "tick " << tick;
    }
    EXPECT_TRUE(model.AtNewest());
    EXPECT_FALSE(model.StepForward());
  }
}

// A host that did not redraw after every tick still gets the right pictures:
// the history keeps its own account of them.
TEST(RunHistory, PicturesDoNotDependOnTheHostsRedraws) {
  const GraphStore graph = TwoRoutes();
  const RunInputs inputs = Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3");
  GrafModel model;
  model.LoadText(test::GraphIni(graph));
  ASSERT_EQ(model.Start(inputs), SetupResult::Started);
  model.Redraw();  // the set-up's state, which is no tick's picture
  int ticks = 0;
  while (model.Running()) {
    model.Tick();
    ++ticks;
    if (ticks % 2 == 1) {
      model.Redraw();
    }
  }
  ASSERT_EQ(ticks % 2, 0) << "the last tick should go undrawn";
  while (model.StepBack()) {
    EXPECT_TRUE(model.Picture() == FreshPicture(graph, inputs, model.ShownTick()))
        << "tick " << model.ShownTick();
  }
  EXPECT_EQ(model.ShownTick(), 0);
}

TEST(RunHistory, APausedRunSteppedBackGoesOnFromItsNewestTick) {
  const GraphStore graph = TwoRoutes();
  const RunInputs inputs = Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3");
  GrafModel model;
  View view;
  model.LoadText(test::GraphIni(graph));
  view.Refresh(model);
  ASSERT_EQ(model.Start(inputs), SetupResult::Started);
  for (int tick = 1; tick <= 4; ++tick) {
    model.Tick();
    view.Refresh(model);
  }
  EXPECT_FALSE(model.StepForward()) << "at the newest tick a step is the host's new tick";
  EXPECT_EQ(model.HistoryLength(), 4);

  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(model.StepBack());
    view.Refresh(model);
  }
  ASSERT_EQ(model.ShownTick(), 1);
  const TickRecord fifth = model.Tick();
  EXPECT_EQ(fifth.Number, 5);
  EXPECT_EQ(model.HistoryLength(), 5);
  EXPECT_EQ(model.ShownTick(), 5);
  view.Refresh(model);
  EXPECT_TRUE(model.Picture() == FreshPicture(graph, inputs, 5));
  EXPECT_TRUE(view.Shown == model.Picture());
  EXPECT_EQ(model.ShownTexts().Frontier, "Стек: 1 5 3");

  // Going on shows the newest tick at once, before the next tick is due.
  ASSERT_TRUE(model.StepBack());
  ASSERT_TRUE(model.StepBack());
  view.Refresh(model);
  EXPECT_TRUE(model.ToNewest());
  EXPECT_FALSE(model.ToNewest());
  view.Refresh(model);
  EXPECT_EQ(model.ShownTick(), 5);
  EXPECT_TRUE(model.Picture() == FreshPicture(graph, inputs, 5));
  EXPECT_TRUE(view.Shown == model.Picture());

  while (model.Running()) {
    model.Tick();
    view.Refresh(model);
  }
  EXPECT_EQ(model.HistoryLength(), 6);
  EXPECT_TRUE(model.Picture() == FreshPicture(graph, inputs, 6));
  EXPECT_TRUE(view.Shown == model.Picture());
}

struct EndingEvent {
  const char* Name;
  bool Finished;  // the event comes after the finish, else during a paused run
  std::function<void(GrafModel&)> Act;
};

TEST(RunHistory, EndsWhereTheResultEnds) {
  const GraphStore graph = TwoRoutes();
  const RunInputs inputs = Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3");
  const EndingEvent events[] = {
      {"a click on the picture", true,
       [](GrafModel& model) {
         Quiet boundary;
         model.MouseDown(TMouseButton::mbLeft, 10, 10, PointerPlace::OverPicture, boundary);
         EXPECT_EQ(model.HistoryLength(), 6) << "the press alone is ignored";
         model.MouseUp(TMouseButton::mbLeft, 10, 10, PointerPlace::OverPicture, boundary);
       }},
      {"\"Очистить\"", true, [](GrafModel& model) { model.Clear(); }},
      {"a graph loaded", true,
       [](GrafModel& model) { model.LoadText(test::GraphIni(test::Square({{1, 2}}))); }},
      {"an edit press during a paused run", false,
       [](GrafModel& model) {
         Quiet boundary;
         model.MouseDown(TMouseButton::mbLeft, 400, 300, PointerPlace::OverPicture, boundary);
       }},
      {"\"Очистить\" during a paused run", false, [](GrafModel& model) { model.Clear(); }},
  };
  const TImageList glyphs = MakeNumberGlyphs();
  for (const EndingEvent& event : events) {
    SCOPED_TRACE(event.Name);
    GrafModel model;
    View view;
    model.LoadText(test::GraphIni(graph));
    view.Refresh(model);
    ASSERT_EQ(model.Start(inputs), SetupResult::Started);
    for (int tick = 0; tick < (event.Finished ? 6 : 3); ++tick) {
      model.Tick();
      view.Refresh(model);
    }
    ASSERT_EQ(model.Running(), !event.Finished);
    ASSERT_TRUE(model.StepBack());
    ASSERT_TRUE(model.StepBack());
    view.Refresh(model);
    EXPECT_EQ(model.HistoryInputs(), inputs);

    event.Act(model);
    EXPECT_EQ(model.HistoryLength(), 0);
    EXPECT_EQ(model.HistoryInputs(), std::nullopt);
    EXPECT_EQ(model.ShownTexts(), RunTexts{});
    EXPECT_FALSE(model.StepBack());
    EXPECT_FALSE(model.StepForward());
    view.Refresh(model);
    EXPECT_TRUE(model.Picture() == DrawGraf(model.Graph(), model.Search(), glyphs));
    EXPECT_TRUE(view.Shown == model.Picture());
  }
}

// "Работа" ends the old history and begins the new one, whose tick 0 shows
// none of the old marks; a refused start leaves the old history as it was.
TEST(RunHistory, ANewRunBeginsAgainAndARefusedOneKeepsTheOld) {
  const GraphStore graph = TwoRoutes();
  const RunInputs depth = Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3");
  const RunInputs breadth = Inputs(RunTask::Traversal, RunOrder::BreadthFirst, "2", "");
  GrafModel model;
  View view;
  model.LoadText(test::GraphIni(graph));
  view.Refresh(model);
  EXPECT_EQ(model.HistoryInputs(), std::nullopt);
  ASSERT_EQ(model.Start(depth), SetupResult::Started);
  EXPECT_EQ(model.HistoryInputs(), depth) << "during the run too";
  while (model.Running()) {
    model.Tick();
    view.Refresh(model);
  }
  ASSERT_TRUE(model.StepBack());
  view.Refresh(model);

  EXPECT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "0", "")),
            SetupResult::BadStart);
  EXPECT_EQ(model.HistoryLength(), 6);
  EXPECT_EQ(model.ShownTick(), 5);
  EXPECT_EQ(model.HistoryInputs(), depth);

  ASSERT_EQ(model.Start(breadth), SetupResult::Started);
  EXPECT_EQ(model.HistoryLength(), 0);
  EXPECT_EQ(model.HistoryInputs(), breadth);
  EXPECT_EQ(model.ShownTick(), 0);
  EXPECT_EQ(model.ShownTexts(), (RunTexts{"Порядок обхода:", "Очередь: 2", ""}));
  model.Tick();
  view.Refresh(model);
  EXPECT_TRUE(model.Picture() == FreshPicture(graph, breadth, 1));
  EXPECT_TRUE(view.Shown == model.Picture());
  ASSERT_TRUE(model.StepBack());
  view.Refresh(model);
  EXPECT_TRUE(model.Picture() == FreshPicture(graph, breadth, 0));
  EXPECT_TRUE(view.Shown == model.Picture());
}

// The lengths chosen while a finished run's history is on show, at any of
// its ticks, hold for every tick shown afterwards, forwards and back, and the
// history stays whole; a host that steps before it redraws gets the choice's
// change with the step's.
TEST(RunHistory, LengthsChosenAfterARunShowOnEveryTick) {
  const struct {
    const char* Name;
    GraphStore Graph;
    RunInputs Inputs;
    int StepsBack;  // before the choice
    bool RedrawAfterChoice;
  } cases[] = {
      {"at the newest tick", TwoRoutes(),
       Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3", PathCriterion::ByArcLength), 0,
       true},
      {"halfway back", NineUnderSeven(),
       Inputs(RunTask::Traversal, RunOrder::BreadthFirst, "1", ""), 2, true},
      {"at tick 0", TwoRoutes(), Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "1", "3"), 99,
       true},
      {"stepped before a redraw", TwoRoutes(),
       Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3"), 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    GrafModel model;
    View view;
    model.LoadText(test::GraphIni(c.Graph));
    view.Refresh(model);
    ASSERT_EQ(model.Start(c.Inputs), SetupResult::Started);
    std::vector<RunTexts> texts = {model.ShownTexts()};
    while (model.Running()) {
      model.Tick();
      view.Refresh(model);
      texts.push_back(model.ShownTexts());
    }
    const int newest = model.HistoryLength();
    for (int i = 0; i < c.StepsBack && model.StepBack(); ++i) {
      view.Refresh(model);
    }
    const int shown = model.ShownTick();

    model.SetShowLengths(true);
    EXPECT_EQ(model.HistoryLength(), newest);
    EXPECT_EQ(model.ShownTick(), shown);
    EXPECT_EQ(model.ShownTexts(), texts[static_cast<std::size_t>(shown)]);
    if (c.RedrawAfterChoice) {
      view.Refresh(model);
      EXPECT_TRUE(model.Picture() == FreshPicture(c.Graph, c.Inputs, shown, true));
      EXPECT_TRUE(view.Shown == model.Picture());
    }
    while (model.StepBack()) {
      view.Repaint(model);
    }
    for (int tick = 0; tick <= newest; ++tick) {
      if (tick > 0) {
        ASSERT_TRUE(model.StepForward());
        view.Repaint(model);
      }
      ASSERT_EQ(model.ShownTick(), tick);
      EXPECT_TRUE(model.Picture() == FreshPicture(c.Graph, c.Inputs, tick, true)) << "tick "
                                                                                   << tick;
      EXPECT_TRUE(view.Shown == model.Picture()) << "tick " << tick;
      EXPECT_EQ(model.ShownTexts(), texts[static_cast<std::size_t>(tick)]) << "tick " << tick;
    }

    // And back to the numbers.
    ASSERT_TRUE(model.StepBack());
    model.SetShowLengths(false);
    view.Refresh(model);
    EXPECT_TRUE(model.Picture() == FreshPicture(c.Graph, c.Inputs, newest - 1));
    EXPECT_TRUE(view.Shown == model.Picture());
    ASSERT_TRUE(model.StepForward());
    view.Refresh(model);
    EXPECT_TRUE(model.Picture() == FreshPicture(c.Graph, c.Inputs, newest));
    EXPECT_TRUE(view.Shown == model.Picture());
  }
}

// Chosen during a paused run, stepped back or not, the lengths show on the
// ticks kept so far and on those the run goes on to make; chosen again before
// the first tick, they show from tick 0.
TEST(RunHistory, LengthsChosenDuringARunShowOnItsTicksSoFarAndToCome) {
  const GraphStore graph = TwoRoutes();
  const RunInputs inputs = Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3");
  const struct {
    const char* Name;
    int TicksBefore;
    int StepsBack;
  } cases[] = {
      {"before the first tick", 0, 0},
      {"paused at the newest tick", 3, 0},
      {"paused and stepped back", 4, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    GrafModel model;
    View view;
    model.LoadText(test::GraphIni(graph));
    view.Refresh(model);
    ASSERT_EQ(model.Start(inputs), SetupResult::Started);
    view.Refresh(model);
    for (int tick = 0; tick < c.TicksBefore; ++tick) {
      model.Tick();
      view.Refresh(model);
    }
    for (int i = 0; i < c.StepsBack; ++i) {
      ASSERT_TRUE(model.StepBack());
      view.Refresh(model);
    }
    model.SetShowLengths(true);
    view.Refresh(model);
    EXPECT_TRUE(view.Shown == model.Picture());
    EXPECT_EQ(model.HistoryLength(), c.TicksBefore);
    if (c.TicksBefore > 0) {
      EXPECT_TRUE(model.Picture() ==
                  FreshPicture(graph, inputs, c.TicksBefore - c.StepsBack, true));
    }
    while (model.Running()) {
      model.Tick();
      view.Refresh(model);
      EXPECT_TRUE(model.Picture() == FreshPicture(graph, inputs, model.ShownTick(), true))
          << "tick " << model.ShownTick();
      EXPECT_TRUE(view.Shown == model.Picture()) << "tick " << model.ShownTick();
    }
    while (model.StepBack()) {
      view.Repaint(model);
      EXPECT_TRUE(model.Picture() == FreshPicture(graph, inputs, model.ShownTick(), true))
          << "tick " << model.ShownTick();
      EXPECT_TRUE(view.Shown == model.Picture()) << "tick " << model.ShownTick();
    }
  }
}

// What a replay keeps of a picture: the smallest box around the pixels that
// differ from the picture before, as runs of one colour, each a byte for the
// colour and one for every seven bits of its length.
std::size_t ReplayBytes(const TBitmap& before, const TBitmap& now) {
  int left = now.Width();
  int top = now.Height();
  int right = 0;
  int bottom = 0;
  for (int y = 0; y < now.Height(); ++y) {
    for (int x = 0; x < now.Width(); ++x) {
      if (before.Pixel(x, y) != now.Pixel(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = y + 1;
      }
    }
  }
  std::size_t bytes = 0;
  std::size_t run = 0;
  TColor colour = 0;
  const auto endRun = [&] {
    bytes += 1;
    for (std::size_t extra = run - 1; extra >= 0x80; extra >>= 7) {
      bytes += 1;
    }
    bytes += 1;
  };
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (run > 0 && now.Pixel(x, y) == colour) {
        ++run;
        continue;
      }
      if (run > 0) {
        endRun();
      }
      colour = now.Pixel(x, y);
      run = 1;
    }
  }
  if (run > 0) {
    endRun();
  }
  return bytes;
}

// The history keeps a tick's changed box, not its picture: about what a
// replay of the run keeps.
TEST(RunHistory, KeepsAboutWhatAReplayKeeps) {
  GrafModel model;
  ASSERT_EQ(model.LoadFile(GRAFWALK_SAMPLE_INI).Status, LoadStatus::Read);
  TBitmap before = model.Redraw();
  std::size_t replay = 0;
  ASSERT_EQ(model.Start(Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "10",
                               PathCriterion::ByArcLength)),
            SetupResult::Started);
  while (model.Running()) {
    model.Tick();
    const TBitmap& now = model.Redraw();
    replay += ReplayBytes(before, now);
    before = now;
  }
  ASSERT_GT(model.HistoryLength(), 100);
  const std::size_t kept = model.HistoryBytes();
  EXPECT_LT(kept, 2 * replay) << "kept " << kept << ", replay " << replay;
}

}  // namespace
}  // namespace grafwalk
