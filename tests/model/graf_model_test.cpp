/*
 * Drives a GrafModel through its public calls and checks what comes back: loaded graphs, tick
 * records, saved bytes, pictures and answers to mouse edits. Each test builds its own model, gives
 * it a graph through LoadText, LoadFile or mouse clicks, and then acts on it. A run goes from
 * Start through Tick until Running turns false, and a picture check calls Redraw first, because
 * LastChange describes the latest redraw. The save tests rest on the bytes the model last read,
 * wrote or was told of, which decide whether Save writes or reports a change. Two small editors
 * answer the questions that mouse edits ask.
 */
#include "model/graf_model.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::Inputs;
using V = std::vector<std::int32_t>;
using Arcs = std::vector<TreeArcPair>;

// Answers every question with Yes and counts the redraws asked for.
class YesEditor : public EditBoundary {
 public:
  void GrafRefresh() override { ++Refreshes; }
  bool AskYesNo(const std::string& text, const std::string&) override {
    Questions.push_back(text);
    return true;
  }
  // Counts from zero over the editor's whole life, so a test that wants the refreshes of one edit
  // needs a fresh editor.
  int Refreshes = 0;
  // Texts in the order asked. The second argument of AskYesNo is dropped, so no test here can
  // check it.
  std::vector<std::string> Questions;
};

// Nine vertices on a slope, joined so that 9 is reached from 7 and from 3 at
// the same level.
GraphStore NineUnderSeven() {
  // Vertex n stands at (30n, 40 + 10n), so vertex 1 is at (30, 50) and vertex 9 at (270, 130).
  // Slots 4, 6 and 8 hold vertices without arcs, which a traversal from 1 must leave unmarked.
  GraphStore store;
  for (int n = 1; n <= 9; ++n) {
    store.Top[n] = {30 * n, 40 + 10 * n};
  }
  // The order matters to the expected records: 7-9 comes before 3-9, and the branch through 2
  // before the one through 5. Reordering the list may hang 9 under 3 instead.
  const TPair arcs[] = {{1, 2}, {1, 5}, {2, 7}, {5, 3}, {7, 9}, {3, 9}};
  for (int i = 0; i < 6; ++i) {
    // Arc slots count from 1 while the array counts from 0, so arcs[0] goes into slot 1 and
    // arcs[5] into slot 6.
    store.Arc[i + 1] = arcs[i];
  }
  return store;
}

struct ExpectedTick {
  // Only what this tick adds, not the total so far. Breadth-first ticks list a whole level in
  // ascending order, as in {3, 7}, although 7 was reached through the earlier arc.
  V Marked;
  Arcs New;
  // Empty on a tick that reports no path. A path search may fill it more than once, each time with
  // the path that is best at that moment.
  std::optional<BestPathRecord> Best;
};

struct WorkedRun {
  const char* Name;
  GraphStore Graph;
  RunInputs Inputs;
  // One entry for each tick up to and including the finishing one, so the length of this list also
  // fixes how long the run must last.
  std::vector<ExpectedTick> Ticks;
  // May hold fewer vertices than the ticks marked. The breadth-first search from 1 to 2 marks 1,
  // 2, 4 and 3 on its way, yet ends with only 1 and 2, the vertices of the path.
  V FinalMarks;
  // Listed branch by branch, not in order of discovery: the nine-vertex run finds 1-5 before 2-7,
  // but the final tree gives 1-2, 2-7, 7-9 and only then 1-5, 5-3.
  Arcs FinalTree;
};

