/*
 * Checks how a graph's two tables pass between memory and an INI file: which path is chosen, what
 * a load makes of a text, and which bytes a save may touch. Most tests put a file into a temporary
 * folder, load it into a GraphStore, compare slots, then save and compare the bytes or load them
 * into a second store. SaveGraph hands back std::nullopt on success and a message on failure,
 * while LoadGraph hands back a status with a reason. Two parameterized suites run the same steps
 * over line-end styles and over paths that are missing or can't be read.
 */
#include "graph/graph_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "support/run_as.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

namespace fs = std::filesystem;

// gtest constructs a new fixture for each test, so each one starts in a folder of its own and
// graph.ini does not exist until Write or a save creates it.
class GraphFileTest : public ::testing::Test {
 protected:
  void Write(const std::string& text) { test::WriteFile(File, text); }
  std::string Read() const { return test::ReadFile(File); }

  // Must stay declared before File: members are initialized in declaration order, and File's
  // initializer reads this one.
  test::TempDir Dir;
  std::string File = (Dir / "graph.ini").string();
};

// The number of arguments decides. Exactly one is taken as the path, neither joined to the
// program's folder nor normalized; none or two fall back to default.ini in that folder, with a
// slash added where the folder lacks one.
TEST(ResolveIniFileName, TakesExactlyOneArgumentUnchanged) {
  EXPECT_EQ(ResolveIniFileName("/opt/g/", {}), "/opt/g/default.ini");
  EXPECT_EQ(ResolveIniFileName("/opt/g", {}), "/opt/g/default.ini");
  EXPECT_EQ(ResolveIniFileName("/opt/g/", {"my.ini"}), "my.ini");
  EXPECT_EQ(ResolveIniFileName("/opt/g/", {"../x/../y.ini"}), "../x/../y.ini");
  EXPECT_EQ(ResolveIniFileName("/opt/g/", {"a.ini", "b.ini"}), "/opt/g/default.ini");
  EXPECT_EQ(ResolveIniFileName("/opt/g/", {""}), "");
}

// Installed, the program's folder is not the user's to write: the graph goes
// to the user's data folder. Run from anywhere else, it stays beside the
// executable.
TEST(ChooseIniFile, InstalledProgramKeepsItsGraphInTheDataFolder) {
  using Args = std::vector<std::string>;
  // The four strings of Place are the program's folder, the install folder, the value of
  // $XDG_DATA_HOME and the home folder. The data folder is chosen when the first two name the same
  // folder, a trailing slash aside, so /usr/bin/g/ doesn't match /usr/bin. FolderToMake is empty
  // whenever the file goes elsewhere, which leaves the caller nothing to create.
  const struct {
    const char* Name;
    ProgramPlace Place;
    Args Arguments;
    IniFileChoice Expected;
  } cases[] = {
      {"the package", {"/usr/bin/", "/usr/bin", "", "/home/ann"}, {},
       {"/home/ann/.local/share/grafwalk/default.ini", "/home/ann/.local/share/grafwalk"}},
      {"a source install, two arguments", {"/usr/local/bin/", "/usr/local/bin", "", "/root"},
       {"a.ini", "b.ini"}, {"/root/.local/share/grafwalk/default.ini", "/root/.local/share/grafwalk"}},
      {"trailing slashes either way", {"/usr/bin", "/usr/bin/", "", "/home/ann/"}, {},
       {"/home/ann/.local/share/grafwalk/default.ini", "/home/ann/.local/share/grafwalk"}},
      {"$XDG_DATA_HOME", {"/usr/bin/", "/usr/bin", "/srv/data/ann", "/home/ann"}, {},
       {"/srv/data/ann/grafwalk/default.ini", "/srv/data/ann/grafwalk"}},
      {"a relative $XDG_DATA_HOME is ignored", {"/usr/bin/", "/usr/bin", "data", "/home/ann"}, {},
       {"/home/ann/.local/share/grafwalk/default.ini", "/home/ann/.local/share/grafwalk"}},
      {"one argument wins", {"/usr/bin/", "/usr/bin", "/srv/data", "/home/ann"}, {"my.ini"},
       {"my.ini", ""}},
      {"a build tree", {"/home/ann/grafwalk/build/src/ui/", "/usr/local/bin", "/srv/data", "/home/ann"},
       {}, {"/home/ann/grafwalk/build/src/ui/default.ini", ""}},
      {"a copied folder", {"/opt/grafwalk/", "/usr/bin", "", "/home/ann"}, {"a", "b", "c"},
       {"/opt/grafwalk/default.ini", ""}},
      {"a folder inside the install folder", {"/usr/bin/g/", "/usr/bin", "", "/home/ann"}, {},
       {"/usr/bin/g/default.ini", ""}},
      {"no install folder", {"/usr/bin/", "", "", "/home/ann"}, {}, {"/usr/bin/default.ini", ""}},
  };
  for (const auto& c : cases) {
    const IniFileChoice got = ChooseIniFile(c.Place, c.Arguments);
    EXPECT_EQ(got.Path, c.Expected.Path) << c.Name;
    EXPECT_EQ(got.FolderToMake, c.Expected.FolderToMake) << c.Name;
  }
}

