/*
 * Holds the replay functions to what the command-line program writes. ReplayPageBytes and
 * ReplayGifBytes make a page or a GIF in memory from graph tables and run inputs; Written saves
 * the same graph to a file, runs the program on it and reads back its output, and the two must
 * match byte for byte. Further tests cover refused runs, the file name derived for a replay, and
 * WriteReplay, which must leave the folder as it was when it fails. Awkward's graph and the first
 * entry of kRuns serve several of these tests.
 */
#include "cli/replay_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "cli/gif_file.h"
#include "cli/replay_file.h"
#include "graph/graph_file.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"

namespace grafwalk::cli {
namespace {

namespace fs = std::filesystem;

using test::ShellWord;

// From 1 to 3 along 1 2 4 3 or through 5, with a loop on 4, a vertex lying
// outside the picture and leftovers in empty slots, as a file can hold them.
GraphTables Awkward() {
  GraphStore store =
      test::MakeGraph({{100, 100}, {200, 100}, {400, 100}, {300, 100}, {250, 300}, {-30, 500}},
                      {{1, 2}, {2, 4}, {4, 3}, {1, 5}, {5, 3}, {4, 4}, {6, 1}});
  // In these slots the first number is 0 but the second is not, and the replay must come out the
  // same whether the graph is used directly or goes through a file.
  store.Top[9] = {0, 77};
  store.Arc[12] = {0, 3};
  return TablesOf(store);
}

// Spells out task, order, criterion and both ends each time, even an empty --to, so that no
// default of the program can stand in for a choice made in inputs.
std::string Flags(const RunInputs& inputs) {
  std::string flags = inputs.Task == RunTask::PathSearch ? "--path" : "--walk";
  flags += inputs.Order == RunOrder::DepthFirst ? " --depth" : " --breadth";
  flags += inputs.Criterion == PathCriterion::ByArcLength ? " --by-length" : " --by-count";
  return flags + " --from " + ShellWord(inputs.StartText) + " --to " + ShellWord(inputs.EndText);
}

class ReplayBytesTest : public ::testing::Test {
 protected:
  // What grafwalk-cli writes with option for a file holding graph; empty
  // when it writes nothing.
  std::string Written(const GraphTables& graph, const RunInputs& inputs, const std::string& option,
                      int* status = nullptr) {
    GraphStore store;
    PutTables(store, graph);
    const fs::path file = Dir / "graph.ini";
    test::WriteFile(file, test::GraphIni(store));
    const fs::path out = Dir / "replay";
    // Every call writes to the same name, so the old file has to go first; otherwise a refused run
    // would return the bytes of the one before.
    fs::remove(out);
    // option has to stay unquoted: "--lengths --html" must split into two words, with the output
    // path following the last one.
    const test::CliResult run =
        test::RunCommand(std::string(GRAFWALK_CLI) + " " + Flags(inputs) + " " + option + " " +
                         ShellWord(out.string()) + " " + ShellWord(file.string()));
    if (status != nullptr) {
      *status = run.Status;
    }
    return fs::exists(out) ? test::ReadFile(out) : std::string();
  }

  test::TempDir Dir;
};

struct RunCase {
  const char* Name;
  RunInputs Inputs;
};

// Other tests take entry 0 as their ordinary run, so it has to succeed, and its replay has to
// differ when arc lengths are shown.
const RunCase kRuns[] = {
    {"depth-first path by length",
     test::Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "3", PathCriterion::ByArcLength)},
    {"breadth-first path by count",
     test::Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "1", "3")},
    {"depth-first path with no way there",
     test::Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "2", "6")},
    {"breadth-first traversal from a start typed with blanks and in hexadecimal",
     test::Inputs(RunTask::Traversal, RunOrder::BreadthFirst, "  $4", "")},
    {"depth-first traversal from the vertex outside the picture",
     test::Inputs(RunTask::Traversal, RunOrder::DepthFirst, "6", "")},
};