TEST(GrafModel, TickRecordsFollowTheWorkedRuns) {
  // A record holds the path, its length and its number of vertices. In the triangle, 1-2-3
  // measures 100 + 100 = 200 with 3 vertices and is reported at tick 3; the diagonal 1-3 measures
  // 141 with 2 vertices and replaces it at tick 4.
  const BestPathRecord long123{{1, 2, 3}, 200, 3};
  const BestPathRecord short13{{1, 3}, 141, 2};
  const WorkedRun runs[] = {
      {"triangle path search by count",
       test::Square({{1, 2}, {2, 3}, {1, 3}}),
       Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3"),
       {{{1}, {{1, 2}}, {}}, {{2}, {{2, 3}}, {}}, {{}, {{1, 3}}, long123}, {{}, {}, short13}},
       {1, 3},
       {{1, 3}}},
      {"breadth-first traversal: 9 hangs under 7",
       NineUnderSeven(),
       Inputs(RunTask::Traversal, RunOrder::BreadthFirst, "1", ""),
       {{{1}, {}, {}},
        {{2, 5}, {{1, 2}, {1, 5}}, {}},
        {{3, 7}, {{2, 7}, {5, 3}}, {}},
        {{9}, {{7, 9}}, {}},
        {{}, {}, {}}},
       {1, 2, 3, 5, 7, 9},
       {{1, 2}, {2, 7}, {7, 9}, {1, 5}, {5, 3}}},
      {"breadth-first path search goes on past the end",
       test::Square({{1, 2}, {2, 3}, {3, 4}, {1, 4}}),
       Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "1", "2"),
       {{{1}, {}, {}},
        {{2, 4}, {{1, 2}, {1, 4}}, {}},
        {{3}, {{2, 3}}, {}},
        {{}, {}, BestPathRecord{{1, 2}, 100, 2}}},
       {1, 2},
       {{1, 2}}},
      {"depth-first path search to an unreachable end",
       test::Square({{1, 2}, {2, 3}}),
       Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "4"),
       {{{1}, {{1, 2}}, {}}, {{2}, {{2, 3}}, {}}, {{}, {}, {}}},
       {},
       {{1, 2}, {2, 3}}},
      {"depth-first traversal from a vertex without arcs",
       test::Square({{1, 2}}),
       Inputs(RunTask::Traversal, RunOrder::DepthFirst, "3", ""),
       {{{3}, {}, {}}},
       {3},
       {}},
  };
  for (const WorkedRun& run : runs) {
    SCOPED_TRACE(run.Name);
    GrafModel model;
    model.LoadText(test::GraphIni(run.Graph));
    // An assertion that fails here leaves the whole test, so the runs later in the table are not
    // tried.
    ASSERT_EQ(model.Start(run.Inputs), SetupResult::Started);
    for (std::size_t i = 0; i < run.Ticks.size(); ++i) {
      const ExpectedTick& expected = run.Ticks[i];
      SCOPED_TRACE("tick " + std::to_string(i + 1));
      // Checked before each tick, so a run that stops too early fails at the missing tick instead
      // of being compared with an empty record.
      ASSERT_TRUE(model.Running());
      const TickRecord record = model.Tick();
      EXPECT_EQ(record.Number, static_cast<int>(i + 1));
      EXPECT_EQ(record.Marked, expected.Marked);
      EXPECT_EQ(record.NewArcs, expected.New);
      EXPECT_EQ(record.Best, expected.Best);
      // The final marks and tree must come with the finishing tick alone; on earlier ticks both
      // are expected empty.
      const bool last = i + 1 == run.Ticks.size();
      EXPECT_EQ(record.Finished, last);
      EXPECT_EQ(record.FinalMarks, last ? run.FinalMarks : V{});
      EXPECT_EQ(record.FinalTree, last ? run.FinalTree : Arcs{});
    }
    EXPECT_FALSE(model.Running());
    EXPECT_EQ(model.Tick().Number, 0) << "a tick after the finish does nothing";
  }
}

TEST(GrafModel, TextHeldInMemoryKeepsItsOtherLines) {
  GrafModel model;
  // Only slot 1 is given, and the line ends are CR LF. The save has to keep both the comment and
  // those line ends while it adds the keys that were missing.
  model.LoadText("; my graph\r\n[Top.X]\r\nvalue1=50\r\n[Top.Y]\r\nvalue1=60\r\n");
  EXPECT_EQ(model.Graph().Top[1], (TPair{50, 60}));
  EXPECT_EQ(model.FileName(), "");
  const std::string saved = model.SaveText();
  // rfind with position 0 can match only at the start, so this tests a prefix. The value2=0 line
  // shows that an unused slot is written out too, next to the key that was already there.
  EXPECT_EQ(saved.rfind("; my graph\r\n[Top.X]\r\nvalue1=50\r\nvalue2=0\r\n", 0), 0u) << saved;
  // With no file name, saving goes to the text in memory. A second SaveText must give the same
  // bytes, so writing the keys again adds nothing.
  ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
  EXPECT_EQ(model.SaveText(), saved);

  GrafModel reread;
  reread.LoadText(saved);
  EXPECT_EQ(reread.Graph().Top, model.Graph().Top);
  EXPECT_EQ(reread.Graph().Arc, model.Graph().Arc);
}

