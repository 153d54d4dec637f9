/*
 * Runs the grafwalk-cli program through the shell and compares its exit status, printed text and
 * written files with exact expectations. The CliTest fixture writes small graph files into a
 * temporary folder and builds the command line; helpers then read PNG, GIF and HTML outputs back
 * as pixels or text. The tests rely on one scale of exit statuses: 0 for a finished run, 1 for a
 * file that cannot be read or written, 2 for a refused command line and 3 for a refused start or
 * end vertex. Many expected lengths and pixels follow from the corners in Square, so moving a
 * corner breaks tests far from it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "cli/cli_run.h"
#include "support/gif_reader.h"
#include "support/png_reader.h"
#include "support/reachable_folder.h"
#include "support/run_as.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"

namespace {

namespace fs = std::filesystem;

using grafwalk::test::Picture;
using grafwalk::test::ShellWord;
using grafwalk::test::Rows;

// A PNG that grafwalk-cli wrote, as a bitmap whose crops can be compared as
// rows of characters.
grafwalk::TBitmap LoadPng(const std::string& path) {
  grafwalk::test::ReadPng read = grafwalk::test::ReadPngFile(path);
  // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function that
  // returns a bitmap. After a failed read the caller still gets whatever Pixels holds, so more
  // failures may follow this one.
  EXPECT_TRUE(read.Ok) << read.Error;
  // The move has to be spelled out: a member of a local object is not moved from by itself on
  // return, as a whole local would be.
  return std::move(read.Pixels);
}

using Result = grafwalk::test::CliResult;

// GoogleTest builds a new fixture object for every test, so files are shared within one test and
// not between tests. Within a test the graph file names are fixed, and a second graph of the same
// name replaces the first.
class CliTest : public ::testing::Test {
 protected:
  // Writes a graph file of vertices (slots 1..) and arcs (slots 1..).
  std::string Graph(const std::string& name, const std::vector<std::pair<int, int>>& vertices,
                    const std::vector<std::pair<int, int>>& arcs) {
    const fs::path path = Dir / name;
    // Opening truncates an existing file. The stream is closed when the method returns, so the
    // text is on file before the caller can start the program.
    std::ofstream out(path);
    const auto section = [&](const char* title, const auto& pairs, bool first) {
      out << "[" << title << "]\n";
      // Keys count from 1 while the vector counts from 0. Vertices {100,100},{200,100} give
      // value1=100, value2=200 under Top.X and value1=100, value2=100 under Top.Y. An empty list
      // leaves just the section heading, which is how a graph without arcs is made.
      for (std::size_t i = 0; i < pairs.size(); ++i) {
        out << "value" << i + 1 << "=" << (first ? pairs[i].first : pairs[i].second) << "\n";
      }
    };
    section("Top.X", vertices, true);
    section("Top.Y", vertices, false);
    section("Arc.TopA", arcs, true);
    section("Arc.TopB", arcs, false);
    return path.string();
  }

  // Seven vertices on a circle joined by every arc but 5-6: a depth-first path
  // search from 1 to 7 on it is the longest run that 20 arcs allow.
  std::string Dense() {
    std::vector<std::pair<int, int>> vertices;
    for (int n = 1; n <= 7; ++n) {
      // Vertex 1 lies at angle 0, which gives (356, 168); vertex 2, a seventh of a turn on, gives
      // 303.29 and 277.45, cut to (303, 277) by the casts.
      const double angle = 2 * 3.14159265358979 * (n - 1) / 7;
      vertices.emplace_back(static_cast<int>(216 + 140 * std::cos(angle)),
                            static_cast<int>(168 + 140 * std::sin(angle)));
    }
    std::vector<std::pair<int, int>> arcs;
    for (int a = 1; a <= 7; ++a) {
      for (int b = a + 1; b <= 7; ++b) {
        // Seven vertices have 7 * 6 / 2 = 21 pairs; leaving out 5-6 gives the 20 arcs. The tick
        // count of 456 expected for this graph depends on exactly this set.
        if (!(a == 5 && b == 6)) {
          arcs.emplace_back(a, b);
        }
      }
    }
    return Graph("dense.ini", vertices, arcs);
  }

  // Sides are 100 long and the diagonal 1-3 is 141.42, printed as 141. Each call writes square.ini
  // again, so a test that needs several graphs at the same time must call Graph with different
  // names.
  std::string Square(const std::vector<std::pair<int, int>>& arcs) {
    return Graph("square.ini", {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, arcs);
  }

  // The arguments go to the shell as they stand, so a test can quote a value, as in --from ' 4',
  // or add a pipe. A path with special characters needs ShellWord. With withErrors the error
  // output is part of Out as well, which the tests of messages depend on.
  static Result Run(const std::string& arguments, bool withErrors = false) {
    return grafwalk::test::RunCommand(std::string(GRAFWALK_CLI) + " " + arguments, withErrors);
  }

  grafwalk::test::TempDir Dir;
};

TEST_F(CliTest, WorkedRuns) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, int>> Arcs;
    const char* Options;
    const char* Expected;
  };
  // In the triangle counted by vertices, 1-2-3 is found first with 3 vertices, then 1-3 replaces
  // it with 2. In the square tie, 1-2-3 and 1-4-3 are both 200 long with 3 vertices, and the one
  // found first stays. An end that cannot be reached is a finished run with an empty path and
  // status 0, not an error. The breadth-first path search still visits 3 after reaching its end 2,
  // but the tree printed is the path alone.
  const Case cases[] = {
      {"triangle traversal", {{1, 2}, {2, 3}, {1, 3}}, "--walk",
       "ticks: 3\norder: 1 2 3\ntree: 1-2 2-3\n"},
      {"triangle path by count", {{1, 2}, {2, 3}, {1, 3}}, "--by-count --to 3",
       "ticks: 4\norder: 1 2 3\ntree: 1-3\npath: 1 3\nlength: 141\ncount: 2\n"},
      {"square tie", {{1, 2}, {2, 3}, {1, 4}, {4, 3}}, "--to 3",
       "ticks: 5\norder: 1 2 3 4\ntree: 1-2 2-3\npath: 1 2 3\nlength: 200\ncount: 3\n"},
      {"chain", {{1, 2}, {2, 3}}, "--to 3",
       "ticks: 3\norder: 1 2 3\ntree: 1-2 2-3\npath: 1 2 3\nlength: 200\ncount: 3\n"},
      {"unreachable end", {{1, 2}, {2, 3}}, "--to 4",
       "ticks: 3\norder: 1 2 3\ntree: 1-2 2-3\npath:\nlength: 0\ncount: 0\n"},
      {"chain breadth-first", {{1, 2}, {2, 3}}, "--walk --breadth",
       "ticks: 4\norder: 1 2 3\ntree: 1-2 2-3\n"},
      {"breadth path goes on past the end", {{1, 2}, {2, 3}}, "--breadth --to=2",
       "ticks: 4\norder: 1 2 3\ntree: 1-2\npath: 1 2\nlength: 100\ncount: 2\n"},
      {"start without arcs", {}, "--walk --from ' 4'", "ticks: 1\norder: 4\ntree:\n"},
  };
  // Plain EXPECTs let the remaining cases run after a failure, and the case name tells which one
  // failed. Square overwrites the previous case's file, which is fine because that run has ended.
  for (const Case& c : cases) {
    const std::string file = Square(c.Arcs);
    const Result result = Run(std::string(c.Options) + " " + file);
    EXPECT_EQ(result.Status, 0) << c.Name;
    EXPECT_EQ(result.Out, c.Expected) << c.Name;
  }
}

// Vertex 9 can be reached from 7 and from 3 in the same tick. 2 comes before 5, so 7 is queued
// before 3 and claims 9, giving the tree arc 7-9.
TEST_F(CliTest, NineHangsUnderSeven) {
  std::vector<std::pair<int, int>> vertices;
  for (int n = 1; n <= 9; ++n) {
    vertices.emplace_back(30 * n, 40 + 10 * n);
  }
  const std::string file =
      Graph("tree.ini", vertices, {{1, 2}, {1, 5}, {2, 7}, {5, 3}, {7, 9}, {3, 9}});
  const Result result = Run("--walk --breadth --trace " + file);
  EXPECT_EQ(result.Status, 0);
  // The trace lists marked vertices by number (3 7), while the order line keeps the order of
  // visiting (7 3). The tree goes down one branch before the next: 1-2 2-7 7-9, then 1-5 5-3.
  EXPECT_EQ(result.Out,
            "tick 1: marked 1\n"
            "tick 2: marked 2 5; new 1-2 1-5\n"
            "tick 3: marked 3 7; new 2-7 5-3\n"
            "tick 4: marked 9; new 7-9\n"
            "tick 5: done\n"
            "ticks: 5\norder: 1 2 5 7 3 9\ntree: 1-2 2-7 7-9 1-5 5-3\n");
}

TEST_F(CliTest, TraceAndJson) {
  const std::string file = Square({{1, 2}, {2, 3}, {1, 3}});
  const Result result = Run("--trace --json --by-count --to 3 " + file);
  EXPECT_EQ(result.Status, 0);
  // With --json just the result turns into JSON; the trace lines stay text. Tick 3 reaches 3
  // through 2, so 1 2 3 is the best so far; tick 4 tries the new arc 1-3 and wins with 2 vertices
  // against 3. The tree then holds nothing but the arc of that path.
  EXPECT_EQ(result.Out,
            "tick 1: marked 1; new 1-2\n"
            "tick 2: marked 2; new 2-3\n"
            "tick 3: best 1 2 3 (length 200, count 3); new 1-3\n"
            "tick 4: best 1 3 (length 141, count 2); done\n"
            "{\"ticks\":4,\"order\":[1,2,3],\"tree\":[[1,3]],\"path\":[1,3],\"length\":141,"
            "\"count\":2}\n");
  // A traversal has no path, so the keys path, length and count are absent rather than empty.
  EXPECT_EQ(Run("--json --walk " + file).Out,
            "{\"ticks\":3,\"order\":[1,2,3],\"tree\":[[1,2],[2,3]]}\n");
}

// --steps: every tick as one line of JSON, then the result just as the same
// run prints it without --steps.
TEST_F(CliTest, StepsPrintEveryTickAsOneLineOfJson) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, int>> Arcs;
    const char* Options;
    std::vector<std::string> Lines;
  };
  // In the depth-first cases an arc is new one tick before its far vertex is marked, and the stack
  // already ends with that vertex: tick 1 has new 1-2 and stack 1, 2, but order 1. Breadth-first,
  // arc and vertex appear in the same tick, and the queue holds the latest wave. In the path
  // search the end vertex 3 enters the order in tick 3 without being listed as marked.
  const Case cases[] = {
      {"depth-first traversal along a chain", {{1, 2}, {2, 3}, {3, 4}}, "--walk",
       {R"({"tick":1,"marked":[1],"new":[[1,2]],"best":null,)"
        R"("frontier":{"kind":"stack","vertices":[1,2]},"order":[1],"finished":false})",
        R"({"tick":2,"marked":[2],"new":[[2,3]],"best":null,)"
        R"("frontier":{"kind":"stack","vertices":[1,2,3]},"order":[1,2],"finished":false})",
        R"({"tick":3,"marked":[3],"new":[[3,4]],"best":null,)"
        R"("frontier":{"kind":"stack","vertices":[1,2,3,4]},"order":[1,2,3],"finished":false})",
        R"({"tick":4,"marked":[4],"new":[],"best":null,)"
        R"("frontier":{"kind":"stack","vertices":[]},"order":[1,2,3,4],"finished":true})"}},
      {"path search that finds a better path", {{1, 2}, {2, 3}, {1, 3}}, "--by-count --to 3",
       {R"({"tick":1,"marked":[1],"new":[[1,2]],"best":null,)"
        R"("frontier":{"kind":"stack","vertices":[1,2]},"order":[1],"finished":false})",
        R"({"tick":2,"marked":[2],"new":[[2,3]],"best":null,)"
        R"("frontier":{"kind":"stack","vertices":[1,2,3]},"order":[1,2],"finished":false})",
        R"({"tick":3,"marked":[],"new":[[1,3]],"best":{"path":[1,2,3],"length":200,"count":3},)"
        R"("frontier":{"kind":"stack","vertices":[1,3]},"order":[1,2,3],"finished":false})",
        R"({"tick":4,"marked":[],"new":[],"best":{"path":[1,3],"length":141,"count":2},)"
        R"("frontier":{"kind":"stack","vertices":[]},"order":[1,2,3],"finished":true})"}},
      {"breadth-first traversal, with --json", {{1, 2}, {2, 3}, {1, 4}}, "--walk --breadth --json",
       {R"({"tick":1,"marked":[1],"new":[],"best":null,)"
        R"("frontier":{"kind":"queue","vertices":[1]},"order":[1],"finished":false})",
        R"({"tick":2,"marked":[2,4],"new":[[1,2],[1,4]],"best":null,)"
        R"("frontier":{"kind":"queue","vertices":[2,4]},"order":[1,2,4],"finished":false})",
        R"({"tick":3,"marked":[3],"new":[[2,3]],"best":null,)"
        R"("frontier":{"kind":"queue","vertices":[3]},"order":[1,2,4,3],"finished":false})",
        R"({"tick":4,"marked":[],"new":[],"best":null,)"
        R"("frontier":{"kind":"queue","vertices":[]},"order":[1,2,4,3],"finished":true})"}},
      {"start without arcs", {}, "--walk --from 4",
       {R"({"tick":1,"marked":[4],"new":[],"best":null,)"
        R"("frontier":{"kind":"stack","vertices":[]},"order":[4],"finished":true})"}},
  };
  for (const Case& c : cases) {
    const std::string file = Square(c.Arcs);
    // The run without --steps supplies the tail of the expected output, so the result format is
    // not repeated here. It is an ASSERT below because a failed run would leave nothing sound to
    // compare with.
    const Result plain = Run(std::string(c.Options) + " " + file);
    ASSERT_EQ(plain.Status, 0) << c.Name;
    std::string expected;
    for (const std::string& line : c.Lines) {
      expected += line + "\n";
    }
    // Held as a std::string because the sum that begins with the options would otherwise add two
    // character pointers, which does not compile. Both arguments orders are run, as --steps has to
    // work before and after the other options.
    const std::string options = c.Options;
    for (const std::string& arguments :
         {"--steps " + options + " " + file, options + " --steps " + file}) {
      const Result result = Run(arguments);
      EXPECT_EQ(result.Status, 0) << c.Name;
      EXPECT_EQ(result.Out, expected + plain.Out) << arguments;
    }
  }
  // The files a run writes are the same with --steps or without.
  const std::string file = Square({{1, 2}, {2, 3}, {1, 3}});
  const std::string with = (Dir / "with.html").string();
  const std::string without = (Dir / "without.html").string();
  ASSERT_EQ(Run("--steps --to 3 --html " + with + " " + file).Status, 0);
  ASSERT_EQ(Run("--to 3 --html " + without + " " + file).Status, 0);
  // The two pages have different file names, so equal contents also mean that neither the name of
  // the page nor the --steps option ends up in it.
  EXPECT_EQ(grafwalk::test::ReadFile(with), grafwalk::test::ReadFile(without));
}

TEST_F(CliTest, RefusedStartsAndBadOptions) {
  const std::string file = Square({{1, 2}});
  struct Case {
    std::string Arguments;
    int Status;
    std::string Start;  // what the output begins with
  };
  // A bare graph file asks for a path search without an end, hence status 3. With --from 0 and no
  // end the start is the one reported, so it is checked first. A traversal ignores --to, so junk
  // there does no harm. The --steps cases with status 3 also show that no tick is printed ahead of
  // the refusal. Clashing options are refused in either order.
  const Case cases[] = {
      {file, 3, "Перепроверьте конечную точку!\n"},
      {"--from 0 " + file, 3, "Перепроверьте начальную точку!\n"},
      {"--from 2 --to 2 " + file, 3, "Точки не должны совпадать!\n"},
      {"--from '5 ' --to 2 " + file, 3, "Перепроверьте начальную точку!\n"},
      {"--walk --to junk " + file, 0, "ticks: 2\n"},
      {"--sideways " + file, 2, "grafwalk-cli: unknown option '--sideways'"},
      {"", 2, "grafwalk-cli: no graph file given"},
      {file + " " + file, 2, "grafwalk-cli: more than one graph file given"},
      {"--from", 2, "grafwalk-cli: option '--from' needs a value"},
      {"--picture-only " + file, 2, "grafwalk-cli: --picture-only needs --png FILE"},
      {"--picture-only --png x.png --gif x.gif " + file, 2,
       "grafwalk-cli: --picture-only runs nothing to put into --gif or --html"},
      {"--delay 1.5 --gif x.gif " + file, 2,
       "grafwalk-cli: --delay needs a whole number of milliseconds"},
      {"--delay=-20 " + file, 2, "grafwalk-cli: --delay needs a whole number of milliseconds"},
      {"--delay= " + file, 2, "grafwalk-cli: --delay needs a whole number of milliseconds"},
      {"--steps --trace " + file, 2,
       "grafwalk-cli: --steps and --trace both print every tick: give one of them"},
      {"--trace --json --steps " + file, 2,
       "grafwalk-cli: --steps and --trace both print every tick: give one of them"},
      {"--steps --picture-only --png x.png " + file, 2,
       "grafwalk-cli: --picture-only runs nothing to print with --steps"},
      {"--steps " + file, 3, "Перепроверьте конечную точку!\n"},
      {"--steps --json --from 9 --to 2 " + file, 3, "Перепроверьте начальную точку!\n"},
      {"--help", 0, "Usage: grafwalk-cli"},
      {"--version", 0, "grafwalk-cli 1."},
  };
  for (const Case& c : cases) {
    const Result result = Run(c.Arguments, true);
    EXPECT_EQ(result.Status, c.Status) << c.Arguments;
    // Searching backwards from position 0 can match nowhere else, so the result is 0 when Out
    // begins with Start and npos otherwise. The prefix is enough here because usage text or a
    // result may follow.
    EXPECT_EQ(result.Out.rfind(c.Start, 0), 0u) << c.Arguments << "\n" << result.Out;
  }
}

// A graph file that cannot be read is an error, whatever was asked, and not
// an empty graph to run on.
TEST_F(CliTest, UnreadableGraphFileIsAnError) {
  const std::string large = (Dir / "large.ini").string();
  // One byte more than 1 MiB: 1,048,576 + 1. The file is nothing but line ends, so its size is the
  // one thing to object to.
  grafwalk::test::WriteFile(large, std::string((1 << 20) + 1, '\n'));
  struct Case {
    std::string File;
    std::string Reason;
  };
  std::vector<Case> cases = {
      {(Dir / "missing.ini").string(), "No such file or directory"},
      {Dir.Path.string(), "not a regular file"},
      {large, "larger than 1 MiB"},
  };
  const std::string png = (Dir / "graph.png").string();
  for (const Case& c : cases) {
    // The three forms are a path search, a traversal and a picture without a run. With no options
    // a readable graph would end with status 3 for want of an end vertex, so status 1 shows that
    // the read error comes first.
    for (const std::string& options :
         {std::string(), std::string("--walk --json "), "--picture-only --png " + png + " "}) {
      const Result result = Run(options + c.File, true);
      EXPECT_EQ(result.Status, 1) << options << c.File;
      EXPECT_EQ(result.Out, "grafwalk-cli: cannot read " + c.File + ": " + c.Reason + "\n")
          << options;
    }
  }
  // The --picture-only runs named this file; it must not appear when the graph could not be read.
  EXPECT_FALSE(fs::exists(png));
}

// The case: a graph file whose own permission bits keep the user from
// reading it. Root reads it all the same, so as root the program runs as
// nobody. Nothing else may stand in that user's way: the program runs from a
// copy in a folder the user can enter, beside the file, since the build may
// lie under /root or in a 0700 folder; and the same copy reads a readable
// file beside it.
TEST_F(CliTest, GraphFileThatTheUserMayNotReadIsAnError) {
  const grafwalk::test::ReachableFolder reach;
  if (!reach.Reachable()) {
    GTEST_SKIP() << "nobody cannot enter " << reach.Path << ", a folder made for it";
  }
  // Environment() goes in front of the command and the copy's path is quoted, so the string can be
  // followed directly by arguments.
  const std::string program = reach.Environment() + ShellWord(reach.Copy(GRAFWALK_CLI).string());
  const std::string readable = (reach.Path / "readable.ini").string();
  const std::string locked = (reach.Path / "locked.ini").string();
  fs::copy_file(Square({{1, 2}}), readable);
  // Both files have the same content, so permission bits are all that can make the two runs
  // differ. The copies have to be made before the bits are taken away, since copying needs a
  // readable source.
  fs::copy_file(readable, locked);
  // Read permission for others matters because the unprivileged user need not own the file.
  fs::permissions(readable, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(locked, fs::perms::none);
  // Both outcomes are packed into the one string that comes back from RunAs: status, blank,
  // output, twice. The readable file is the control; if it failed too, the second error would say
  // nothing about the locked one.
  const std::string said = grafwalk::test::RunAs(grafwalk::test::User::Unprivileged, [&] {
    const Result read = grafwalk::test::RunCommand(program + " --walk " + readable, true);
    const Result refused = grafwalk::test::RunCommand(program + " --walk " + locked, true);
    return std::to_string(read.Status) + " " + read.Out + std::to_string(refused.Status) + " " +
           refused.Out;
  });
  EXPECT_EQ(said, "0 ticks: 2\norder: 1 2\ntree: 1-2\n1 grafwalk-cli: cannot read " + locked +
                      ": Permission denied\n");
}

TEST_F(CliTest, GraphFileIsNeverWritten) {
  const std::string file = Square({{1, 2}});
  // Both values are taken before the run. The time would show a rewrite with identical bytes,
  // which the size alone would miss.
  const auto before = fs::last_write_time(file);
  const auto size = fs::file_size(file);
  Run("--walk " + file);
  EXPECT_EQ(fs::last_write_time(file), before);
  EXPECT_EQ(fs::file_size(file), size);
}

TEST_F(CliTest, PngOfTheTrianglePathSearch) {
  const std::string file = Square({{1, 2}, {2, 3}, {1, 3}});
  const std::string png = (Dir / "tri.png").string();
  ASSERT_EQ(Run("--png " + png + " --by-count --to 3 " + file).Status, 0);
  const grafwalk::TBitmap image = LoadPng(png);
  // The middle pixel of a 433 by 337 picture is (216, 168), the centre that Dense uses for its
  // circle.
  ASSERT_EQ(image.Width(), 433);
  ASSERT_EQ(image.Height(), 337);
  EXPECT_EQ(image.Pixel(100, 100), 0xFF00FFu) << "vertex 1 fuchsia";
  EXPECT_EQ(image.Pixel(200, 200), 0xFF00FFu) << "vertex 3 fuchsia";
  EXPECT_EQ(image.Pixel(200, 100), 0x0000FFu) << "vertex 2 plain blue";
  // A crop leaves out its right and bottom edge: 126 to 135 is 9 columns and 9 rows. The arc runs
  // where x equals y, so the third row has its centre in the third column, with two blue pixels on
  // either side; in the first row the left part is cut off.
  EXPECT_EQ(Picture(image, 126, 126, 135, 135), Rows({
                                                    "bbb......",
                                                    "bbbb.....",
                                                    "bbbbb....",
                                                    ".bbbbb...",
                                                    "..bbbbb..",
                                                    "...bbbbb.",
                                                    "....bbbbb",
                                                    ".....bbbb",
                                                    "......bbb",
                                                }))
      << "arc 1-3 blue and 3 pixels wide";
  // The rows are y 98 to 102, so the thin line at y = 100 is the third. Arc 1-2 was a tree arc
  // earlier in this run and must be drawn plain again once 1-3 has won.
  EXPECT_EQ(Picture(image, 126, 98, 135, 103), Rows({
                                                   ".........",
                                                   ".........",
                                                   "#########",
                                                   ".........",
                                                   ".........",
                                               }))
      << "arc 1-2 plain";
  // The columns are x 197 to 203, which puts the line at x = 200 in the fourth.
  EXPECT_EQ(Picture(image, 197, 126, 204, 131), Rows({
                                                    "...#...",
                                                    "...#...",
                                                    "...#...",
                                                    "...#...",
                                                    "...#...",
                                                }))
      << "arc 2-3 plain";
}

TEST_F(CliTest, FramesAndPictureOnly) {
  const std::string file = Square({{1, 2}, {2, 3}});
  const fs::path frames = Dir / "frames";
  // The frames folder does not exist yet; the run makes it. The traversal takes three ticks, so
  // 0003.png must be there and 0004.png must not.
  ASSERT_EQ(Run("--walk --frames " + frames.string() + " " + file).Status, 0);
  EXPECT_TRUE(fs::exists(frames / "0001.png"));
  EXPECT_TRUE(fs::exists(frames / "0003.png"));
  EXPECT_FALSE(fs::exists(frames / "0004.png"));
  const grafwalk::TBitmap first = LoadPng((frames / "0001.png").string());
  EXPECT_EQ(first.Pixel(100, 100), 0xFF00FFu);
  // One pixel below the line at y = 100, so it is blue only if the arc is drawn thick; a plain arc
  // would leave it as background.
  EXPECT_EQ(first.Pixel(130, 101), 0x0000FFu) << "the new tree arc";
  EXPECT_EQ(first.Pixel(200, 100), 0x0000FFu) << "vertex 2 not yet visited";
  const grafwalk::TBitmap last = LoadPng((frames / "0003.png").string());
  EXPECT_EQ(last.Pixel(200, 100), 0x00FF00u);

  const std::string plain = (Dir / "plain.png").string();
  // There is no vertex 99, but with --picture-only nothing runs and the start is not checked.
  // Vertex 1 is therefore plain blue and the arc thin and black.
  ASSERT_EQ(Run("--picture-only --png " + plain + " --from 99 " + file).Status, 0);
  const grafwalk::TBitmap picture = LoadPng(plain);
  EXPECT_EQ(picture.Pixel(100, 100), 0x0000FFu);
  EXPECT_EQ(picture.Pixel(130, 100), 0x000000u);

  // The parent folder is missing and --png does not create it, unlike --frames with its own
  // folder.
  EXPECT_EQ(Run("--walk --png " + (Dir / "no" / "such" / "x.png").string() + " " + file).Status,
            1);
}

// "0007.png", as --frames names the picture after tick 7.
std::string FramePng(int tick) {
  std::string name = std::to_string(tick);
  // Tick 7 gets 4 - 1 = 3 zeros. Capping the length at 4 keeps the unsigned subtraction from
  // wrapping: tick 12345 gets 4 - 4 = 0 zeros and keeps its five digits.
  return std::string(4 - std::min<std::size_t>(name.size(), 4), '0') + name + ".png";
}

// Every frame of the GIF against the picture before the run and the
// pictures of --frames, pixel for pixel.
void ExpectGifMatchesFrames(const grafwalk::test::ReadGif& gif, const fs::path& before,
                            const fs::path& frames) {
  // A failed ASSERT leaves this function but not the test that called it.
  ASSERT_TRUE(gif.Ok) << gif.Error;
  std::size_t pngs = 0;
  // Frames are counted up to the first missing number, so the folder must hold no frames of an
  // earlier run.
  while (fs::exists(frames / FramePng(static_cast<int>(pngs) + 1))) {
    ++pngs;
  }
  ASSERT_EQ(gif.Frames.size(), pngs + 1);
  for (std::size_t k = 0; k <= pngs; ++k) {
    // Frame 0 of the GIF is the picture before the run, and frame k the one after tick k. Four PNG
    // frames therefore go with five GIF frames.
    const fs::path path = k == 0 ? before : frames / FramePng(static_cast<int>(k));
    const grafwalk::TBitmap png = LoadPng(path.string());
    const grafwalk::TBitmap& frame = gif.Frames[k];
    ASSERT_EQ(frame.Width(), png.Width()) << k;
    ASSERT_EQ(frame.Height(), png.Height()) << k;
    for (int y = 0; y < png.Height(); ++y) {
      for (int x = 0; x < png.Width(); ++x) {
        // An ASSERT, so that a wrong frame gives one message with its position instead of one for
        // each differing pixel.
        ASSERT_EQ(frame.Pixel(x, y), png.Pixel(x, y)) << "frame " << k << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(CliTest, GifFramesArePicturesBeforeTheRunAndAfterEveryTick) {
  struct Case {
    const char* Name;
    std::string File;
    std::string Options;
    std::size_t Ticks;
  };
  // The corners of Square again, but under separate file names: the table is built before the
  // first run, so all the graph files have to exist side by side.
  const std::vector<std::pair<int, int>> corners = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
  const Case cases[] = {
      {"triangle path search", Graph("triangle.ini", corners, {{1, 2}, {2, 3}, {1, 3}}),
       "--by-count --to 3", 4},
      {"chain breadth-first", Graph("chain.ini", corners, {{1, 2}, {2, 3}}), "--walk --breadth",
       4},
      {"start without arcs", Graph("bare.ini", corners, {}), "--walk --from 2", 1},
      {"densest run", Dense(), "--to 7", 456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path dir = Dir / "run";
    // Without this, the case with 1 tick would find 0002.png to 0004.png from the case before it,
    // and ExpectGifMatchesFrames would count 4 frames.
    fs::remove_all(dir);
    const std::string gif = (dir / "run.gif").string();
    ASSERT_EQ(Run(c.Options + " --frames " + dir.string() + " --gif " + gif + " " + c.File).Status,
              0);
    // This has to come after the first run, whose --frames creates the folder that before.png goes
    // into. The same options are passed so that both pictures belong to the same request.
    ASSERT_EQ(Run(c.Options + " --picture-only --png " + (dir / "before.png").string() + " " +
                  c.File)
                  .Status,
              0);
    const grafwalk::test::ReadGif read = grafwalk::test::ReadGifFile(gif);
    ExpectGifMatchesFrames(read, dir / "before.png", dir);
    EXPECT_EQ(read.Frames.size(), c.Ticks + 1);
    EXPECT_TRUE(read.LoopsForever);
    // Delays are in hundredths of a second. Each frame but the last stays 30, the last 300: with 4
    // ticks that is 30, 30, 30, 30, 300.
    std::vector<int> delays(c.Ticks, 30);
    delays.push_back(300);
    EXPECT_EQ(read.Delays, delays);
  }
}

// Arc 1-2 of the square, 100 pixels long: its label box at (148, 98) as
// --lengths draws it.
const std::string kLengthOf12 = Rows({
    "..................",
    "...o...oooo..oooo.",
    "..oo...o..o..o..o.",
    "...o...o..o..o..o.",
    "...o...o..o..o..o.",
    "...o...o..o..o..o.",
    ".oooo..oooo..oooo.",
    "..................",
});

std::string LabelOf12(const grafwalk::TBitmap& picture) {
  // The box is 18 by 8 pixels, the size of kLengthOf12. The arc itself passes through the third
  // row, at y = 100, so a match also shows that the label covers the line.
  return Picture(picture, 148, 98, 166, 106);
}

// The text of a replay page without its pictures.
std::string WithoutPictures(const std::string& html) {
  const std::size_t from = html.find("\"pictures\":");
  // The search starts at the pictures so that an earlier "result" cannot be taken for the end of
  // them. If a marker is missing, the EXPECT reports it and the last substr then throws
  // std::out_of_range, which also fails the test.
  const std::size_t to = html.find("\"result\":", from);
  EXPECT_NE(from, std::string::npos);
  EXPECT_NE(to, std::string::npos);
  return html.substr(0, from) + html.substr(to);
}

// --lengths draws the arcs' lengths on every picture written, and changes
// nothing else; without it the pictures keep the numbers.
TEST_F(CliTest, LengthsLabelEveryPictureWritten) {
  const std::string file = Square({{1, 2}, {2, 3}, {1, 3}});
  const std::string run = "--by-count --to 3 ";
  // All four kinds of output go under one name, so the two runs cannot overwrite each other.
  // after.png lies in the folder that --frames creates in the same run.
  const auto outputs = [&](const std::string& name) {
    const fs::path dir = Dir / name;
    return " --png " + (dir / "after.png").string() + " --frames " + dir.string() + " --gif " +
           (dir / "run.gif").string() + " --html " + (Dir / (name + ".html")).string() + " ";
  };
  const Result lengths = Run("--lengths " + run + outputs("lengths") + file);
  ASSERT_EQ(lengths.Status, 0);
  const Result numbers = Run(run + outputs("numbers") + file);
  ASSERT_EQ(numbers.Status, 0);
  // The option concerns pictures; the printed length and count stay the same.
  EXPECT_EQ(lengths.Out, numbers.Out);
  // Written after the run because the folder has to exist by then. It serves as frame 0 in the GIF
  // comparison below.
  ASSERT_EQ(Run("--lengths --picture-only --png " + (Dir / "lengths" / "before.png").string() +
                " " + file)
                .Status,
            0);

  // After the run arc 1-2 is no tree arc: a thin black line under the label.
  EXPECT_EQ(Picture(LoadPng((Dir / "lengths" / "after.png").string()), 146, 97, 168, 106),
            Rows({
                "......................",
                "......................",
                ".....o...oooo..oooo...",
                "##..oo...o..o..o..o.##",
                ".....o...o..o..o..o...",
                ".....o...o..o..o..o...",
                ".....o...o..o..o..o...",
                "...oooo..oooo..oooo...",
                "......................",
            }));
  EXPECT_EQ(LabelOf12(LoadPng((Dir / "lengths" / "before.png").string())), kLengthOf12);
  // This path search takes 4 ticks. The second check, on the pictures without --lengths, makes
  // sure that the pattern really comes from the option and is not there anyway.
  for (int tick = 1; tick <= 4; ++tick) {
    EXPECT_EQ(LabelOf12(LoadPng((Dir / "lengths" / FramePng(tick)).string())), kLengthOf12)
        << "tick " << tick;
    EXPECT_NE(LabelOf12(LoadPng((Dir / "numbers" / FramePng(tick)).string())), kLengthOf12)
        << "tick " << tick;
  }
  ExpectGifMatchesFrames(grafwalk::test::ReadGifFile((Dir / "lengths" / "run.gif").string()),
                         Dir / "lengths" / "before.png", Dir / "lengths");

  const std::string page = grafwalk::test::ReadFile(Dir / "lengths.html");
  const std::string plain = grafwalk::test::ReadFile(Dir / "numbers.html");
  // The pages must differ as a whole and agree once the pictures are cut out, so the difference
  // lies in the pictures alone.
  EXPECT_NE(page, plain);
  EXPECT_EQ(WithoutPictures(page), WithoutPictures(plain));
}

TEST_F(CliTest, DensestGifStaysSmall) {
  const std::string gif = (Dir / "dense.gif").string();
  ASSERT_EQ(Run("--to 7 --gif " + gif + " " + Dense()).Status, 0);
  // The run has 456 ticks and so 457 frames of 433 by 337, about 67 million pixels in 307,200
  // bytes. That cannot be met by storing whole frames one by one without strong compression.
  EXPECT_LT(fs::file_size(gif), 300u * 1024u);
}

TEST_F(CliTest, GifDelayAndFailures) {
  const std::string file = Square({{1, 2}, {2, 3}});
  const std::string gif = (Dir / "run.gif").string();
  ASSERT_EQ(Run("--walk --delay 94 --gif " + gif + " " + file).Status, 0);
  // 94 ms gives 9 hundredths. Below, 5 ms is less than one hundredth and comes out as 2. The last
  // frame keeps its 300 whatever the delay is. Both spellings, with a blank and with an equals
  // sign, are used.
  EXPECT_EQ(grafwalk::test::ReadGifFile(gif).Delays, (std::vector<int>{9, 9, 9, 300}));
  ASSERT_EQ(Run("--walk --delay=5 --gif " + gif + " " + file).Status, 0);
  EXPECT_EQ(grafwalk::test::ReadGifFile(gif).Delays, (std::vector<int>{2, 2, 2, 300}));

  // A refused run writes nothing; a file that cannot be written is an error.
  const fs::path refused = Dir / "refused.gif";
  // The square has no vertex 9, so the end is refused. Every kind of output is asked for, and not
  // even the folder for --frames may appear.
  EXPECT_EQ(Run("--to 9 --gif " + refused.string() + " --html " + (Dir / "r.html").string() +
                " --png " + (Dir / "r.png").string() + " --frames " + (Dir / "r").string() +
                " " + file)
                .Status,
            3);
  EXPECT_FALSE(fs::exists(refused));
  EXPECT_FALSE(fs::exists(Dir / "r.html"));
  EXPECT_FALSE(fs::exists(Dir / "r.png"));
  EXPECT_FALSE(fs::exists(Dir / "r"));
  const Result failed = Run("--walk --gif " + (Dir / "no" / "x.gif").string() + " " + file, true);
  EXPECT_EQ(failed.Status, 1);
  EXPECT_EQ(failed.Out.rfind("grafwalk-cli: cannot write ", 0), 0u) << failed.Out;
  EXPECT_EQ(Run("--walk --html " + (Dir / "no" / "x.html").string() + " " + file).Status, 1);
}

TEST_F(CliTest, HtmlPageHoldsTheRun) {
  const std::string file = Square({{1, 2}, {2, 3}, {1, 3}});
  const fs::path page = Dir / "run.html";
  ASSERT_EQ(Run("--by-count --to 3 --html " + page.string() + " " + file).Status, 0);
  const std::string html = grafwalk::test::ReadFile(page);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("\"run\":{\"task\":\"path\",\"order\":\"depth\",\"start\":1,"
                      "\"criterion\":\"count\",\"end\":3}"),
            std::string::npos);
  // Unlike the lines of --steps, the page leaves out what is empty: tick 3 has no marked, tick 4
  // neither marked nor new, and done stands in the last tick alone. Changing this form means
  // changing whatever reads the page.
  EXPECT_NE(html.find("\"ticks\":[{\"marked\":[1],\"new\":[[1,2]]},{\"marked\":[2],"
                      "\"new\":[[2,3]]},{\"new\":[[1,3]],\"best\":{\"path\":[1,2,3],"
                      "\"length\":200,\"count\":3}},{\"best\":{\"path\":[1,3],"
                      "\"length\":141,\"count\":2},\"done\":true}]"),
            std::string::npos);
  EXPECT_NE(html.find("\"result\":{\"order\":[1,2,3],\"path\":[1,3],\"length\":141,"
                      "\"count\":2}"),
            std::string::npos);
  // Writes over the first page, whose text has already been read into html. The limit below is a
  // million bytes for 456 ticks.
  const Result densest = Run("--to 7 --html " + page.string() + " " + Dense());
  ASSERT_EQ(densest.Status, 0);
  EXPECT_LT(fs::file_size(page), 1000u * 1000u);
}

std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before a comparison. Folders
  // and hidden files are included, so a temporary file left behind shows up.
  std::sort(names.begin(), names.end());
  return names;
}

// Every output reports a write that failed, and leaves the file it would
// have replaced as it was, with nothing beside it. A limit on the size of a
// file makes a write fail part way, as a full disk does.
TEST_F(CliTest, FailedWritesAreReportedAndLeaveTheOldFile) {
  const std::string file = Square({{1, 2}, {2, 3}});
  const fs::path out = Dir / "out";
  fs::create_directory(out);
  struct Case {
    std::string Option;
    std::string Path;
    // In bytes, the unit in which FramesBeforeAFailureStay passes a file size.
    rlim_t FileLimit;
    std::string Reason;
  };
  const std::string old = (out / "old").string();
  // /dev/full accepts being opened and fails on writing, while the limit of 1000 bytes stops a
  // regular file part way. Passing the limit also raises SIGXFSZ, which by default ends a process,
  // so status 1 with a message means that the signal did not kill the program. The last three
  // cases fail on the path: a missing folder, a folder in place of a file and a file in place of a
  // folder.
  const Case cases[] = {
      {"--png", "/dev/full", 0, "No space left on device"},
      {"--gif", "/dev/full", 0, "No space left on device"},
      {"--html", "/dev/full", 0, "No space left on device"},
      {"--png", old, 1000, "File too large"},
      {"--gif", old, 1000, "File too large"},
      {"--html", old, 1000, "File too large"},
      {"--png", (out / "missing" / "x.png").string(), 0, "No such file or directory"},
      {"--html", out.string(), 0, "Is a directory"},
      {"--gif", old + "/x.gif", 0, "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Option + " " + c.Path);
    // Restored for every case, so that damage done by one cannot be blamed on the next.
    grafwalk::test::WriteFile(old, "the old file");
    const Result result = grafwalk::test::RunCommand(
        std::string(GRAFWALK_CLI) + " --walk " + c.Option + " " + ShellWord(c.Path) + " " + file,
        true, c.FileLimit);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "grafwalk-cli: cannot write " + c.Path + ": " + c.Reason + "\n");
    EXPECT_EQ(grafwalk::test::ReadFile(old), "the old file");
    // With old as the sole entry, no partial or temporary file is left and the folder missing was
    // not created.
    EXPECT_EQ(FileNames(out), std::vector<std::string>{"old"});
  }

  // Here --frames is given the name of an existing regular file, where no folder can be made.
  const Result frames = Run("--walk --frames " + old + " " + file, true);
  EXPECT_EQ(frames.Status, 1);
  EXPECT_EQ(frames.Out.rfind("grafwalk-cli: cannot write " + old + ": ", 0), 0u) << frames.Out;

  // Standard output too.
  const Result printed = grafwalk::test::RunCommand(
      "(" + std::string(GRAFWALK_CLI) + " --walk --json " + file + " 2>&1 >/dev/full)", true);
  // The order of the redirections above matters: the error output is first joined to the captured
  // output, and then the standard output goes to /dev/full. The other way round, the message would
  // be lost there too.
  EXPECT_EQ(printed.Status, 1);
  EXPECT_EQ(printed.Out,
            "grafwalk-cli: cannot write the standard output: No space left on device\n");
}

// The frames written before a failure stay, whole; the failing one is not
// left half written.
TEST_F(CliTest, FramesBeforeAFailureStay) {
  const std::string file = (fs::path(GRAFWALK_SOURCE_DIR) / "docs" / "sample.ini").string();
  const fs::path all = Dir / "all";
  // A run without a limit gives the reference frames and their sizes.
  ASSERT_EQ(Run("--walk --from 3 --frames " + all.string() + " " + file).Status, 0);
  // The limit lets through every frame before the first one larger than all
  // of them.
  std::uintmax_t largest = 0;
  // Stays 0 if no frame is larger than those before it, which the ASSERT after the loop turns into
  // a failure.
  int failing = 0;
  for (int tick = 1; fs::exists(all / FramePng(tick)); ++tick) {
    const std::uintmax_t size = fs::file_size(all / FramePng(tick));
    // With sizes 900, 880 and 950 the largest is 900 at tick 3, so failing is 3 and a limit of 900
    // lets frames 1 and 2 through. Tick 1 is left out because largest is still 0 then and there
    // would be no earlier frame to keep.
    if (tick > 1 && size > largest) {
      failing = tick;
      break;
    }
    largest = std::max(largest, size);
  }
  ASSERT_GT(failing, 1) << "no frame larger than the ones before it";
  const fs::path some = Dir / "some";
  const Result result = grafwalk::test::RunCommand(
      std::string(GRAFWALK_CLI) + " --walk --from 3 --frames " + some.string() + " " + file, true,
      largest);
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Out, "grafwalk-cli: cannot write " + (some / FramePng(failing)).string() +
                            ": File too large\n");
  std::vector<std::string> written;
  for (int tick = 1; tick < failing; ++tick) {
    written.push_back(FramePng(tick));
    EXPECT_EQ(grafwalk::test::ReadFile(some / FramePng(tick)),
              grafwalk::test::ReadFile(all / FramePng(tick)));
  }
  // The names are padded with zeros, so the order of ticks is also the sorted order of FileNames.
  // A partial file for the failing tick would make the lists differ.
  EXPECT_EQ(FileNames(some), written);
}

// An output that is not a regular file is written as it is: to standard
// output, the picture comes before the result.
TEST_F(CliTest, OutputsThatAreNotFilesAreWrittenDirectly) {
  const std::string file = Square({{1, 2}});
  const Result png = Run("--walk --png /dev/stdout " + file);
  EXPECT_EQ(png.Status, 0);
  EXPECT_EQ(png.Out.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
  const std::string result = "ticks: 2\norder: 1 2\ntree: 1-2\n";
  // Guards the subtraction below, which is unsigned and would wrap if the output were shorter than
  // the result.
  ASSERT_GT(png.Out.size(), result.size());
  EXPECT_EQ(png.Out.substr(png.Out.size() - result.size()), result);
  // The status of a pipeline is that of head, so it says nothing about the program and is not
  // checked.
  const Result gif = Run("--walk --gif /dev/stdout " + file + " | head -c 6");
  EXPECT_EQ(gif.Out, "GIF89a");
  EXPECT_EQ(Run("--walk --html /dev/null " + file).Status, 0);
  // If the page were written beside the target and then renamed over it, /dev/null could become a
  // regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Output names are used byte for byte, whatever they are in UTF-8.
TEST_F(CliTest, OutputNamesKeepTheirBytes) {
  const std::string file = Square({{1, 2}});
  const fs::path out = Dir / "out";
  fs::create_directory(out);
  // The byte FF occurs nowhere in UTF-8, and C3 starts a character whose second byte is missing.
  // Converting the name through a text type would lose or replace them.
  const std::string odd = "p\xff\xc3";
  ASSERT_EQ(Run("--walk --png " + ShellWord((out / (odd + ".png")).string()) + " --gif " +
                ShellWord((out / (odd + ".gif")).string()) + " --html " +
                ShellWord((out / (odd + ".html")).string()) + " --frames " +
                ShellWord((out / odd).string()) + " " + file)
                .Status,
            0);
  // In sorted order the bare name, which is the frames folder, comes first because it is a prefix
  // of the others.
  EXPECT_EQ(FileNames(out), (std::vector<std::string>{odd, odd + ".gif", odd + ".html",
                                                      odd + ".png"}));
  EXPECT_EQ(FileNames(out / odd), (std::vector<std::string>{"0001.png", "0002.png"}));
  EXPECT_TRUE(LoadPng((out / (odd + ".png")).string()).Width() == 433);
}

// An output that would write over the graph file, by any of its names, is
// refused before anything is written.
TEST_F(CliTest, OutputsOverTheGraphFileAreRefused) {
  const std::string file = Square({{1, 2}});
  const std::string before = grafwalk::test::ReadFile(file);
  const fs::path frames = Dir / "frames";
  fs::create_directory(frames);
  fs::create_symlink(file, Dir / "soft.png");
  // A hard link has no target to follow: it is the same file under another name, so comparing
  // resolved paths would not reveal it.
  fs::create_hard_link(file, Dir / "hard.gif");
  // One arc makes a run of 2 ticks, so 0002.png is a name this run would write. The linked folder
  // below tests the same for 0001.png through a symbolic link.
  fs::create_hard_link(file, frames / "0002.png");
  const fs::path linkedFrames = Dir / "linked";
  fs::create_directory(linkedFrames);
  fs::create_symlink(file, linkedFrames / "0001.png");
  struct Case {
    std::string Option;
    std::string Path;
    std::string Message;
  };
  const Case cases[] = {
      {"--png", file, "--png " + file + " would write over the graph file " + file},
      {"--png", (Dir / "soft.png").string(),
       "--png " + (Dir / "soft.png").string() + " would write over the graph file " + file},
      {"--gif", (Dir / "hard.gif").string(),
       "--gif " + (Dir / "hard.gif").string() + " would write over the graph file " + file},
      {"--html", (Dir / "." / "square.ini").string(),
       "--html " + (Dir / "." / "square.ini").string() + " would write over the graph file " +
           file},
      {"--frames", frames.string(),
       "--frames " + frames.string() + " would write over the graph file " + file +
           " as 0002.png"},
      {"--frames", file, "--frames " + file + " would write over the graph file " + file},
      {"--frames", linkedFrames.string(),
       "--frames " + linkedFrames.string() + " would write over the graph file " + file +
           " as 0001.png"},
  };
  const fs::path other = Dir / "other.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Option + " " + c.Path);
    // A harmless --png comes first, to show that it is not written before the clash is found. In
    // the cases that are --png themselves the option is given twice, and the message must name the
    // second path.
    const Result result = Run("--walk --png " + other.string() + " " + c.Option + " " + c.Path +
                                  " " + file,
                              true);
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Out.rfind("grafwalk-cli: " + c.Message + "\n\nUsage: ", 0), 0u)
        << result.Out;
    EXPECT_EQ(grafwalk::test::ReadFile(file), before);
    EXPECT_FALSE(fs::exists(other)) << "nothing is written";
  }
  // The clash is with frame 2, and 0001.png is missing as well, so the names were checked before
  // the first frame was written.
  EXPECT_EQ(FileNames(frames), std::vector<std::string>{"0002.png"});
  // A frame name that --frames never writes is no clash.
  fs::remove(frames / "0002.png");
  // Five digits: tick 2 is written as 0002.png, so this link is left alone even though it contains
  // the same number.
  fs::create_hard_link(file, frames / "00002.png");
  EXPECT_EQ(Run("--walk --frames " + frames.string() + " " + file).Status, 0);
  EXPECT_EQ(grafwalk::test::ReadFile(file), before);
}

// A GIF frame lasts at most 65,535 hundredths of a second.
TEST_F(CliTest, DelaysAGifCannotHoldAreRefused) {
  const std::string file = Square({{1, 2}});
  const std::string gif = (Dir / "run.gif").string();
  ASSERT_EQ(Run("--walk --delay 655350 --gif " + gif + " " + file).Status, 0);
  // 655350 ms is 65535 hundredths, the largest value of the 16-bit delay field. Two ticks give
  // three frames, the last with its own 300.
  EXPECT_EQ(grafwalk::test::ReadGifFile(gif).Delays, (std::vector<int>{65535, 65535, 300}));
  // The first value is 1 ms too many. The last has 20 digits and does not fit into 64 bits, so a
  // number too big to parse must give the same message and not a wrapped delay.
  for (const char* delay : {"655351", "1000000", "99999999999999999999"}) {
    const Result result = Run(std::string("--walk --delay ") + delay + " --gif " +
                                  (Dir / "refused.gif").string() + " " + file,
                              true);
    EXPECT_EQ(result.Status, 2) << delay;
    EXPECT_EQ(result.Out.rfind("grafwalk-cli: --delay can be at most 655350 ms, the longest a GIF "
                               "frame lasts\n",
                               0),
              0u)
        << result.Out;
  }
  EXPECT_FALSE(fs::exists(Dir / "refused.gif"));
}

// grafwalk-cli needs no Qt: ldd lists the libraries it loads.
TEST_F(CliTest, LinksNoQtLibrary) {
  const Result ldd = grafwalk::test::RunCommand("ldd " + ShellWord(GRAFWALK_CLI));
  ASSERT_EQ(ldd.Status, 0);
  // Finding the two picture libraries first shows that ldd really listed what is loaded; otherwise
  // an empty listing would pass the check for Qt.
  EXPECT_NE(ldd.Out.find("libpng"), std::string::npos) << ldd.Out;
  EXPECT_NE(ldd.Out.find("libgif"), std::string::npos) << ldd.Out;
  EXPECT_EQ(ldd.Out.find("Qt"), std::string::npos) << ldd.Out;
}

}  // namespace
