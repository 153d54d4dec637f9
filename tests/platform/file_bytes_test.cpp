/*
 * Tests reading a whole file into a string and saving a string over a file, on real files in a
 * temporary folder. Reads go through ReadAs, which turns the outcome into one line of text. Saves
 * are mostly driven by a table: a row arranges a file, the save runs as the row's user, and the
 * file's text, inode, owner, mode and link count are compared with those before. Folder listings
 * show whether a name was added or lost, or a temporary file left.
 */
#include "platform/file_bytes.h"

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

constexpr std::size_t kLimit = std::size_t{1} << 20;

std::string StatusName(FileReadStatus status) {
  switch (status) {
    case FileReadStatus::Read:
      return "read";
    case FileReadStatus::Missing:
      return "missing";
    case FileReadStatus::Unreadable:
      return "unreadable";
  }
  return "?";
}

// "read 5 bytes", or how it went otherwise and why.
std::string ReadAs(User user, const fs::path& path, std::size_t limit, std::string* bytes) {
  return RunAs(user, [&] {
    // Filled beforehand so that a read has to replace the contents, not append to them: an empty
    // file must bring the size from 9 down to 0.
    std::string read = "left over";
    const FileReadResult result = ReadFileBytes(path.string(), limit, read);
    if (result.Status != FileReadStatus::Read) {
      return StatusName(result.Status) + ": " + result.Reason;
    }
    if (bytes != nullptr) {
      *bytes = read;
    }
    return "read " + std::to_string(read.size()) + " bytes";
  });
}

TEST(ReadFileBytes, GivesTheBytesAsTheyStand) {
  TempDir dir;
  const char raw[] = "\xEF\xBB\xBF[A]\r\r\n\x00\xff=\r";
  // The length is given because the text holds a NUL, where a plain conversion would stop. The 1
  // taken off is the literal's own terminator, which leaves 13 bytes.
  const std::string binary(raw, sizeof raw - 1);
  WriteFile(dir / "b.ini", binary);
  std::string bytes;
  EXPECT_EQ(ReadAs(User::Self, dir / "b.ini", kLimit, &bytes), "read 13 bytes");
  EXPECT_EQ(bytes, binary);

  WriteFile(dir / "empty.ini", "");
  EXPECT_EQ(ReadAs(User::Self, dir / "empty.ini", kLimit, &bytes), "read 0 bytes");
  EXPECT_EQ(bytes, "") << "nothing left of what the string held";
}

// A file of the given size read with the given limit.
struct LimitCase {
  std::size_t Size;
  std::size_t Limit;
  const char* Said;
};

// A file exactly as large as its limit is accepted and one byte more is refused, as 16 and 17
// show. A limit of 0 is a real limit, which only an empty file passes.
TEST(ReadFileBytes, ReadsNothingBeyondTheLimit) {
  const LimitCase cases[] = {
      {0, 0, "read 0 bytes"},
      {1, 0, "unreadable: larger than 0 bytes"},
      {16, 16, "read 16 bytes"},
      {17, 16, "unreadable: larger than 16 bytes"},
      {5000, 4097, "unreadable: larger than 4097 bytes"},
      {4097, 4097, "read 4097 bytes"},
      {kLimit, kLimit, "read 1048576 bytes"},
      {kLimit + 1, kLimit, "unreadable: larger than 1 MiB"},
  };
  TempDir dir;
  for (const LimitCase& c : cases) {
    WriteFile(dir / "g.ini", std::string(c.Size, 'x'));
    EXPECT_EQ(ReadAs(User::Self, dir / "g.ini", c.Limit, nullptr), c.Said)
        << c.Size << " bytes, at most " << c.Limit;
  }
}

// Files under /proc say they hold nothing and still give their text.
TEST(ReadFileBytes, TakesTheSizeAsAHintOnly) {
  const fs::path status = "/proc/self/status";
  struct stat info {};
  if (::stat(status.c_str(), &info) != 0 || info.st_size != 0) {
    GTEST_SKIP() << "no file that tells a size of 0 and holds more";
  }
  std::string bytes;
  EXPECT_EQ(ReadAs(User::Self, status, kLimit, &bytes).substr(0, 5), "read ");
  EXPECT_TRUE(bytes.starts_with("Name:")) << bytes.substr(0, 40);
  // The reported size of 0 would pass a check made before reading, so the limit has to hold for
  // the bytes that really arrive.
  EXPECT_EQ(ReadAs(User::Self, status, 16, nullptr), "unreadable: larger than 16 bytes");
}