TEST(GrafModel, FileIsReadAtLoadAndWrittenAtSave) {
  test::TempDir dir;
  const std::string file = (dir / "graph.ini").string();
  GrafModel model;
  EXPECT_EQ(model.LoadFile(file).Status, LoadStatus::Missing);
  // The name is kept even though nothing was there to read, which lets the later Save create the
  // file.
  EXPECT_EQ(model.FileName(), file);
  EXPECT_EQ(model.Graph().Top[1], TPair{}) << "a missing file is the empty graph";

  YesEditor editor;
  // A press and release at one empty spot adds a vertex in the first free slot, here slot 1 at
  // (70, 80).
  model.MouseDown(TMouseButton::mbLeft, 70, 80, PointerPlace::OverPicture, editor);
  model.MouseUp(TMouseButton::mbLeft, 70, 80, PointerPlace::OverPicture, editor);
  ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
  EXPECT_NE(test::ReadFile(file).find("value1=70"), std::string::npos);
  GrafModel again;
  EXPECT_EQ(again.LoadFile(file).Status, LoadStatus::Read);
  EXPECT_EQ(again.Graph().Top[1], (TPair{70, 80}));

  // The model held a vertex from the previous load; a failed read must drop it, so that the old
  // graph is not shown under the new name.
  const LoadResult folder = again.LoadFile(dir.Path.string());
  EXPECT_EQ(folder.Status, LoadStatus::Unreadable);
  EXPECT_EQ(folder.Reason, "not a regular file");
  EXPECT_EQ(again.Graph().Top[1], TPair{}) << "an unreadable file is the empty graph";

  // graph.ini is a regular file by now, so no path below it can exist and the save has to fail
  // whatever the user's permissions are.
  const std::string blocked = (dir / "graph.ini" / "inner.ini").string();
  model.LoadFile(blocked);
  const SaveResult failed = model.Save();
  EXPECT_EQ(failed.Status, SaveStatus::Failed);
  EXPECT_EQ(failed.Message, "Unable to write to " + blocked);
}

// What was read or written last is what a later look at the file or the
// page's storage is held against: any byte counts, and so does a graph that
// appeared where there was none.
TEST(GrafModel, KnowsTheBytesItLastReadOrWrote) {
  test::TempDir dir;
  const std::string file = (dir / "graph.ini").string();
  GrafModel model;
  model.LoadFile(file);
  EXPECT_EQ(model.LastRead().Status, LoadStatus::Missing);
  // nullopt stands for no file at all, while an empty view stands for a file of zero bytes. After
  // a missing read the first is no change and the second is one.
  EXPECT_FALSE(model.ChangedElsewhere(std::nullopt));
  EXPECT_TRUE(model.ChangedElsewhere(std::string_view()));

  const std::string edited = "; mine\n[Top.X]\nvalue1=5\n[Top.Y]\nvalue1=6\n";
  test::WriteFile(file, edited);
  model.LoadFile(file);
  EXPECT_EQ(model.LastRead().Status, LoadStatus::Read);
  EXPECT_FALSE(model.ChangedElsewhere(edited));
  // substr(6) cuts off the six characters of "; mine", so the compared text differs in the case of
  // a single letter, inside a comment that has no effect on the graph.
  EXPECT_TRUE(model.ChangedElsewhere("; Mine" + edited.substr(6)));
  EXPECT_TRUE(model.ChangedElsewhere(std::nullopt));
  ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
  // Saving moves the comparison to the bytes just written. The text read before now counts as
  // different, because the save added keys to it.
  EXPECT_FALSE(model.ChangedElsewhere(test::ReadFile(file)));
  EXPECT_TRUE(model.ChangedElsewhere(edited));

  model.LoadFile(dir.Path.string());
  EXPECT_EQ(model.LastRead().Status, LoadStatus::Unreadable);

  // Text given directly counts as a read and replaces the Unreadable state left by the folder.
  model.LoadText(edited);
  EXPECT_EQ(model.LastRead().Status, LoadStatus::Read);
  EXPECT_FALSE(model.ChangedElsewhere(edited));
  ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
  EXPECT_FALSE(model.ChangedElsewhere(model.SaveText()));
  EXPECT_TRUE(model.ChangedElsewhere(edited));
}

