/*
 * Exercises WriteOutput and SameFile on real files in a temporary folder. WriteOutput returns
 * nothing on success and a full message on failure; the tests then look at the contents and also
 * list the folder, since a leftover temporary file would show up there as an extra name. Links,
 * devices, permission bits and unwritable paths get checks of their own because replacing a file
 * could disturb them.
 */
#include "cli/output_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "support/temp_dir.h"

namespace grafwalk::cli {
namespace {

namespace fs = std::filesystem;

// Sorted because directory_iterator gives entries in no set order.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class OutputFileTest : public ::testing::Test {
 protected:
  test::TempDir Dir;
};

TEST_F(OutputFileTest, NewAndReplacedFilesLeaveNothingBeside) {
  const std::string path = (Dir / "out.png").string();
  EXPECT_EQ(WriteOutput(path, "first"), std::nullopt);
  EXPECT_EQ(test::ReadFile(path), "first");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(WriteOutput(path, "second, longer"), std::nullopt);
  EXPECT_EQ(test::ReadFile(path), "second, longer");
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
      << "a replaced file keeps its permission bits";
  EXPECT_EQ(Names(Dir.Path), std::vector<std::string>{"out.png"});
}

TEST_F(OutputFileTest, NamesKeepTheirBytes) {
  // These bytes are not valid UTF-8; the name has to reach the disk unchanged, with no conversion
  // on the way.
  const std::string name = "p\xff\x80.png";
  EXPECT_EQ(WriteOutput((Dir / name).string(), "x"), std::nullopt);
  EXPECT_EQ(Names(Dir.Path), std::vector<std::string>{name});
  // A name as long as a name may be still finds room for its temporary.
  const std::string longest(255, 'n');
  // At 255 bytes, adding even one character for a temporary name would pass the limit common on
  // Linux file systems.
  EXPECT_EQ(WriteOutput((Dir / longest).string(), "y"), std::nullopt);
  EXPECT_EQ(test::ReadFile(Dir / longest), "y");
  EXPECT_EQ(Names(Dir.Path).size(), 2u);
}

TEST_F(OutputFileTest, ALinkStaysALinkAndItsTargetIsReplaced) {
  fs::create_directory(Dir / "real");
  test::WriteFile(Dir / "real" / "target.gif", "old");
  // A link's relative target is resolved from the folder holding the link, not from the working
  // directory.
  fs::create_symlink("real/target.gif", Dir / "link.gif");
  fs::create_symlink("real/new.gif", Dir / "dangling.gif");
  EXPECT_EQ(WriteOutput((Dir / "link.gif").string(), "new"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(Dir / "link.gif"));
  EXPECT_EQ(test::ReadFile(Dir / "real" / "target.gif"), "new");
  EXPECT_EQ(WriteOutput((Dir / "dangling.gif").string(), "made"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(Dir / "dangling.gif"));
  EXPECT_EQ(test::ReadFile(Dir / "real" / "new.gif"), "made");
  // Exactly two names: neither write left anything extra beside the targets.
  EXPECT_EQ(Names(Dir / "real"), (std::vector<std::string>{"new.gif", "target.gif"}));
}

TEST_F(OutputFileTest, FailuresSayWhatAndWhy) {
  fs::create_directory(Dir / "folder");
  // A link to itself can never be resolved, which yields the symbolic link error below.
  fs::create_symlink("loop", Dir / "loop");
  struct Case {
    std::string Path;
    std::string Reason;
  };
  const Case cases[] = {
      {"/dev/full", "No space left on device"},
      {(Dir / "folder").string(), "Is a directory"},
      {(Dir / "missing" / "out.png").string(), "No such file or directory"},
      {(Dir / "loop").string(), "Too many levels of symbolic links"},
      {"", "No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteOutput(c.Path, "bytes"), "cannot write " + c.Path + ": " + c.Reason);
  }
  EXPECT_TRUE(fs::is_directory(Dir / "folder"));
  EXPECT_TRUE(fs::is_empty(Dir / "folder"));
  // A device is written as it is, not replaced.
  EXPECT_EQ(WriteOutput("/dev/null", "bytes"), std::nullopt);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(OutputFileTest, SameFileThroughLinksOfEitherKind) {
  test::WriteFile(Dir / "graph.ini", "[Top.X]\n");
  fs::create_symlink("graph.ini", Dir / "soft.ini");
  fs::create_hard_link(Dir / "graph.ini", Dir / "hard.ini");
  // Same contents as graph.ini but a separate file, so comparing contents would wrongly match
  // them.
  test::WriteFile(Dir / "other.ini", "[Top.X]\n");
  const std::string graph = (Dir / "graph.ini").string();
  EXPECT_TRUE(SameFile(graph, graph));
  EXPECT_TRUE(SameFile((Dir / "soft.ini").string(), graph));
  EXPECT_TRUE(SameFile((Dir / "hard.ini").string(), graph));
  EXPECT_TRUE(SameFile((Dir / "." / "graph.ini").string(), graph));
  EXPECT_FALSE(SameFile((Dir / "other.ini").string(), graph));
  // A path that does not exist gives a plain false, not an error.
  EXPECT_FALSE(SameFile((Dir / "missing.ini").string(), graph));
}

}  // namespace
}  // namespace grafwalk::cli