TEST(ReadFileBytes, OpensNothingButARegularFile) {
  TempDir dir;
  // Mode 0755 lets another user into the folder, so the refusal for private.ini comes from the
  // file's own mode.
  fs::permissions(dir.Path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  fs::create_directories(dir / "folder.ini");
  // Opening it for reading would wait for a writer.
  ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0644), 0);
  WriteFile(dir / "plain", "x");
  WriteFile(dir / "private.ini", "x");
  // Writable but not readable. Root may read it all the same, hence the unprivileged user in the
  // check below.
  fs::permissions(dir / "private.ini", fs::perms::owner_write);

  EXPECT_EQ(ReadAs(User::Self, dir / "none.ini", kLimit, nullptr),
            "missing: No such file or directory");
  EXPECT_EQ(ReadAs(User::Self, dir / "folder.ini", kLimit, nullptr),
            "unreadable: not a regular file");
  EXPECT_EQ(ReadAs(User::Self, dir / "pipe.ini", kLimit, nullptr),
            "unreadable: not a regular file");
  EXPECT_EQ(ReadAs(User::Self, "/dev/null", kLimit, nullptr), "unreadable: not a regular file");
  EXPECT_EQ(ReadAs(User::Self, dir / "plain" / "g.ini", kLimit, nullptr),
            "unreadable: Not a directory");
  EXPECT_EQ(ReadAs(User::Unprivileged, dir / "private.ini", kLimit, nullptr),
            "unreadable: Permission denied");
}

// A unit is used only if it divides the limit exactly, so nothing is rounded: 1049600 bytes are
// 1025 KiB, while 1536 is 1.5 KiB and stays in bytes. 0 divides by every unit and is still given
// in bytes.
TEST(TooLargeReason, NamesTheLimitInItsLargestWholeUnit) {
  const std::pair<std::size_t, const char*> cases[] = {
      {std::size_t{1} << 20, "larger than 1 MiB"},
      {std::size_t{3} << 20, "larger than 3 MiB"},
      {1024, "larger than 1 KiB"},
      {(std::size_t{1} << 20) + 1024, "larger than 1025 KiB"},
      {1536, "larger than 1536 bytes"},
      {16, "larger than 16 bytes"},
      {1, "larger than 1 byte"},
      {0, "larger than 0 bytes"},
  };
  for (const auto& [limit, reason] : cases) {
    EXPECT_EQ(TooLargeReason(limit), reason) << limit;
  }
}

TEST(SaveTempName, FitsTheNameLimitAndIsTheSameAtEverySave) {
  EXPECT_EQ(SaveTempName("g.ini"), ".g.ini.grafwalk-save");
  const std::string suffix = ".grafwalk-save";
  // The dot in front and the 14-byte suffix leave 240 of 255 bytes for the name, so 240 still fits
  // whole and 241 is the first length that has to be shortened.
  for (const std::size_t length : {1, 200, 240, 241, 242, 250, 255, 4000}) {
    const std::string name(length, 'n');
    const std::string temp = SaveTempName(name);
    EXPECT_LE(temp.size(), 255u) << length;
    EXPECT_EQ(temp, SaveTempName(name));
    EXPECT_EQ(temp.front(), '.');
    EXPECT_TRUE(temp.ends_with(suffix)) << temp;
  }
  const std::string stem(250, 'n');
  // Both names have 255 bytes and differ only in the 251st, past any start that could be kept, so
  // shortening must not make them equal.
  EXPECT_NE(SaveTempName(stem + "a.ini"), SaveTempName(stem + "b.ini"));
  EXPECT_LE(SaveTempName(stem, 143).size(), 143u) << "eCryptfs allows 143 bytes";

  std::string cyrillic;
  for (int i = 0; i < 200; ++i) {
    cyrillic += "\xD0\xB3";  // г
  }
  const std::string temp = SaveTempName(cyrillic);
  // Counts a shortened name as the dot, the kept start, 17 more bytes and the suffix. With 255
  // bytes in all, 255 - 1 - 17 - 14 = 223 are left for the start, an odd number that would cut a
  // two-byte letter, so at most 222 can be kept.
  const std::size_t prefix = temp.size() - 1 - 1 - 16 - suffix.size();
  EXPECT_EQ(prefix % 2, 0u) << "a two-byte letter is not cut";
  EXPECT_EQ(temp.compare(1, prefix, cyrillic, 0, prefix), 0);
}

// What a save does to a file that is already there, by who may do what.
enum class Expect { Replaced, InPlace, Refused };

// Name also becomes part of the test's name, so it must be unique and made of letters and digits.
// Arrange runs as the test's own user before the save; being a plain function pointer, it takes
// only lambdas that capture nothing.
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
  // Comes after the text, since a normal user could not write to a file already made read-only.
  // Setting the mode outright also makes it independent of the umask.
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