// A file that could not be read holds something the model never saw; the
// save must not replace it, even once it could be read, until it is read.
TEST(GrafModel, FileUnreadableAtTheReadIsNeverWrittenOver) {
  test::TempDir dir;
  const std::string file = (dir / "graph.ini").string();
  // Has an X for vertex 1 but no Y, so a save of this graph must add a value1=0 line. The last
  // check of the loop looks for that line.
  const std::string small = "; kept\n[Top.X]\nvalue1=5\n";
  const struct {
    const char* Name;
    // Puts something at the path that LoadFile must refuse. For the first case that is the small
    // text plus MaxFileSize semicolons, which exceeds the limit by the length of the small text.
    std::function<void()> MakeUnreadable;
  } cases[] = {
      {"larger than 1 MiB, then trimmed",
       [&] { test::WriteFile(file, small + std::string(TIniFile::MaxFileSize, ';')); }},
      {"a folder, then a file", [&] { std::filesystem::create_directory(file); }},
      {"a FIFO, then a file", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The previous case leaves a regular file at the path, which would make create_directory and
    // mkfifo fail.
    std::filesystem::remove_all(file);
    c.MakeUnreadable();
    GrafModel model;
    // For the FIFO the call also has to return: nobody writes to it, and a plain blocking open for
    // reading would wait forever.
    ASSERT_EQ(model.LoadFile(file).Status, LoadStatus::Unreadable);
    YesEditor editor;
    // Adds a vertex, so the model holds an edit that a careless save would write over the file.
    model.MouseDown(TMouseButton::mbLeft, 70, 80, PointerPlace::OverPicture, editor);
    model.MouseUp(TMouseButton::mbLeft, 70, 80, PointerPlace::OverPicture, editor);
    std::filesystem::remove_all(file);
    test::WriteFile(file, small);

    // The list is built before the loop body runs, Save first and Overwrite second. The file check
    // after the loop therefore covers both attempts, and even the explicit overwrite must be
    // refused.
    for (const SaveResult& result : {model.Save(), model.Overwrite()}) {
      EXPECT_EQ(result.Status, SaveStatus::Failed);
      EXPECT_EQ(result.Message, "Unable to write to " + file);
    }
    EXPECT_EQ(test::ReadFile(file), small);

    ASSERT_EQ(model.LoadFile(file).Status, LoadStatus::Read);
    EXPECT_EQ(model.Save().Status, SaveStatus::Saved) << "a new read counts from then on";
    EXPECT_NE(test::ReadFile(file).find("value1=0"), std::string::npos);
  }
}

// Whatever someone else did to the file between the read (or the last save)
// and this save, it is left as it is until the user says to overwrite it.
TEST(GrafModel, FileChangedElsewhereIsNotWrittenUnasked) {
  test::TempDir dir;
  const std::string file = (dir / "graph.ini").string();
  const std::string mine = "; mine\n[Top.X]\nvalue1=5\n[Top.Y]\nvalue1=6\n";
  const std::string theirs = "; Mine\n[Top.X]\nvalue1=5\n[Top.Y]\nvalue1=6\n";
  // Stands for "no file" in the table, as distinct from the empty string, which stands for a file
  // without bytes.
  const std::optional<std::string> none;
  const struct {
    const char* Name;
    std::optional<std::string> AtRead;
    std::optional<std::string> AtSave;
    bool Changed;
  } cases[] = {
      {"unchanged", mine, mine, false},
      {"a comment's letter case", mine, theirs, true},
      {"one more line end", mine, mine + "\n", true},
      {"emptied", mine, "", true},
      {"removed", mine, none, true},
      {"appeared after a missing read", none, mine, true},
      {"appeared empty after a missing read", none, "", true},
      {"still missing", none, none, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove_all(file);
    if (c.AtRead) {
      test::WriteFile(file, *c.AtRead);
    }
    GrafModel model;
    model.LoadFile(file);
    // The file is removed and made anew even in the unchanged case, which must still save. Only
    // the content and presence may count, not whether it is the same file on disk.
    std::filesystem::remove_all(file);
    if (c.AtSave) {
      test::WriteFile(file, *c.AtSave);
    }
    // Taken before the save, as the text the model intends to write, and compared only when the
    // file did not change.
    const std::string expected = model.SaveText();

    const SaveResult result = model.Save();
    if (!c.Changed) {
      EXPECT_EQ(result.Status, SaveStatus::Saved);
      EXPECT_EQ(test::ReadFile(file), expected) << "saved as ever, byte for byte";
      continue;
    }
    EXPECT_EQ(result.Status, SaveStatus::Changed);
    EXPECT_EQ(result.Message, file + " changed on disk; not written");
    // A refused save must neither create a file that was removed nor touch one that appeared.
    EXPECT_EQ(std::filesystem::exists(file), c.AtSave.has_value());
    if (c.AtSave) {
      EXPECT_EQ(test::ReadFile(file), *c.AtSave);
    }
    // The refusal must not take the new bytes as known; otherwise a second Save would write over
    // them without asking.
    EXPECT_EQ(model.Save().Status, SaveStatus::Changed) << "asked again at every save";

    ASSERT_EQ(model.Overwrite().Status, SaveStatus::Saved);
    const std::string written = test::ReadFile(file);
    // The expected text starts from what is on disk at the save, not from what was read. In the
    // letter case example "; Mine" must survive and "; mine" must not return; for a removed file
    // the keys go into an empty text.
    TIniFile now = TIniFile::FromText(c.AtSave.value_or(""));
    WriteGraph(model.Graph(), now);
    EXPECT_EQ(written, now.Text()) << "the keys go into the file as it is now";
    EXPECT_EQ(model.Save().Status, SaveStatus::Saved) << "what was written is known";
  }
}

// A link whose target is missing reads as a missing file; a target that
// appears meanwhile is someone else's graph.
TEST(GrafModel, TargetOfADanglingLinkThatAppearedIsAChange) {
  test::TempDir dir;
  const std::filesystem::path link = dir / "graph.ini";
  const std::filesystem::path target = dir / "elsewhere.ini";
  // Made before its target exists, so the load follows the link to nothing and reports Missing.
  std::filesystem::create_symlink(target, link);
  GrafModel model;
  ASSERT_EQ(model.LoadFile(link.string()).Status, LoadStatus::Missing);
  // Written through the target's own path, so the link itself stays untouched and only what it
  // leads to has changed.
  test::WriteFile(target, "[Top.X]\nvalue1=9\n");
  EXPECT_EQ(model.Save().Status, SaveStatus::Changed);
  EXPECT_EQ(test::ReadFile(target), "[Top.X]\nvalue1=9\n");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// The page keeps the graph itself: what it found in its storage, or put there,
// is what a later look is held against, while the graph and the text it
// saves into stay as they were.
TEST(GrafModel, KeptBytesAreWhatALaterLookIsHeldAgainst) {
  const std::string opened = "; opened\n[Top.X]\nvalue1=5\n";
  const std::string stored = "[Top.X]\nvalue1=7\n";
  GrafModel model;
  model.LoadText(opened);
  model.Kept(stored);
  EXPECT_FALSE(model.ChangedElsewhere(stored));
  EXPECT_TRUE(model.ChangedElsewhere(opened));
  EXPECT_TRUE(model.ChangedElsewhere(std::nullopt));
  // The stored text says 7, but the graph stays at 5: Kept moves the comparison only and reads
  // nothing into the model.
  EXPECT_EQ(model.Graph().Top[1].X, 5);
  EXPECT_TRUE(model.SaveText().starts_with("; opened\n[Top.X]\nvalue1=5\n"));

  // Storage found empty is remembered as well, and a text of zero bytes then counts as a change.
  model.Kept(std::nullopt);
  EXPECT_FALSE(model.ChangedElsewhere(std::nullopt));
  EXPECT_TRUE(model.ChangedElsewhere(std::string_view()));
}

TEST(GrafModel, PictureIsOneBitmapDrawnAgainAtEveryRedraw) {
  GrafModel model;
  const TBitmap& picture = model.Picture();
  // Both the reference and the pixel pointer are taken before the first redraw. They must stay
  // valid through load, redraw and clear, since a caller may hold on to them.
  const std::uint32_t* bits = picture.Bits();
  EXPECT_EQ(picture.Width(), kPictureWidth);
  EXPECT_EQ(picture.Height(), kPictureHeight);

  model.LoadText(test::GraphIni(test::Square({{1, 2}})));
  EXPECT_EQ(&model.Redraw(), &picture);
  EXPECT_EQ(picture.Bits(), bits);
  const TImageList glyphs = MakeNumberGlyphs();
  // The reference is a full drawing by DrawGraf from the same graph and search state, so the
  // comparison covers every pixel.
  EXPECT_TRUE(picture == DrawGraf(model.Graph(), model.Search(), glyphs));

  model.Clear();
  model.Redraw();
  EXPECT_EQ(picture.Bits(), bits);
  EXPECT_TRUE(picture == DrawGraf(GraphStore{}, SearchState{}, glyphs));
}

// Answers the questions from a seeded sequence.
class CoinEditor : public EditBoundary {
 public:
  // Keeps a reference, so the generator must outlive the editor. Each answer draws from the same
  // sequence as the test's own choices and shifts those that follow.
  explicit CoinEditor(std::mt19937& random) : Random(random) {}
  void GrafRefresh() override {}
  bool AskYesNo(const std::string&, const std::string&) override { return Random() % 2 == 0; }

 private:
  std::mt19937& Random;
};

// Redraw draws only what changed, yet leaves the whole picture as a drawing
// from nothing would: checked after every tick of every kind of run (the
// finishing one cuts the tree), after mouse edits and the click that clears
// the marks, after a run started over the marks of the last one, a refused
// start, "Очистить" and a load, on graphs with vertices at the edges and far
// off, loops, arcs to empty slots and tangled arcs; nothing outside
// LastChange moved.
TEST(GrafModel, RedrawOfWhatChangedGivesTheWholePicture) {
  // The fixed seed brings the same sequence back on the next run, so a failure can be looked at
  // again. Adding or removing a draw changes all the cases after it.
  std::mt19937 random(2024);
  const TImageList glyphs = MakeNumberGlyphs();
  // Of twelve equally likely cases, one gives 0, one gives 0 to 4, one the last five pixels before
  // size and one a place far outside. The other eight give 1 to size - 1, so most vertices can be
  // seen.
  const auto coordinate = [&](int size) -> std::int32_t {
    switch (random() % 12) {
      case 0:
        return 0;
      case 1:
        return static_cast<std::int32_t>(random() % 5);
      case 2:
        return size - 1 - static_cast<std::int32_t>(random() % 5);
      case 3:
        return random() % 2 ? -40000 : 2000000000;
      default:
        return 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(size - 1));
    }
  };
  const auto randomGraph = [&](int vertices) {
    GraphStore store;
    for (int n = 1; n <= vertices; ++n) {
      store.Top[n] = {coordinate(kPictureWidth), coordinate(kPictureHeight)};
      // About half of the vertices at X 0 are moved to 1, so both columns at the left edge turn
      // up.
      if (store.Top[n].X == 0 && random() % 2) {
        store.Top[n].X = 1;
      }
    }
    const int arcs = static_cast<int>(random() % 21);
    for (int n = 1; n <= arcs; ++n) {
      // The first end is 1 to vertices, the second 0 to vertices + 1. With 5 vertices the second
      // can be 0 or 6, which this graph does not fill, and equal ends make a loop.
      store.Arc[n] = {1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(vertices)),
                      static_cast<std::int32_t>(random() % static_cast<unsigned>(vertices + 2))};
    }
    return test::GraphIni(store);
  };
  for (int graph = 0; graph < 60; ++graph) {
    const int vertices = 2 + static_cast<int>(random() % 19);
    GrafModel model;
    model.LoadText(randomGraph(vertices));
    TBitmap before(kPictureWidth, kPictureHeight);
    std::string when;
    // A failed ASSERT inside a lambda leaves only the lambda. The test goes on, and the text in
    // "when" tells which step failed, so it must be set before each call.
    const auto check = [&] {
      const TBitmap& now = model.Redraw();
      ASSERT_TRUE(now == DrawGraf(model.Graph(), model.Search(), glyphs)) << when;
      // Has to be read after Redraw, which sets it for the drawing just made.
      const PictureBox box = model.LastChange();
      for (int y = 0; y < kPictureHeight; ++y) {
        const std::uint32_t* a = now.Row(y);
        const std::uint32_t* b = before.Row(y);
        // Right and Bottom lie outside the box. With Left 10, Right 30, Top 20 and Bottom 40, row
        // 25 is compared in columns 0 to 9 and from 30 on, while row 40 is compared in full.
        const bool crossed = y >= box.Top && y < box.Bottom;
        ASSERT_TRUE(std::equal(a, a + (crossed ? box.Left : kPictureWidth), b) &&
                    (!crossed || std::equal(a + box.Right, a + kPictureWidth, b + box.Right)))
            << when << " row " << y;
      }
      // Copies the pixels. The model draws into the same bitmap again, so a reference would
      // compare the picture with itself.
      before = now;
    };
    when = "graph " + std::to_string(graph) + " first picture";
    check();
    for (int run = 0; run < 4; ++run) {
      // The four runs cover each pair of task and order once: run 0 is a depth-first traversal, 1
      // a depth-first path search, 2 a breadth-first traversal and 3 a breadth-first path search.
      const RunTask task = run % 2 ? RunTask::PathSearch : RunTask::Traversal;
      const RunOrder order = run < 2 ? RunOrder::DepthFirst : RunOrder::BreadthFirst;
      const std::string from = std::to_string(1 + random() % static_cast<unsigned>(vertices));
      const std::string to = std::to_string(1 + random() % static_cast<unsigned>(vertices));
      // The result is not checked, since earlier edits may have deleted a chosen vertex. A refused
      // start leaves the model not running, and the tick loop is then skipped.
      model.Start(Inputs(task, order, from.c_str(), to.c_str(),
                         random() % 2 ? PathCriterion::ByArcLength : PathCriterion::ByVertexCount));
      for (int tick = 1; model.Running(); ++tick) {
        model.Tick();
        when = "graph " + std::to_string(graph) + " run " + std::to_string(run) + " tick " +
               std::to_string(tick);
        check();
      }
      const std::string between = "graph " + std::to_string(graph) + " after run " +
                                  std::to_string(run);
      switch (random() % 6) {
        case 0:
          // The next run straight over this one's marks.
          continue;
        case 1:
          model.Start(Inputs(RunTask::PathSearch, order, from.c_str(), "99"));
          when = between + " refused start";
          check();
          break;
        case 2:
          model.Clear();
          when = between + " clear";
          check();
          model.LoadText(randomGraph(vertices));
          when = between + " load after clear";
          check();
          break;
        case 3:
          model.LoadText(randomGraph(vertices));
          when = between + " load over the marks";
          check();
          break;
        default:
          break;
      }
      CoinEditor editor(random);
      // Press and release fall on independent points, so most pairs are drags. The picture is
      // checked between the two, where a vertex may be selected and not yet let go.
      for (int edit = 0; edit < 6; ++edit) {
        const TMouseButton button = random() % 2 ? TMouseButton::mbLeft : TMouseButton::mbRight;
        const int x = static_cast<int>(random() % kPictureWidth);
        const int y = static_cast<int>(random() % kPictureHeight);
        model.MouseDown(button, x, y, PointerPlace::OverPicture, editor);
        when = "graph " + std::to_string(graph) + " run " + std::to_string(run) + " press " +
               std::to_string(edit);
        check();
        model.MouseUp(button, static_cast<int>(random() % kPictureWidth),
                      static_cast<int>(random() % kPictureHeight), PointerPlace::OverPicture, editor);
        when = "graph " + std::to_string(graph) + " run " + std::to_string(run) + " release " +
               std::to_string(edit);
        check();
      }
    }
  }
}

TEST(GrafModel, RedrawOfNothingNewChangesNothing) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({{1, 2}})));
  model.Redraw();
  // The first redraw has no earlier drawing to build on and reports the whole picture; only later
  // ones can report less.
  EXPECT_EQ(model.LastChange(), (PictureBox{0, 0, kPictureWidth, kPictureHeight}));
  model.Redraw();
  EXPECT_TRUE(model.LastChange().Empty());
  // Vertex 3 turns lime at the first tick of a traversal from 2 over 2-3.
  model.Clear();
  model.LoadText(test::GraphIni(test::Square({{2, 3}})));
  model.Redraw();
  model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "2", ""));
  model.Tick();
  model.Redraw();
  const PictureBox box = model.LastChange();
  EXPECT_FALSE(box.Empty());
  // A tick that marks one vertex must be reported as a box below a quarter of the picture.
  // Reporting everything would also be a correct picture, so the pixel checks alone would not
  // notice it.
  EXPECT_LT((box.Right - box.Left) * (box.Bottom - box.Top), kPictureWidth * kPictureHeight / 4);
}

