#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "support/run_as.h"
#include "support/temp_dir.h"

namespace grafwalk {
namespace {

namespace fs = std::filesystem;

using test::GiveToUnprivileged;
using test::IsRoot;
using test::ReadFile;
using test::RunAs;
using test::TempDir;
using test::User;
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

TEST(TIniFile, EveryCarriageReturnEndsALine) {
  // A lone CR, CR CR LF, and a CR before CR CR LF, which leaves an empty line.
  TIniFile ini = TIniFile::FromText("[A]\r\r\nk=1\rj=2\r\r\r\nm=3\r[B]\rn=4");
  EXPECT_EQ(ini.ReadInteger("A", "k", -1), 1);
  EXPECT_EQ(ini.ReadInteger("A", "j", -1), 2);
  EXPECT_EQ(ini.ReadInteger("A", "m", -1), 3);
  EXPECT_EQ(ini.ReadInteger("B", "n", -1), 4);
  ini.WriteInteger("A", "j", -20);
  ini.WriteInteger("A", "p", 5);
  ini.WriteInteger("B", "q", 6);
  EXPECT_EQ(ini.Text(), "[A]\r\r\nk=1\rj=-20\r\r\r\nm=3\rp=5\r\r\n[B]\rn=4\r\r\nq=6\r\r\n");
}

TEST(TIniFile, AnAddedLineNeverRunsIntoTheLineEndAfterIt) {
  // A lone CR before the blank CR LF line would read back as CR CR LF.
  TIniFile ini = TIniFile::FromText("[A]\rk=1\r\n\r\n[B]\r\nm=2\n\n");
  ini.WriteInteger("A", "j", 3);
  ini.WriteInteger("B", "n", 4);
  EXPECT_EQ(ini.Text(), "[A]\rk=1\r\nj=3\r\n\r\n[B]\r\nm=2\nn=4\r\n\n");
  TIniFile again = TIniFile::FromText(ini.Text());
  EXPECT_EQ(again.ReadInteger("A", "j", 0), 3);
  EXPECT_EQ(again.ReadInteger("B", "n", 0), 4);
}

TEST(TIniFile, AByteOrderMarkIsKeptButNotRead) {
  const std::string bom = "\xEF\xBB\xBF";
  TIniFile marked = TIniFile::FromText(bom + "[A]\nk=1\n");
  EXPECT_EQ(marked.ReadInteger("A", "k", 0), 1);
  marked.WriteInteger("A", "k", 2);
  EXPECT_EQ(marked.Text(), bom + "[A]\nk=2\n");

  TIniFile onlyTheMark = TIniFile::FromText(bom);
  onlyTheMark.WriteInteger("A", "k", 1);
  EXPECT_EQ(onlyTheMark.Text(), bom + "[A]\nk=1\n");

  TIniFile markInside = TIniFile::FromText("[A]\n" + bom + "k=1\n");
  EXPECT_EQ(markInside.ReadInteger("A", "k", 0), 0) << "only at the very start is it a mark";
}

TEST(TIniFile, ReportsHowTheReadWent) {
  TempDir dir;
  WriteFile(dir / "g.ini", "[A]\nk=1\n");
  TIniFile present((dir / "g.ini").string());
  EXPECT_EQ(present.ReadResult().Status, IniReadStatus::Read);

  TIniFile absent((dir / "none.ini").string());
  EXPECT_EQ(absent.ReadResult().Status, IniReadStatus::Missing);
  EXPECT_EQ(absent.ReadResult().Reason, "No such file or directory");

  TIniFile text = TIniFile::FromText("[A]\nk=1\n");
  EXPECT_EQ(text.ReadResult().Status, IniReadStatus::Read);
  TIniFile tooLong = TIniFile::FromText(std::string(TIniFile::MaxFileSize + 1, '\n'));
  EXPECT_EQ(tooLong.ReadResult().Status, IniReadStatus::Unreadable);
  EXPECT_EQ(tooLong.ReadResult().Reason, "larger than 1 MiB");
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

TEST(SaveTempName, FitsTheNameLimitAndIsTheSameAtEverySave) {
  EXPECT_EQ(SaveTempName("g.ini"), ".g.ini.grafwalk-save");
  const std::string suffix = ".grafwalk-save";
  for (const std::size_t length : {1, 200, 240, 241, 242, 250, 255, 4000}) {
    const std::string name(length, 'n');
    const std::string temp = SaveTempName(name);
    EXPECT_LE(temp.size(), 255u) << length;
    EXPECT_EQ(temp, SaveTempName(name));
    EXPECT_EQ(temp.front(), '.');
    EXPECT_TRUE(temp.ends_with(suffix)) << temp;
  }
  const std::string stem(250, 'n');
  EXPECT_NE(SaveTempName(stem + "a.ini"), SaveTempName(stem + "b.ini"));
  EXPECT_LE(SaveTempName(stem, 143).size(), 143u) << "eCryptfs allows 143 bytes";

  std::string cyrillic;
  for (int i = 0; i < 200; ++i) {
    cyrillic += "\xD0\xB3";  // г
  }
  const std::string temp = SaveTempName(cyrillic);
  const std::size_t prefix = temp.size() - 1 - 1 - 16 - suffix.size();
  EXPECT_EQ(prefix % 2, 0u) << "a two-byte letter is not cut";
  EXPECT_EQ(temp.compare(1, prefix, cyrillic, 0, prefix), 0);
}

// What a save does to a file that is already there, by who may do what.
enum class Expect { Replaced, InPlace, Refused };

struct SaveCase {
  const char* Name;
  User As;
  bool NeedsRoot;  // to give a file to another user
  Expect Outcome;
  // Makes the graph file in the folder work and gives the path to save.
  fs::path (*Arrange)(const fs::path& work);
  const char* AlsoNew = nullptr;  // another name in work that must show the new text
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.Name; }

const std::string kOldText = "; hand written\r\n[A]\r\nk=1\r\n";
const std::string kNewText = "; hand written\r\n[A]\r\nk=2\r\n";
constexpr const char* kSuffix = ".grafwalk-save";

fs::path MakeFile(const fs::path& path, fs::perms perms) {
  WriteFile(path, kOldText);
  fs::permissions(path, perms);
  return path;
}

constexpr fs::perms kRw_r_____ = fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read;
constexpr fs::perms kRw_r__r__ = kRw_r_____ | fs::perms::others_read;
constexpr fs::perms kR__r__r__ = fs::perms::owner_read | fs::perms::group_read |
                                 fs::perms::others_read;
constexpr fs::perms kRwxr_xr_x = fs::perms::owner_all | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec;
constexpr fs::perms kR_xr_xr_x = kRwxr_xr_x & ~fs::perms::owner_write;

const SaveCase kSaveCases[] = {
    {"PlainFile", User::Self, false, Expect::Replaced,
     [](const fs::path& work) { return MakeFile(work / "g.ini", kRw_r_____); }},
    {"ReadOnlyFolderWritableFile", User::Unprivileged, false, Expect::InPlace,
     [](const fs::path& work) {
       const fs::path file = MakeFile(work / "g.ini", kRw_r__r__);
       GiveToUnprivileged(file);
       GiveToUnprivileged(work);
       fs::permissions(work, kR_xr_xr_x);
       return file;
     }},
    // Root could create files there, but the folder says nobody should.
    {"ReadOnlyFolderWritableFileAsSelf", User::Self, false, Expect::InPlace,
     [](const fs::path& work) {
       const fs::path file = MakeFile(work / "g.ini", kRw_r__r__);
       fs::permissions(work, kR_xr_xr_x);
       return file;
     }},
    {"HardLink", User::Self, false, Expect::InPlace,
     [](const fs::path& work) {
       const fs::path file = MakeFile(work / "g.ini", kRw_r__r__);
       fs::create_hard_link(file, work / "other.ini");
       return file;
     },
     "other.ini"},
    {"OwnerAndGroupOfAnotherUser", User::Self, true, Expect::Replaced,
     [](const fs::path& work) {
       const fs::path file = MakeFile(work / "g.ini", kRw_r_____);
       GiveToUnprivileged(file);
       return file;
     }},
    // Writable for nobody through its group, but nobody cannot give a new
    // file root as its owner.
    {"GroupWritableFileOfAnotherUser", User::Unprivileged, true, Expect::InPlace,
     [](const fs::path& work) {
       const fs::path file = MakeFile(work / "g.ini", kRw_r__r__ | fs::perms::group_write);
       EXPECT_EQ(::chown(file.c_str(), 0, test::kNobody), 0);
       GiveToUnprivileged(work);
       return file;
     }},
    // Even for root, as in careful editors.
    {"WriteProtectedFile", User::Self, false, Expect::Refused,
     [](const fs::path& work) { return MakeFile(work / "g.ini", kR__r__r__); }},
    {"WriteProtectedFileUnprivileged", User::Unprivileged, false, Expect::Refused,
     [](const fs::path& work) {
       const fs::path file = MakeFile(work / "g.ini", kR__r__r__);
       GiveToUnprivileged(file);
       GiveToUnprivileged(work);
       return file;
     }},
    // The folder would let nobody rename over the file, the file says no.
    {"AnotherUsersFileInOwnFolder", User::Unprivileged, true, Expect::Refused,
     [](const fs::path& work) {
       const fs::path file = MakeFile(work / "g.ini", kRw_r__r__);
       GiveToUnprivileged(work);
       return file;
     }},
    {"FileNameOf250Bytes", User::Self, false, Expect::Replaced,
     [](const fs::path& work) {
       return MakeFile(work / (std::string(246, 'n') + ".ini"), kRw_r__r__);
     }},
    {"TemporaryFileLeftByACrash", User::Self, false, Expect::Replaced,
     [](const fs::path& work) {
       WriteFile(work / SaveTempName("g.ini"), kOldText);
       return MakeFile(work / "g.ini", kRw_r__r__);
     }},
    {"TemporaryFileLeftByACrashBesideAHardLink", User::Self, false, Expect::InPlace,
     [](const fs::path& work) {
       WriteFile(work / SaveTempName("g.ini"), kOldText);
       const fs::path file = MakeFile(work / "g.ini", kRw_r__r__);
       fs::create_hard_link(file, work / "other.ini");
       return file;
     },
     "other.ini"},
    {"SymbolicLink", User::Self, false, Expect::Replaced,
     [](const fs::path& work) {
       fs::create_directories(work / "real");
       MakeFile(work / "real" / "g.ini", kRw_r__r__);
       fs::create_symlink(fs::path("real") / "g.ini", work / "link.ini");
       return work / "link.ini";
     },
     "real/g.ini"},
};

// Every name below root, with "@" for a link and "/" for a folder; the
// temporary files of a save left out.
std::set<std::string> NamesBelow(const fs::path& root) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (!name.ends_with(kSuffix)) {
      names.insert(name + (entry.is_symlink() ? "@" : entry.is_directory() ? "/" : ""));
    }
  }
  return names;
}

bool HasSaveTempFiles(const fs::path& root) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().ends_with(kSuffix)) {
      return true;
    }
  }
  return false;
}

class SaveTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveTest, KeepsTheFilesIdentityOrLeavesItAlone) {
  const SaveCase& c = GetParam();
  if (c.NeedsRoot && !IsRoot()) {
    GTEST_SKIP() << "only root can give a file to another user";
  }
  TempDir dir;
  const fs::path work = dir / "work";
  fs::create_directories(work);
  const fs::path path = c.Arrange(work);
  const std::set<std::string> names = NamesBelow(dir.Path);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  const std::string said = RunAs(c.As, [&] {
    TIniFile ini(path.string());
    if (ini.ReadInteger("A", "k", 0) != 1) {
      return std::string("not read");
    }
    ini.WriteInteger("A", "k", 2);
    return ini.UpdateFile().value_or("saved");
  });
  fs::permissions(work, kRwxr_xr_x);  // so that the folder can be cleared away

  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  if (c.Outcome == Expect::Refused) {
    EXPECT_EQ(said, "Unable to write to " + path.string());
    EXPECT_EQ(ReadFile(path), kOldText);
  } else {
    EXPECT_EQ(said, "saved");
    EXPECT_EQ(ReadFile(path), kNewText);
  }
  if (c.AlsoNew != nullptr) {
    EXPECT_EQ(ReadFile(work / c.AlsoNew), kNewText);
  }
  if (c.Outcome == Expect::Replaced) {
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced in one rename";
  } else {
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place or not at all";
  }
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_nlink, before.st_nlink);
  EXPECT_EQ(NamesBelow(dir.Path), names);
  EXPECT_FALSE(HasSaveTempFiles(dir.Path));
}

INSTANTIATE_TEST_SUITE_P(TIniFile, SaveTest, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace grafwalk