// The store starts with a vertex and an arc so that the load is seen to clear them. Saving that
// empty graph still writes zeros: 4 sections of 20 keys make the 80.
TEST_F(GraphFileTest, MissingFileLoadsAnEmptyGraphAndSaveWritesAll80Keys) {
  GraphStore store = test::MakeGraph({{5, 5}}, {{1, 1}});
  LoadGraph(store, File);
  for (int n = 0; n <= 20; ++n) {
    EXPECT_EQ(store.Top[n], TPair{});
    EXPECT_EQ(store.Arc[n], TPair{});
  }
  ASSERT_EQ(SaveGraph(store, File), std::nullopt);
  // Built from slot 1 upward: slot 0 exists in memory but has no key in the file. Sections follow
  // each other without a blank line, and the comparison below is byte for byte.
  std::string expected;
  for (const char* section : {"Top.X", "Top.Y", "Arc.TopA", "Arc.TopB"}) {
    expected += "[" + std::string(section) + "]\n";
    for (int n = 1; n <= 20; ++n) {
      expected += "value" + std::to_string(n) + "=0\n";
    }
  }
  EXPECT_EQ(Read(), expected);
}

// A load checks neither ranges nor sense. A key must be spelled exactly as the slot's number gives
// it, a text that is no integer counts as 0, and numbers up to the 32-bit maximum pass through
// unchanged.
TEST_F(GraphFileTest, LoadsValuesAsTheyStand) {
  Write(
      "[Top.X]\nvalue1=100\nvalue05=55\nvalue2=-40\nvalue3=12abc\nvalue20=7\n"
      "[Top.Y]\nvalue1=50\nvalue2=9\nvalue20=2147483647\n"
      "[Arc.TopA]\nvalue1=0\nvalue2=99\n"
      "[Arc.TopB]\nvalue1=7\nvalue2=-5\n");
  GraphStore store;
  LoadGraph(store, File);
  EXPECT_EQ(store.Top[1], (TPair{100, 50}));
  EXPECT_EQ(store.Top[5], TPair{}) << "value05 is not the key of slot 5";
  EXPECT_EQ(store.Top[2], (TPair{-40, 9})) << "a negative X is an occupied vertex";
  EXPECT_TRUE(IsVertexOccupied(store, 2));
  EXPECT_EQ(store.Top[3], TPair{}) << "12abc reads as 0";
  EXPECT_EQ(store.Top[20], (TPair{7, 2147483647}));
  EXPECT_EQ(store.Arc[1], (TPair{0, 7}));
  // Arc ends outside 1 to 20 are kept, neither rejected nor set to 0, so code that uses an arc's
  // ends as slot numbers can meet values such as 99 and -5.
  EXPECT_EQ(store.Arc[2], (TPair{99, -5}));
  EXPECT_EQ(store.Top[0], TPair{});
}

// Sections that are absent altogether act like absent keys: both halves of each arc read as 0 and
// the slot counts as empty.
TEST_F(GraphFileTest, OneVertexFile) {
  Write("[Top.X]\nvalue1=100\n[Top.Y]\nvalue1=50\n");
  GraphStore store;
  LoadGraph(store, File);
  EXPECT_EQ(store.Top[1], (TPair{100, 50}));
  for (int n = 2; n <= 20; ++n) {
    EXPECT_FALSE(IsVertexOccupied(store, n));
  }
  for (int n = 1; n <= 20; ++n) {
    EXPECT_FALSE(IsArcOccupied(store, n));
  }
}