// A file is expected to be replaced where the new one can keep its identity, written in place
// where a rename would change that identity or the folder takes no new files, and refused where
// the user may not write to the file itself.
const SaveCase kSaveCases[] = {
    {"PlainFile", User::Self, false, Expect::Replaced,
     [](const fs::path& work) { return MakeFile(work / "g.ini", kRw_r_____); }},
    {"ReadOnlyFolderWritableFile", User::Unprivileged, false, Expect::InPlace,
     [](const fs::path& work) {
       const fs::path file = MakeFile(work / "g.ini", kRw_r__r__);
       GiveToUnprivileged(file);
       GiveToUnprivileged(work);
       // Comes last, once the file is there. A folder without write permission takes neither a
       // temporary file nor a rename, which leaves only writing into the file.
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
       // A rename would give only g.ini the new text and leave other.ini with the old one.
       fs::create_hard_link(file, work / "other.ini");
       return file;
     },
     "other.ini"},
    {"OwnerAndGroupOfAnotherUser", User::Self, true, Expect::Replaced,
     [](const fs::path& work) {
       const fs::path file = MakeFile(work / "g.ini", kRw_r_____);
       // A file newly made by root would belong to root, so the save has to hand the old owner and
       // group on to it.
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
       // 246 + 4 = 250 bytes. The dot and the suffix would make 265 for the temporary file, over
       // the 255 allowed, so this save depends on the shortened name.
       return MakeFile(work / (std::string(246, 'n') + ".ini"), kRw_r__r__);
     }},
    {"TemporaryFileLeftByACrash", User::Self, false, Expect::Replaced,
     [](const fs::path& work) {
       // The save uses this same name, so it has to cope with the file in its way and must not
       // leave it behind.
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
       // The target is relative to the link's folder. A rename over link.ini would turn the link
       // into a file and leave real/g.ini old, so the save has to follow the link.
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
      // The link is asked about first because is_directory follows links and would list a link to
      // a folder as a folder.
      names.insert(name + (entry.is_symlink() ? "@" : entry.is_directory() ? "/" : ""));
    }
  }
  return names;
}

// NamesBelow leaves these files out so that rows starting with a leftover still get equal
// listings; whether the leftover is gone is checked here.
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
  // stat follows links, so in the SymbolicLink row these are the values of real/g.ini, while the
  // listing shows that link.ini is still a link.
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  const std::string said = RunAs(c.As, [&] {
    std::string bytes;
    // A failed read gives a third answer that matches neither expectation, so a badly arranged
    // file is not taken for a refusal.
    if (ReadFileBytes(path.string(), kLimit, bytes).Status != FileReadStatus::Read ||
        bytes != kOldText) {
      return "not read";
    }
    return SaveFileBytes(path.string(), kNewText) ? "saved" : "refused";
  });
  fs::permissions(work, kRwxr_xr_x);  // so that the folder can be cleared away

  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  if (c.Outcome == Expect::Refused) {
    EXPECT_EQ(said, "refused");
    EXPECT_EQ(ReadFile(path), kOldText);
  } else {
    EXPECT_EQ(said, "saved");
    EXPECT_EQ(ReadFile(path), kNewText);
  }
  if (c.AlsoNew != nullptr) {
    EXPECT_EQ(ReadFile(work / c.AlsoNew), kNewText);
  }
  if (c.Outcome == Expect::Replaced) {
    // The new file exists beside the old one until the rename, so the two cannot share an inode
    // number.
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

INSTANTIATE_TEST_SUITE_P(SaveFileBytes, SaveTest, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST(SaveFileBytes, MakesANewFileAsTheUserWouldExpect) {
  TempDir dir;
  // The mask belongs to the whole process, so it is put back before any check can leave the test.
  // The usual 0666 for new files less 022 gives the 0644 expected below.
  const ::mode_t oldMask = ::umask(022);
  const bool saved = SaveFileBytes((dir / "new.ini").string(), kNewText);
  ::umask(oldMask);
  ASSERT_TRUE(saved);
  EXPECT_EQ(ReadFile(dir / "new.ini"), kNewText);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "new.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u) << "readable by others, as the mask lets it be";
  EXPECT_FALSE(HasSaveTempFiles(dir.Path));
}

TEST(SaveFileBytes, LeavesAloneWhatIsNotARegularFile) {
  TempDir dir;
  fs::create_directories(dir / "folder.ini");
  ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0644), 0);
  WriteFile(dir / "plain", "not a folder");
  // The last two have a plain file and a missing folder as parent; the listing below shows that
  // the missing folder is not created.
  for (const char* name : {"folder.ini", "pipe.ini", "plain/g.ini", "none/g.ini"}) {
    EXPECT_FALSE(SaveFileBytes((dir / name).string(), kNewText)) << name;
  }
  EXPECT_TRUE(fs::is_directory(dir / "folder.ini"));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.ini"));
  EXPECT_EQ(ReadFile(dir / "plain"), "not a folder");
  EXPECT_EQ(NamesBelow(dir.Path), (std::set<std::string>{"folder.ini/", "pipe.ini", "plain"}));
  EXPECT_FALSE(HasSaveTempFiles(dir.Path));
}

}  // namespace
}  // namespace grafwalk
