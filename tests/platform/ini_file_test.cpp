/*
 * Follows the settings in a TIniFile from opening, by path or from text in memory, through reads
 * and writes to UpdateFile, which gives nothing on success and a message on failure. Results are
 * checked on disk as well as in the object, so both lost changes and unwanted writes show up.
 */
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

TEST(TIniFile, ReportsHowTheReadWent) {
  TempDir dir;
  WriteFile(dir / "g.ini", "[A]\nk=1\n");
  TIniFile present((dir / "g.ini").string());
  EXPECT_EQ(present.ReadResult().Status, IniReadStatus::Read);
  EXPECT_EQ(present.ReadInteger("A", "k", 0), 1);

  TIniFile absent((dir / "none.ini").string());
  EXPECT_EQ(absent.ReadResult().Status, IniReadStatus::Missing);
  EXPECT_EQ(absent.ReadResult().Reason, "No such file or directory");

  TIniFile text = TIniFile::FromText("[A]\nk=1\n");
  EXPECT_EQ(text.ReadResult().Status, IniReadStatus::Read);
  // One byte over the limit: text in memory is held to the same size as a file.
  TIniFile tooLong = TIniFile::FromText(std::string(TIniFile::MaxFileSize + 1, '\n'));
  EXPECT_EQ(tooLong.ReadResult().Status, IniReadStatus::Unreadable);
  EXPECT_EQ(tooLong.ReadResult().Reason, "larger than 1 MiB");
}

TEST(TIniFile, TextInMemoryFollowsTheTextRulesAndIsNeverSaved) {
  TIniFile ini = TIniFile::FromText("[A]\r\nk=1\r\n");
  EXPECT_EQ(ini.ReadInteger("a", "K", 0), 1);
  ini.WriteInteger("A", "k", 2);
  ini.WriteInteger("A", "j", 3);
  // Two changes are pending, yet no error comes back: text without a path has nowhere to be saved,
  // and that counts as success.
  EXPECT_EQ(ini.UpdateFile(), std::nullopt);
  EXPECT_EQ(ini.Text(), "[A]\r\nk=2\r\nj=3\r\n");

  TIniFile tooLong = TIniFile::FromText(std::string(TIniFile::MaxFileSize + 1, '\n'));
  // The rejected text is dropped, not cut short. Had any of it been kept, its newlines would stand
  // in front of the new section.
  tooLong.WriteInteger("A", "k", 1);
  EXPECT_EQ(tooLong.Text(), "[A]\nk=1\n") << "as if empty";
}

// The inner block ends the object's life before the check, so the destructor is covered as well as
// the constructor.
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

TEST(TIniFile, SavesOnlyWhatWasWrittenSinceTheLastSave) {
  TempDir dir;
  TIniFile ini((dir / "g.ini").string());
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 0);
  EXPECT_EQ(ini.UpdateFile(), std::nullopt);
  EXPECT_FALSE(fs::exists(dir / "g.ini")) << "nothing written, nothing saved";

  ini.WriteInteger("A", "k", 1);
  ASSERT_EQ(ini.UpdateFile(), std::nullopt);
  // Plays a change from outside. With nothing pending, the next save must leave this k=5 alone.
  WriteFile(dir / "g.ini", "[A]\nk=5\n");
  EXPECT_EQ(ini.UpdateFile(), std::nullopt);
  EXPECT_EQ(ReadFile(dir / "g.ini"), "[A]\nk=5\n") << "saved once already";
  // One new change saves the whole text held in memory, with no merging: k goes from 5 back to 1
  // and j=2 is added.
  ini.WriteInteger("A", "j", 2);
  ASSERT_EQ(ini.UpdateFile(), std::nullopt);
  EXPECT_EQ(ReadFile(dir / "g.ini"), "[A]\nk=1\nj=2\n") << "the text as this one holds it";
}

TEST(TIniFile, FailedSaveReportsThePathAndChangesNothing) {
  TempDir dir;
  WriteFile(dir / "plain", "not a folder");
  // The path leads through a plain file, so it can be neither read nor created: the read falls
  // back to the default and the save fails.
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

// Even for root, as in careful editors.
TEST(TIniFile, AFileNobodyMayWriteIsReadButNeverWrittenOver) {
  TempDir dir;
  WriteFile(dir / "g.ini", "[A]\nk=1\n");
  fs::permissions(dir / "g.ini", fs::perms::owner_read | fs::perms::group_read);
  TIniFile ini((dir / "g.ini").string());
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  ini.WriteInteger("A", "k", 2);
  EXPECT_EQ(ini.UpdateFile(), "Unable to write to " + (dir / "g.ini").string());
  fs::permissions(dir / "g.ini", fs::perms::owner_all);
  EXPECT_EQ(ReadFile(dir / "g.ini"), "[A]\nk=1\n");
}

TEST(TIniFile, BinaryBytesSurviveASave) {
  TempDir dir;
  const char raw[] = "\x00\xff[A]\x01\n[A]\nk=1\n\x7f\x00tail";
  const std::string binary(raw, sizeof raw - 1);
  WriteFile(dir / "b.ini", binary);
  TIniFile ini((dir / "b.ini").string());
  // The first line has [A] among other bytes and must not count as a section. If it did, k would
  // be looked for in that first section only, and the default 0 would come back.
  EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
  ini.WriteInteger("A", "k", 2);
  ASSERT_EQ(ini.UpdateFile(), std::nullopt);
  std::string expected = binary;
  // Only the digit changes; the bytes around it, NULs included, have to come through the read and
  // the save as they were.
  expected.replace(expected.find("k=1"), 3, "k=2");
  EXPECT_EQ(ReadFile(dir / "b.ini"), expected);
}

}  // namespace
}  // namespace grafwalk