// Section and key names match whatever their case, so [top.x] and VALUE1 are found, and the quotes
// around 200 are dropped on reading. A remark after a value belongs to the value, which is why
// vertex 1 loads with X 0.
TEST_F(GraphFileTest, HandWrittenFileKeepsEverythingButThe80Values) {
  const std::string original =
      "; my graph\r\n"
      "[View]\r\n"
      "zoom = 2\r\n"
      "\r\n"
      "[top.x]\r\n"
      "VALUE1 = 100 ; a remark\r\n"
      "value2=\"200\"\r\n"
      "[Top.Y]\r\n"
      "value1=50\r\n"
      "value2=60\r\n"
      "[Arc.TopA]\r\n"
      "value1=0\r\n"
      "[Arc.TopB]\r\n"
      "value1=7\r\n"
      "; end\r\n";
  Write(original);
  GraphStore store;
  LoadGraph(store, File);
  EXPECT_EQ(store.Top[1], (TPair{0, 50})) << "'100 ; a remark' is not an integer";
  EXPECT_EQ(store.Top[2], (TPair{200, 60}));
  store.Top[1] = {111, 50};
  ASSERT_EQ(SaveGraph(store, File), std::nullopt);

  const std::string saved = Read();
  // rfind with position 0 can match only at the start, so this is a prefix test. The key keeps its
  // spelling and the spaces around the equals sign; the remark and the quotes vanish because they
  // were part of the values replaced. The missing value3 follows the last key present, with the
  // file's own CR LF.
  EXPECT_EQ(saved.rfind("; my graph\r\n[View]\r\nzoom = 2\r\n\r\n[top.x]\r\nVALUE1 = 111\r\n"
                        "value2=200\r\nvalue3=0\r\n",
                        0),
            0u)
      << saved;
  EXPECT_NE(saved.find("[Arc.TopB]\r\nvalue1=7\r\nvalue2=0\r\n"), std::string::npos);
  EXPECT_NE(saved.find("; end\r\n"), std::string::npos);
  // The blank line after zoom is CR LF CR LF, where no two LFs touch, so a match here would mean
  // an empty line ended by a bare LF.
  EXPECT_EQ(saved.find("\n\n"), std::string::npos) << "no bare LF was added";

  GraphStore again;
  LoadGraph(again, File);
  EXPECT_EQ(again.Top, store.Top);
  EXPECT_EQ(again.Arc, store.Arc);
}

// A slot with a zero first half counts as empty, yet its second half is data too: {0, 150} has to
// come back as {0, 150}, not as {0, 0}.
TEST_F(GraphFileTest, EmptySlotsAreWrittenBackAsTheyStand) {
  GraphStore store = test::MakeGraph({{0, 150}, {-5, 3}}, {{0, 7}, {30, -2}});
  ASSERT_EQ(SaveGraph(store, File), std::nullopt);
  GraphStore again;
  LoadGraph(again, File);
  EXPECT_EQ(again.Top[1], (TPair{0, 150}));
  EXPECT_EQ(again.Top[2], (TPair{-5, 3}));
  EXPECT_EQ(again.Arc[1], (TPair{0, 7}));
  EXPECT_EQ(again.Arc[2], (TPair{30, -2}));
}

TEST_F(GraphFileTest, FailedSaveNamesThePathAndLeavesTheOldFile) {
  Write("[Top.X]\nvalue1=5\n");
  // Using a regular file as a folder fails whatever the user's rights, so the test holds for root
  // as well, whom permission bits would not stop.
  const std::string blocked = File + "/below.ini";  // below a regular file
  GraphStore store = test::MakeGraph({{1, 1}}, {});
  EXPECT_EQ(SaveGraph(store, blocked), "Unable to write to " + blocked);
  // The file that stood in the way is also the old graph, and the failed save must not have
  // changed a byte of it.
  EXPECT_EQ(Read(), "[Top.X]\nvalue1=5\n");
}