// The lengths are drawn by the next Redraw, which redraws and reports only
// the labels that change and leaves the picture as a drawing from nothing
// would; a moved vertex's arcs show their new lengths.
TEST(GrafModel, ShowLengthsRedrawsOnlyTheLabelsItChanges) {
  const TImageList glyphs = MakeNumberGlyphs();
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({{1, 2}, {2, 3}, {1, 3}})));
  EXPECT_FALSE(model.ShowLengths());
  // A copy, because the next Redraw changes the model's bitmap in place.
  TBitmap before = model.Redraw();
  // Compares the new picture with a full drawing under the given label kind, then checks that no
  // pixel outside LastChange moved since the previous call. Calls build on each other through
  // "before", so their order matters.
  const auto expect = [&](bool lengths, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(model.ShowLengths(), lengths);
    const TBitmap& now = model.Redraw();
    ASSERT_TRUE(now == DrawGraf(model.Graph(), model.Search(), glyphs, kPictureWidth,
                                kPictureHeight,
                                lengths ? ArcLabel::Length : ArcLabel::SlotNumber));
    const PictureBox box = model.LastChange();
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        if (x < box.Left || x >= box.Right || y < box.Top || y >= box.Bottom) {
          ASSERT_EQ(now.Pixel(x, y), before.Pixel(x, y)) << "outside LastChange at " << x << ","
                                                         << y;
        }
      }
    }
    before = now;
  };
  model.SetShowLengths(true);
  expect(true, "lengths on");
  const PictureBox labels = model.LastChange();
  EXPECT_FALSE(labels.Empty());
  EXPECT_LT((labels.Right - labels.Left) * (labels.Bottom - labels.Top),
            kPictureWidth * kPictureHeight / 2);

  // Setting the value it already has must not mark the labels for drawing, hence the empty change
  // below.
  model.SetShowLengths(true);
  expect(true, "set again");
  EXPECT_TRUE(model.LastChange().Empty());

  YesEditor editor;
  // Drags vertex 3 from (200, 200) to (330, 290). Arc 1-3 grows from 141 to about 298, and arc 2-3
  // changes as well, so both labels must be drawn anew.
  model.MouseDown(TMouseButton::mbLeft, 200, 200, PointerPlace::OverPicture, editor);
  model.MouseUp(TMouseButton::mbLeft, 330, 290, PointerPlace::OverPicture, editor);
  ASSERT_EQ(model.Graph().Top[3], (TPair{330, 290}));
  expect(true, "vertex 3 moved");

  model.SetShowLengths(false);
  expect(false, "lengths off");
}