TEST_F(ReplayBytesTest, PageAndGifAreWhatGrafwalkCliWritesForTheGraphInAFile) {
  const GraphTables graph = Awkward();
  for (const bool lengths : {false, true}) {
    const std::string shown = lengths ? "--lengths " : "";
    for (const RunCase& run : kRuns) {
      SCOPED_TRACE(shown + run.Name);
      const ReplayBytes page = ReplayPageBytes(graph, run.Inputs, lengths);
      ASSERT_TRUE(page.Made());
      EXPECT_EQ(page.Bytes, Written(graph, run.Inputs, shown + "--html"));
      const ReplayBytes gif = ReplayGifBytes(graph, run.Inputs, lengths);
      ASSERT_TRUE(gif.Made());
      EXPECT_EQ(gif.Bytes, Written(graph, run.Inputs, shown + "--gif"));
      EXPECT_EQ(gif.Bytes.substr(0, 6), "GIF89a");
    }
  }
  const RunInputs& inputs = kRuns[0].Inputs;
  // Matching the program would not show that the lengths argument does anything if both ignored
  // it, so the two settings are compared directly. The delay is checked the same way below.
  EXPECT_NE(ReplayPageBytes(graph, inputs, true).Bytes,
            ReplayPageBytes(graph, inputs, false).Bytes);
  EXPECT_NE(ReplayGifBytes(graph, inputs, true).Bytes, ReplayGifBytes(graph, inputs, false).Bytes);
  EXPECT_EQ(ReplayGifBytes(graph, inputs, false, 40).Bytes,
            Written(graph, inputs, "--delay 40 --gif"));
  EXPECT_NE(ReplayGifBytes(graph, inputs, false, 40).Bytes,
            ReplayGifBytes(graph, inputs, false).Bytes);
}

// The graph alone makes the replay: the same run on another graph is
// another replay.
TEST_F(ReplayBytesTest, AnotherGraphMakesAnotherReplay) {
  const RunInputs inputs = kRuns[0].Inputs;
  GraphStore moved;
  PutTables(moved, Awkward());
  // Only a position changes, not the arcs, and the page must still come out different.
  moved.Top[2] = {210, 140};
  EXPECT_NE(ReplayPageBytes(TablesOf(moved), inputs, false).Bytes,
            ReplayPageBytes(Awkward(), inputs, false).Bytes);
  EXPECT_EQ(ReplayPageBytes(TablesOf(moved), inputs, false).Bytes,
            Written(TablesOf(moved), inputs, "--html"));
}

TEST_F(ReplayBytesTest, RefusedRunMakesNothing) {
  // The graph has vertices 1 to 6, so 7 is no start, and x is no number. "$2" is hexadecimal 2, so
  // the last case shows that the ends are compared by value, not as typed.
  const struct {
    RunInputs Inputs;
    SetupResult Setup;
  } cases[] = {
      {test::Inputs(RunTask::Traversal, RunOrder::DepthFirst, "7", ""), SetupResult::BadStart},
      {test::Inputs(RunTask::PathSearch, RunOrder::DepthFirst, "1", "x"), SetupResult::BadEnd},
      {test::Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "2", "$2"),
       SetupResult::SamePoints},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Inputs.StartText + " " + c.Inputs.EndText);
    for (const ReplayBytes& replay : {ReplayPageBytes(Awkward(), c.Inputs, false),
                                      ReplayGifBytes(Awkward(), c.Inputs, false)}) {
      EXPECT_EQ(replay.Setup, c.Setup);
      EXPECT_FALSE(replay.Made());
      EXPECT_TRUE(replay.Bytes.empty());
    }
    // Starts at 0, so the 3 expected below has to come from the program's exit status.
    int status = 0;
    EXPECT_EQ(Written(Awkward(), c.Inputs, "--html", &status), "");
    EXPECT_EQ(status, 3);
  }
}