// The real values come last, so they load only if the reader gets through the junk before them
// without losing its place.
TEST_F(GraphFileTest, LargeGarbageFileLoadsWithoutHarm) {
  const std::string tail = "\n[Top.X]\nvalue1=321\n[Top.Y]\nvalue1=9\n";
  std::string junk;
  // A round adds at most 56 bytes: up to 14 for the section and key, 40 letters, a line end and
  // one stray byte. Stopping 80 bytes short therefore never overshoots, and the resize below only
  // pads, never cuts.
  for (int i = 0; junk.size() < TIniFile::MaxFileSize - tail.size() - 80; ++i) {
    junk += "[s" + std::to_string(i % 977) + "]\nk" + std::to_string(i) + "=" +
            std::string(40, static_cast<char>('a' + i % 26)) + "\n";
    // Runs through all 256 byte values, NUL, CR, LF and brackets among them. The byte lands at the
    // start of the next round's section line, so many of those headers are damaged.
    junk += static_cast<char>(i % 256);
  }
  // Leaves exactly room for the tail, which makes the file MaxFileSize bytes long: the largest
  // that is still read. One byte more is refused, as the OneByteOver1MiB case shows.
  junk.resize(TIniFile::MaxFileSize - tail.size(), '\n');
  Write(junk + tail);
  GraphStore store;
  EXPECT_EQ(LoadGraph(store, File).Status, LoadStatus::Read);
  EXPECT_EQ(store.Top[1], (TPair{321, 9}));
}

// Works on an INI document in memory, without a file, so the text shows the order in which
// WriteGraph itself adds sections and keys.
TEST(WriteGraph, WritesSlotsInTheOrderOfTheFile) {
  GraphStore store = test::MakeGraph({{1, 2}}, {{3, 4}});
  TIniFile ini = TIniFile::FromText("");
  WriteGraph(store, ini);
  const std::string text = ini.Text();
  EXPECT_LT(text.find("[Top.X]"), text.find("[Top.Y]"));
  EXPECT_LT(text.find("[Top.Y]"), text.find("[Arc.TopA]"));
  EXPECT_LT(text.find("[Arc.TopA]"), text.find("[Arc.TopB]"));
  EXPECT_NE(text.find("[Top.X]\nvalue1=1\nvalue2=0\n"), std::string::npos);
  // An arc's two ends go to separate sections: arc 1 is {3, 4}, so its 4 stands under Arc.TopB.
  EXPECT_NE(text.find("[Arc.TopB]\nvalue1=4\n"), std::string::npos);
  EXPECT_NE(text.find("value19=0\nvalue20=0\n[Top.Y]"), std::string::npos);
}

// The same small graph with one kind of line end, or several in turn, and
// with or without a byte-order mark.
struct LineEndCase {
  const char* Name;
  std::vector<std::string> Ends;  // of the file's lines in turn
  bool Mark;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineEndCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const LineEndCase& c, std::ostream* out) { *out << c.Name; }

class LineEndTest : public ::testing::TestWithParam<LineEndCase> {
 protected:
  struct Line {
    std::string Text;
    // Set for lines that the save put in, which take their line end by another rule in Join.
    bool Added = false;
  };

  // The file as written by hand, or as it must be after a save that changed
  // the x of vertex 2 to -7 and added the keys that were missing.
  static std::vector<Line> GraphLines(bool saved) {
    std::vector<Line> lines;
    const auto line = [&](std::string text) { lines.push_back({std::move(text)}); };
    // Does nothing for the hand-written form, because saved is part of the loop's condition. For
    // the saved form zerosFrom(3) adds value3 to value20, 18 lines.
    const auto zerosFrom = [&](int first) {
      for (int n = first; saved && n <= 20; ++n) {
        lines.push_back({"value" + std::to_string(n) + "=0", true});
      }
    };
    line("[Top.X]");
    line("value1=100");
    // The spaces around the equals sign must survive, since a save replaces the value alone.
    line(saved ? "value2 = -7" : "value2 = 200");
    // Added keys belong directly behind the section's last key, so they come before the remark
    // here and before the blank line after [Top.Y].
    zerosFrom(3);
    line("; vertex 2 is the school");
    line("[Top.Y]");
    line("value1=50");
    line("value2=60");
    zerosFrom(3);
    line("");
    line("[Arc.TopA]");
    line("value1=1");
    zerosFrom(2);
    line("[Arc.TopB]");
    line("value1=2");
    zerosFrom(2);
    // Not one of the graph's sections, so a save adds no keys to it.
    line("[View]");
    line("zoom=2");
    return lines;
  }

