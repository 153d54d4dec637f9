#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace grafwalk {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(TIniFile, ReadsIntegersByTheRules) {
  TIniFile ini = TIniFile::FromText(
      "; a comment\n"
      "[Top.X]\n"
      "value1=100\n"
      "  VALUE2  =  200  \n"
      "value3=\"30\"\n"
      "value4='40'\n"
      "value5=12abc\n"
      "value6=\n"
      "value7=0x10\n"
      ";value8=8\n"
      "value9=\"9'\n"
      "value1=999\n"
      "[ top.x ]\n"
      "value10=10\n");
  EXPECT_EQ(ini.ReadInteger("Top.X", "value1", -1), 100) << "the first key counts";
  EXPECT_EQ(ini.ReadInteger("top.X", "Value2", -1), 200) << "names match in any case";
  EXPECT_EQ(ini.ReadInteger("Top.X", "value3", -1), 30);
  EXPECT_EQ(ini.ReadInteger("Top.X", "value4", -1), 40);
  EXPECT_EQ(ini.ReadInteger("Top.X", "value5", -1), -1) << "not an integer";
  EXPECT_EQ(ini.ReadInteger("Top.X", "value6", -1), -1) << "empty";
  EXPECT_EQ(ini.ReadInteger("Top.X", "value7", -1), 16);
  EXPECT_EQ(ini.ReadInteger("Top.X", "value8", -1), -1) << "commented out";
  EXPECT_EQ(ini.ReadInteger("Top.X", "value9", -1), -1) << "quotes that do not match stay";
  EXPECT_EQ(ini.ReadInteger("Top.X", "value10", -1), -1) << "the first section counts";
  EXPECT_EQ(ini.ReadInteger("Top.Y", "value1", -1), -1) << "missing section";
}

TEST(TIniFile, KeysBeforeAnySectionBelongToNone) {
  TIniFile ini = TIniFile::FromText("value1=5\n[Top.X]\nvalue2=6\n");
  EXPECT_EQ(ini.ReadInteger("Top.X", "value1", 0), 0);
  EXPECT_EQ(ini.ReadInteger("Top.X", "value2", 0), 6);
}

TEST(TIniFile, WritesFollowThePlacementRule) {
  TIniFile ini = TIniFile::FromText(
      "; kept\n"
      "[Other]\n"
      "name = keep me\n"
      "\n"
      "[top.x]\n"
      "Value2 = 7\n"
      "\n"
      "; trailing comment\n");
  ini.WriteInteger("Top.X", "value2", -8);
  ini.WriteInteger("Top.X", "value1", 5);
  ini.WriteInteger("Top.Y", "value1", 6);
  ini.WriteInteger("Top.Y", "value2", 9);
  EXPECT_EQ(ini.Text(),
            "; kept\n"
            "[Other]\n"
            "name = keep me\n"
            "\n"
            "[top.x]\n"
            "Value2 = -8\n"
            "value1=5\n"
            "\n"
            "; trailing comment\n"
            "[Top.Y]\n"
            "value1=6\n"
            "value2=9\n");
}

TEST(TIniFile, KeepsLineEndings) {
  TIniFile crlf = TIniFile::FromText("[A]\r\nk=1\r\n");
  crlf.WriteInteger("A", "k", 2);
  crlf.WriteInteger("A", "j", 3);
  crlf.WriteInteger("B", "k", 4);
  EXPECT_EQ(crlf.Text(), "[A]\r\nk=2\r\nj=3\r\n[B]\r\nk=4\r\n");

  TIniFile unterminated = TIniFile::FromText("[A]\nk=1");
  unterminated.WriteInteger("A", "j", 3);
  EXPECT_EQ(unterminated.Text(), "[A]\nk=1\nj=3\n");

  TIniFile fresh = TIniFile::FromText("");
  fresh.WriteInteger("A", "k", 1);
  EXPECT_EQ(fresh.Text(), "[A]\nk=1\n");
}

TEST(TIniFile, OpeningTouchesNoFile) {
  TempDir dir;
  { TIniFile ini((dir / "none.ini").string()); }
  EXPECT_FALSE(fs::exists(dir / "none.ini"));
}

TEST(TIniFile, MissingFileGivesDefaultsAndIsCreatedBySave) {
  TempDir dir;
  TIniFile ini((dir / "new.ini").string());
  EXPECT_EQ(ini.ReadInteger("A", "k", 42), 42);
  ini.WriteInteger("A", "k", 1);
  EXPECT_EQ(ini.UpdateFile(), std::nullopt);
  EXPECT_EQ(ReadFile(dir / "new.ini"), "[A]\nk=1\n");
}

TEST(TIniFile, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  WriteFile(dir / "g.ini", "; hand written\r\n[A]\r\nk=1\r\n");
  fs::permissions(dir / "g.ini", fs::perms::owner_read | fs::perms::owner_write |
                                     fs::perms::group_read);
  TIniFile ini((dir / "g.ini").string());
  ini.WriteInteger("A", "k", 2);
  ASSERT_EQ(ini.UpdateFile(), std::nullopt);
  EXPECT_EQ(ReadFile(dir / "g.ini"), "; hand written\r\n[A]\r\nk=2\r\n");
  EXPECT_EQ(fs::status(dir / "g.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path)) {
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(TIniFile, SaveFollowsASymbolicLink) {
  TempDir dir;
  fs::create_directories(dir / "real");
  WriteFile(dir / "real" / "g.ini", "[A]\nk=1\n");
  fs::create_symlink(fs::path("real") / "g.ini", dir / "link.ini");
  TIniFile ini((dir / "link.ini").string());
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  ini.WriteInteger("A", "k", 2);
  ASSERT_EQ(ini.UpdateFile(), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
  EXPECT_EQ(ReadFile(dir / "real" / "g.ini"), "[A]\nk=2\n");
}

TEST(TIniFile, FailedSaveReportsThePathAndChangesNothing) {
  TempDir dir;
  WriteFile(dir / "plain", "not a folder");
  const std::string below = (dir / "plain" / "g.ini").string();
  TIniFile ini(below);
  EXPECT_EQ(ini.ReadInteger("A", "k", 7), 7);
  ini.WriteInteger("A", "k", 1);
  EXPECT_EQ(ini.UpdateFile(), "Unable to write to " + below);
  EXPECT_EQ(ReadFile(dir / "plain"), "not a folder");
}

TEST(TIniFile, ADirectoryReadsAsEmptyAndIsNeverWrittenOver) {
  TempDir dir;
  fs::create_directories(dir / "d.ini");
  TIniFile ini((dir / "d.ini").string());
  EXPECT_EQ(ini.ReadInteger("A", "k", 3), 3);
  ini.WriteInteger("A", "k", 1);
  EXPECT_EQ(ini.UpdateFile(), "Unable to write to " + (dir / "d.ini").string());
  EXPECT_TRUE(fs::is_directory(dir / "d.ini"));
}

TEST(TIniFile, BinaryBytesSurviveASave) {
  TempDir dir;
  const char raw[] = "\x00\xff[A]\x01\n[A]\nk=1\n\x7f\x00tail";
  const std::string binary(raw, sizeof raw - 1);
  WriteFile(dir / "b.ini", binary);
  TIniFile ini((dir / "b.ini").string());
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  ini.WriteInteger("A", "k", 2);
  ASSERT_EQ(ini.UpdateFile(), std::nullopt);
  std::string expected = binary;
  expected.replace(expected.find("k=1"), 3, "k=2");
  EXPECT_EQ(ReadFile(dir / "b.ini"), expected);
}

}  // namespace
}  // namespace grafwalk