TEST(GrafModel, MouseEditsAskThroughTheBoundary) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({{1, 2}})));
  YesEditor editor;
  model.MouseDown(TMouseButton::mbLeft, 100, 100, PointerPlace::OverPicture, editor);
  EXPECT_EQ(model.Graph().Selected, 1);
  // The release is at the point of the press, so this is a click on vertex 1 and not a drag. The
  // Yes deletes the vertex together with arc 1-2, which would otherwise point to an empty slot.
  model.MouseUp(TMouseButton::mbLeft, 100, 100, PointerPlace::OverPicture, editor);
  EXPECT_EQ(editor.Questions, std::vector<std::string>{kDeleteVertexQuestion});
  EXPECT_EQ(model.Graph().Top[1], TPair{});
  EXPECT_EQ(model.Graph().Arc[1], TPair{});
  EXPECT_EQ(editor.Refreshes, 3) << "the press, the red vertex before the question, the end";
}

// A refused start leaves the run as it was: the picture shows no marks that
// were gone, and a result on show still waits for its click.
TEST(GrafModel, RefusedStartLeavesThePictureAlone) {
  const std::string graph = test::GraphIni(test::Square({{1, 2}, {2, 3}}));
  GrafModel idle;
  idle.LoadText(graph);
  // Copies the picture of the graph without marks, taken from a second model that never runs, so
  // nothing left over from a run can get into it.
  const TBitmap plain = idle.Redraw();

  GrafModel model;
  model.LoadText(graph);
  YesEditor editor;
  ASSERT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
            SetupResult::Started);
  while (model.Running()) {
    model.Tick();
  }
  const TBitmap result = model.Redraw();
  // Makes sure the finished run shows marks at all; otherwise the comparisons with the result and
  // the plain picture below would prove nothing.
  EXPECT_FALSE(result == plain);

  // Not yet dismissed: the refusal keeps the result, and the next click
  // only takes it away.
  EXPECT_EQ(model.Start(Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "1", "9")),
            SetupResult::BadEnd);
  EXPECT_FALSE(model.Running());
  EXPECT_TRUE(model.Redraw() == result);
  // The point is free of vertices, so the same click would add vertex 5 if no result were on show.
  // Here it only returns the run state to idle.
  model.MouseDown(TMouseButton::mbLeft, 350, 300, PointerPlace::OverPicture, editor);
  model.MouseUp(TMouseButton::mbLeft, 350, 300, PointerPlace::OverPicture, editor);
  EXPECT_EQ(model.Search().RunState, TRunState::rsIdle);
  EXPECT_EQ(model.Graph().Top[5], TPair{}) << "the dismissing click adds nothing";
  EXPECT_TRUE(model.Redraw() == plain);

  // Dismissed: a refusal brings no old marks back.
  EXPECT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "7", "")),
            SetupResult::BadStart);
  // The graph has no vertex 7, so the start is refused. The plain picture shows that Start did not
  // bring back the marks of the finished run before it refused.
  EXPECT_TRUE(model.Redraw() == plain);
  model.MouseDown(TMouseButton::mbLeft, 350, 300, PointerPlace::OverPicture, editor);
  model.MouseUp(TMouseButton::mbLeft, 350, 300, PointerPlace::OverPicture, editor);
  EXPECT_EQ(model.Graph().Top[5], (TPair{350, 300})) << "the next click edits";
}

}  // namespace
}  // namespace grafwalk