  static std::string Join(const std::vector<Line>& lines, const LineEndCase& c) {
    std::string text = c.Mark ? "\xEF\xBB\xBF" : "";
    // Counts hand-written lines only, so that added ones don't shift the ends of the lines after
    // them. With the Mixed case the first three lines end in CR LF, LF and CR, the 18 added ones
    // take the first end, CR LF, and the remark then gets the fourth, CR CR LF.
    std::size_t own = 0;
    for (const Line& line : lines) {
      text += line.Text + (line.Added ? c.Ends.front() : c.Ends[own++ % c.Ends.size()]);
    }
    return text;
  }
};

TEST_P(LineEndTest, ReadsTheSameTablesAndSavesOnlyTheValues) {
  test::TempDir dir;
  const std::string file = (dir / "graph.ini").string();
  test::WriteFile(file, Join(GraphLines(false), GetParam()));

  GraphStore store;
  EXPECT_EQ(LoadGraph(store, file).Status, LoadStatus::Read);
  const GraphStore expected = test::MakeGraph({{100, 50}, {200, 60}}, {{1, 2}});
  EXPECT_EQ(store.Top, expected.Top);
  EXPECT_EQ(store.Arc, expected.Arc);

  store.Top[2].X = -7;
  ASSERT_EQ(SaveGraph(store, file), std::nullopt);
  // Compares whole files, so a changed line end, a lost byte-order mark or a key added in the
  // wrong place fails here even if the values are right.
  EXPECT_EQ(test::ReadFile(file), Join(GraphLines(true), GetParam()));

  GraphStore again;
  LoadGraph(again, file);
  EXPECT_EQ(again.Top, store.Top);
  EXPECT_EQ(again.Arc, store.Arc);
}

INSTANTIATE_TEST_SUITE_P(
    GraphFile, LineEndTest,
    ::testing::Values(LineEndCase{"Lf", {"\n"}, false}, LineEndCase{"LfMarked", {"\n"}, true},
                      LineEndCase{"CrLf", {"\r\n"}, false},
                      LineEndCase{"CrLfMarked", {"\r\n"}, true},
                      LineEndCase{"CrCrLf", {"\r\r\n"}, false},
                      LineEndCase{"CrCrLfMarked", {"\r\r\n"}, true},
                      LineEndCase{"Cr", {"\r"}, false}, LineEndCase{"CrMarked", {"\r"}, true},
                      LineEndCase{"Mixed", {"\r\n", "\n", "\r", "\r\r\n"}, false},
                      LineEndCase{"MixedMarked", {"\r\r\n", "\r", "\n", "\r\n"}, true}),
    [](const ::testing::TestParamInfo<LineEndCase>& info) {
      // Becomes part of the test's name, where gtest accepts only letters, digits and underscores
      // and wants no name twice.
      return std::string(info.param.Name);
    });

// A graph file that is missing, or there but not to be read.
struct ReadCase {
  const char* Name;
  // The user under whom the load and the save run. Arrange itself runs outside RunAs, as the user
  // of the test.
  test::User As;
  // Sets up the obstacle in an empty folder and returns the path to load. The lambdas below
  // capture nothing, which is what lets them convert to a plain function pointer.
  fs::path (*Arrange)(const fs::path& dir);
  LoadStatus Status;
  const char* Reason;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.Name; }

// A valid graph, so that a refusal has to come from the file's place, size or mode and not from
// its text.
const std::string kSmallGraph = "[Top.X]\nvalue1=5\n[Top.Y]\nvalue1=6\n";