// The extension starts at the last dot of the file name itself: lesson.3.ini loses just .ini, a
// dot in a folder such as u.d does not count, and the dot opening .graph belongs to the name. With
// no file name at all, replay is used.
TEST(ReplayFileName, TakesTheGraphFilesNameWithTheReplaysExtension) {
  const struct {
    const char* Graph;
    const char* Extension;
    const char* Name;
  } cases[] = {
      {"/home/u/lesson3.ini", ".gif", "/home/u/lesson3.gif"},
      {"/home/u/lesson.3.ini", ".html", "/home/u/lesson.3.html"},
      {"/home/u/graph", ".gif", "/home/u/graph.gif"},
      {"/home/u.d/graph", ".gif", "/home/u.d/graph.gif"},
      {"/home/u/.graph", ".html", "/home/u/.graph.html"},
      {"graph.ini", ".gif", "graph.gif"},
      {"/home/u/", ".gif", "/home/u/replay.gif"},
      {"", ".html", "replay.html"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplayFileName(c.Graph, c.Extension), c.Name) << c.Graph;
  }
}

class WriteReplayTest : public ::testing::Test {
 protected:
  // Goes into subfolders and gives paths relative to the test folder, so a stray file inside
  // folder would appear as folder/name. Sorted because the iteration order is unspecified.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Dir.Path)) {
      names.push_back(entry.path().lexically_relative(Dir.Path).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay above Graph, whose initialiser uses it; members are initialised in the order they
  // are declared.
  test::TempDir Dir;
  const std::string Graph = (Dir / "graph.ini").string();
  const ReplayBytes Replay = ReplayPageBytes(Awkward(), kRuns[0].Inputs, false);
};

TEST_F(WriteReplayTest, WritesTheBytesInPlaceOfAFileThatIsThere) {
  test::WriteFile(Graph, "[Top.X]\n");
  const std::string path = (Dir / "run.html").string();
  test::WriteFile(path, "an older replay, longer than nothing");
  ::chmod(path.c_str(), 0640);
  EXPECT_EQ(WriteReplay(path, Replay, Graph), std::nullopt);
  EXPECT_EQ(test::ReadFile(path), Replay.Bytes);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // The mask drops the file type bits, leaving the permissions set by chmod above.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"graph.ini", "run.html"}));
}

TEST_F(WriteReplayTest, FailureLeavesNoFileAndSaysWhy) {
  test::WriteFile(Graph, "[Top.X]\nvalue1=5\n");
  fs::create_symlink("graph.ini", Dir / "link.html");
  fs::create_directory(Dir / "folder");
  ReplayBytes unmade = Replay;
  // The bytes are still those of a good replay, so the Failure text alone has to stop the write.
  unmade.Failure = "no memory for the colour table";
  ReplayBytes refused;
  refused.Setup = SetupResult::BadStart;
  const struct {
    const char* Name;
    std::string Path;
    const ReplayBytes& Made;
    std::string Reason;
  } cases[] = {
      {"a missing folder", (Dir / "missing" / "run.html").string(), Replay,
       "No such file or directory"},
      {"a file for a folder", (Dir / "graph.ini" / "run.html").string(), Replay, "Not a directory"},
      {"a folder", (Dir / "folder").string(), Replay, "Is a directory"},
      {"the graph file", Graph, Replay, "it is the graph file"},
      {"the graph file by another name", (Dir / "link.html").string(), Replay,
       "it is the graph file"},
      {"a replay not made", (Dir / "run.html").string(), unmade, "no memory for the colour table"},
      {"a refused run", (Dir / "run.html").string(), refused, "Перепроверьте начальную точку!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(WriteReplay(c.Path, c.Made, Graph), "Unable to write to " + c.Path + ": " + c.Reason);
    // Repeated after every case: the graph file must keep its contents, also when reached through
    // link.html, and no run.html or temporary file may appear.
    EXPECT_EQ(test::ReadFile(Graph), "[Top.X]\nvalue1=5\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "graph.ini", "link.html"}));
  }
}

}  // namespace
}  // namespace grafwalk::cli