const ReadCase kReadCases[] = {
    {"Missing", test::User::Self, [](const fs::path& dir) { return dir / "none.ini"; },
     LoadStatus::Missing, "No such file or directory"},
    {"Folder", test::User::Self,
     [](const fs::path& dir) {
       // Linux lets a folder be opened for reading, so a successful open alone would not tell it
       // from a file.
       fs::create_directories(dir / "graph.ini");
       return dir / "graph.ini";
     },
     LoadStatus::Unreadable, "not a regular file"},
    // Opening it for reading would wait for a writer.
    {"Pipe", test::User::Self,
     [](const fs::path& dir) {
       // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
       // lambda has to return a path.
       EXPECT_EQ(::mkfifo((dir / "graph.ini").c_str(), 0644), 0);
       return dir / "graph.ini";
     },
     LoadStatus::Unreadable, "not a regular file"},
    {"BelowARegularFile", test::User::Self,
     [](const fs::path& dir) {
       // No graph file exists here either, but the status must be Unreadable, not Missing: a file
       // in place of a folder also rules out creating one.
       test::WriteFile(dir / "plain", kSmallGraph);
       return dir / "plain" / "graph.ini";
     },
     LoadStatus::Unreadable, "Not a directory"},
    {"OneByteOver1MiB", test::User::Self,
     [](const fs::path& dir) {
       std::string text = kSmallGraph;
       text.resize(TIniFile::MaxFileSize + 1, '\n');
       test::WriteFile(dir / "graph.ini", text);
       return dir / "graph.ini";
     },
     LoadStatus::Unreadable, "larger than 1 MiB"},
    {"Sparse4GiB", test::User::Self,
     [](const fs::path& dir) {
       test::WriteFile(dir / "graph.ini", kSmallGraph);
       // 4 GiB is 2^32, whose low 32 bits are zero, so a size cut to 32 bits would look like 0 and
       // pass the limit. The shift needs the wide type, as 4 << 30 overflows an int.
       fs::resize_file(dir / "graph.ini", std::uintmax_t{4} << 30);
       return dir / "graph.ini";
     },
     LoadStatus::Unreadable, "larger than 1 MiB"},
    {"NoReadPermission", test::User::Unprivileged,
     [](const fs::path& dir) {
       test::WriteFile(dir / "graph.ini", kSmallGraph);
       // Replaces the whole mode, leaving nobody the right to read. Root ignores these bits, hence
       // the unprivileged user for this case.
       fs::permissions(dir / "graph.ini", fs::perms::owner_write);
       return dir / "graph.ini";
     },
     LoadStatus::Unreadable, "Permission denied"},
};

// The body given to RunAs hands back one string, so the status has to travel as text.
std::string StatusName(LoadStatus status) {
  switch (status) {
    case LoadStatus::Read:
      return "read";
    case LoadStatus::Missing:
      return "missing";
    case LoadStatus::Unreadable:
      return "unreadable";
  }
  return "?";
}

// Enough to tell whether anything wrote to the file.
std::string Fingerprint(const fs::path& path) {
  struct stat info {};
  // lstat looks at the path itself and doesn't follow a link. When nothing can be found the answer
  // is a fixed word, so a file that appears later still changes the fingerprint.
  if (::lstat(path.c_str(), &info) != 0) {
    return "none";
  }
  // The time of last change is taken to the nanosecond, so that rewriting the same bytes, which
  // leaves mode and size alone, shows up as well.
  return std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, ReportsWhyAndLoadsAnEmptyGraph) {
  const ReadCase& c = GetParam();
  test::TempDir dir;
  // Lets other users list and pass through the folder. Otherwise the unprivileged user would be
  // stopped here, and the test would not reach the file's own mode.
  fs::permissions(dir.Path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  const fs::path path = c.Arrange(dir.Path);
  const std::string before = Fingerprint(path);

  // Status, reason and a note about leftovers come back as one string, such as "unreadable:
  // Permission denied". The store starts filled, so a load that fails without clearing it adds ",
  // not emptied" and breaks the comparison.
  const std::string said = test::RunAs(c.As, [&] {
    GraphStore store = test::MakeGraph({{5, 5}}, {{1, 1}});
    const LoadResult result = LoadGraph(store, path.string());
    const bool empty = store.Top == GraphStore().Top && store.Arc == GraphStore().Arc;
    return StatusName(result.Status) + ": " + result.Reason + (empty ? "" : ", not emptied");
  });
  EXPECT_EQ(said, StatusName(c.Status) + ": " + c.Reason);

  // Missing is left out because a save to a missing file is meant to succeed and create it.
  if (c.Status == LoadStatus::Unreadable) {
    const std::string saved = test::RunAs(c.As, [&] {
      GraphStore store = test::MakeGraph({{5, 5}}, {{1, 1}});
      // Loaded once more because the first store lived only inside the earlier body.
      LoadGraph(store, path.string());
      // Success is an empty optional, so value_or turns it into a word that can't equal the
      // expected message.
      return SaveGraph(store, path.string()).value_or("saved");
    });
    EXPECT_EQ(saved, "Unable to write to " + path.string());
    // Holds even where writing would be possible, as with the file one byte too large: a file that
    // was refused on loading must not be replaced by the empty graph that the load left in memory.
    EXPECT_EQ(Fingerprint(path), before);
  }
}

INSTANTIATE_TEST_SUITE_P(GraphFile, ReadTest, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace grafwalk
