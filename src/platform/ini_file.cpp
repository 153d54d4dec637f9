#include "platform/ini_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "platform/int_conv.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#endif

namespace grafwalk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kTooLarge = "larger than 1 MiB";
constexpr const char* kNotRegular = "not a regular file";

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// Names are hashed and compared a byte at a time in the inner loop of reading
// and writing; a table lowers a letter without a test of its own.
constexpr std::array<unsigned char, 256> kLowerAscii = [] {
  std::array<unsigned char, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i - 'A' + 'a' : i);
  }
  return table;
}();

unsigned char LowerAscii(char ch) { return kLowerAscii.data()[static_cast<unsigned char>(ch)]; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  const char* p = a.data();
  const char* q = b.data();
  for (const char* end = p + a.size(); p != end; ++p, ++q) {
    if (LowerAscii(*p) != LowerAscii(*q)) {
      return false;
    }
  }
  return true;
}

// FNV-1a over the name in lower case, seeded with the section for keys, and
// mixed at the end so that its low bits can pick the slot.
std::uint64_t NameHash(std::string_view name, std::uint64_t seed) {
  std::uint64_t hash = 14695981039346656037ULL ^ seed;
  for (const char *p = name.data(), *end = p + name.size(); p != end; ++p) {
    hash = (hash ^ LowerAscii(*p)) * 1099511628211ULL;
  }
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDULL;
  return hash ^ (hash >> 33);
}

std::uint64_t KeySeed(std::uint32_t sectionNo) {
  return (std::uint64_t{sectionNo} + 1) * 0x9E3779B97F4A7C15ULL;
}

std::size_t SlotsFor(std::size_t count) {
  return std::bit_ceil(std::max<std::size_t>(8, 2 * count));
}

// The slot of the entry for which same() holds, or else the free slot where
// such an entry goes. An index is at most half full, so there is always one.
template <typename Same>
std::size_t SlotOf(const std::vector<std::uint32_t>& slots, std::uint64_t hash, Same same) {
  const std::uint32_t* slot = slots.data();
  const std::size_t mask = slots.size() - 1;
  std::size_t i = hash & mask;
  while (slot[i] != 0 && !same(slot[i] - 1)) {
    i = (i + 1) & mask;
  }
  return i;
}

// Makes room for one more entry. Every number below index.Count is in the
// index, so hashOf is all that a larger one needs.
template <typename Index, typename HashOf>
void MakeRoom(Index& index, HashOf hashOf) {
  if (2 * (index.Count + 1) <= index.Slots.size()) {
    return;
  }
  index.Slots.assign(SlotsFor(index.Count + 1), 0);
  for (std::uint32_t no = 0; no < index.Count; ++no) {
    index.Slots[SlotOf(index.Slots, hashOf(no), [](std::uint32_t) { return false; })] = no + 1;
  }
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// One line: its text is [Start, End), its line end [End, Next).
struct LineSpan {
  std::size_t Start = 0;
  std::size_t End = 0;
  std::size_t Next = 0;
};

std::size_t LineEnd(std::string_view bytes, std::size_t from) {
  const char* data = bytes.data();
  while (from < bytes.size() && data[from] != '\n' && data[from] != '\r') {
    ++from;
  }
  return from;
}

// The line that starts at start and whose text ends at end.
LineSpan LineAt(std::string_view bytes, std::size_t start, std::size_t end) {
  LineSpan line{start, end, end};
  const auto at = [&](std::size_t i, char ch) { return i < bytes.size() && bytes.data()[i] == ch; };
  if (end == bytes.size()) {
    return line;
  }
  if (at(end, '\r') && at(end + 1, '\n')) {
    line.Next = end + 2;
  } else if (at(end, '\r') && at(end + 1, '\r') && at(end + 2, '\n')) {
    // What a CR LF file becomes after a second conversion of its line ends.
    line.Next = end + 3;
  } else {
    line.Next = end + 1;
  }
  return line;
}

// Finds the next CR or LF with memchr, remembering where the next of each is,
// so that the whole text is searched once for each.
class LineEndFinder {
 public:
  explicit LineEndFinder(std::string_view bytes)
      : Bytes(bytes), NextCr(Find('\r', 0)), NextLf(Find('\n', 0)) {}

  std::size_t From(std::size_t pos) {
    if (NextCr < pos) {
      NextCr = Find('\r', pos);
    }
    if (NextLf < pos) {
      NextLf = Find('\n', pos);
    }
    return std::min(NextCr, NextLf);
  }

 private:
  std::size_t Find(char ch, std::size_t pos) const {
    const void* hit = std::memchr(Bytes.data() + pos, ch, Bytes.size() - pos);
    return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - Bytes.data())
                          : Bytes.size();
  }

  std::string_view Bytes;
  std::size_t NextCr;
  std::size_t NextLf;
};

enum class LineKind { Other, Header, Key };

struct LineInfo {
  LineKind Kind = LineKind::Other;
  std::size_t NameStart = 0;
  std::size_t NameEnd = 0;
};

LineInfo Classify(std::string_view bytes, const LineSpan& line) {
  const char* data = bytes.data();
  std::size_t start = line.Start;
  std::size_t end = line.End;
  while (start < end && IsBlank(data[start])) {
    ++start;
  }
  while (end > start && IsBlank(data[end - 1])) {
    --end;
  }
  if (start == end || data[start] == ';') {
    return {};
  }
  const auto trimmedName = [&](std::size_t from, std::size_t to, LineKind kind) {
    while (from < to && IsBlank(data[from])) {
      ++from;
    }
    while (to > from && IsBlank(data[to - 1])) {
      --to;
    }
    return LineInfo{kind, from, to};
  };
  const std::string_view text = bytes.substr(start, end - start);
  if (text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
      return {};
    }
    return trimmedName(start + 1, start + close, LineKind::Header);
  }
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    return {};
  }
  const LineInfo key = trimmedName(start, start + eq, LineKind::Key);
  return key.NameStart == key.NameEnd ? LineInfo{} : key;
}

template <typename Visit>
void ForEachLine(std::string_view bytes, std::size_t start, Visit visit) {
  LineEndFinder ends(bytes);
  while (start < bytes.size()) {
    const LineSpan line = LineAt(bytes, start, ends.From(start));
    visit(line, Classify(bytes, line));
    start = line.Next;
  }
}

std::string ErrorText(int error) { return std::generic_category().message(error); }

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char ch : text) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 1099511628211ULL;
  }
  return hash;
}

fs::path ResolveLinks(fs::path target) {
  std::error_code ec;
  // A bounded walk, so that a loop of links cannot hang the save.
  for (int hop = 0; hop < 40 && fs::is_symlink(target, ec); ++hop) {
    fs::path link = fs::read_symlink(target, ec);
    if (ec) {
      break;
    }
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target;
}

#if defined(__unix__) || defined(__APPLE__)

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : Fd(fd) {}
  ~FileDescriptor() {
    if (Fd >= 0) {
      ::close(Fd);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  bool IsOpen() const { return Fd >= 0; }
  int Get() const { return Fd; }
  bool Close() {
    const int fd = Fd;
    Fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int Fd;
};

IniReadResult ReadWholeFile(const std::string& path, std::string& bytes) {
  struct stat info {};
  // Looked at before opening, so that opening a device or a pipe never blocks
  // or has effects of its own.
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    return {error == ENOENT ? IniReadStatus::Missing : IniReadStatus::Unreadable,
            ErrorText(error)};
  }
  if (!S_ISREG(info.st_mode)) {
    return {IniReadStatus::Unreadable, kNotRegular};
  }
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.IsOpen()) {
    return {IniReadStatus::Unreadable, ErrorText(errno)};
  }
  if (::fstat(file.Get(), &info) != 0) {
    return {IniReadStatus::Unreadable, ErrorText(errno)};
  }
  if (!S_ISREG(info.st_mode)) {
    return {IniReadStatus::Unreadable, kNotRegular};
  }
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > TIniFile::MaxFileSize) {
    return {IniReadStatus::Unreadable, kTooLarge};
  }
  // The size is only a hint: a file may grow while it is read, and some
  // report no size at all. One byte past the limit tells that it is too large.
  const std::size_t limit = TIniFile::MaxFileSize + 1;
  bytes.resize(std::min(limit, static_cast<std::size_t>(info.st_size) + 1));
  std::size_t total = 0;
  while (true) {
    if (total == bytes.size()) {
      if (total == limit) {
        break;
      }
      bytes.resize(std::min(limit, std::max<std::size_t>(2 * total, 4096)));
    }
    const ::ssize_t got = ::read(file.Get(), bytes.data() + total, bytes.size() - total);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return {IniReadStatus::Unreadable, ErrorText(errno)};
    }
    if (got == 0) {
      break;
    }
    total += static_cast<std::size_t>(got);
  }
  if (total > TIniFile::MaxFileSize) {
    return {IniReadStatus::Unreadable, kTooLarge};
  }
  bytes.resize(total);
  return {};
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ::ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Whether the user may write path, the way a careful editor decides it: even
// root leaves alone what no permission bit lets anyone write (vim calls such a
// file read-only and will not write it without being forced).
bool MayWrite(const fs::path& path, mode_t mode, int access) {
  return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) == 0;
}

bool FolderTakesNewFiles(const fs::path& folder) {
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && MayWrite(folder, info.st_mode, W_OK | X_OK);
}

std::size_t NameMax(const fs::path& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// Gives a new file the owner, group and permission bits of the old one, and
// tells whether all three took.
bool TakeIdentity(int fd, const struct stat& old) {
  constexpr mode_t kBits = 07777;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 || ::fchmod(fd, old.st_mode & kBits) != 0) {
    return false;
  }
  struct stat now {};
  return ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
         (now.st_mode & kBits) == (old.st_mode & kBits);
}

bool SyncFolder(const fs::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.IsOpen()) {
    return false;
  }
  // Some file systems cannot flush a folder; there the rename is all there is.
  return (::fsync(dir.Get()) == 0 || errno == EINVAL) && dir.Close();
}

enum class ReplaceOutcome { Replaced, Failed, WriteInPlace };

// Writes the text to the temporary file and renames it over the target. With
// an old file, a rename that would not keep its identity is not done.
ReplaceOutcome Replace(const fs::path& target, const fs::path& temp, const fs::path& folder,
                       std::string_view text, const struct stat* old) {
  FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             old != nullptr ? 0600 : 0666));
  if (!file.IsOpen()) {
    return ReplaceOutcome::Failed;
  }
  const auto discard = [&](ReplaceOutcome outcome) {
    if (file.IsOpen()) {
      file.Close();
    }
    ::unlink(temp.c_str());
    return outcome;
  };
  if (old != nullptr && !TakeIdentity(file.Get(), *old)) {
    return discard(ReplaceOutcome::WriteInPlace);
  }
  if (!WriteAll(file.Get(), text) || ::fsync(file.Get()) != 0 || !file.Close()) {
    return discard(ReplaceOutcome::Failed);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    // A file that is a mount point of its own, or in a sticky folder, cannot
    // be renamed over but can still be written.
    return discard(old != nullptr ? ReplaceOutcome::WriteInPlace : ReplaceOutcome::Failed);
  }
  return SyncFolder(folder) ? ReplaceOutcome::Replaced : ReplaceOutcome::Failed;
}

bool WriteInPlace(const fs::path& target, std::string_view text) {
  FileDescriptor file(
      ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return false;
  }
  return WriteAll(file.Get(), text) &&
         ::ftruncate(file.Get(), static_cast<off_t>(text.size())) == 0 &&
         ::fsync(file.Get()) == 0 && file.Close();
}

bool SaveText(const std::string& path, std::string_view text) {
  const fs::path target = ResolveLinks(fs::path(path));
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    return false;
  }
  if (exists && (!S_ISREG(old.st_mode) || !MayWrite(target, old.st_mode, W_OK))) {
    return false;
  }
  const fs::path temp = folder / SaveTempName(target.filename().string(), NameMax(folder));
  ::unlink(temp.c_str());  // left by a save that did not finish
  if (!exists) {
    return Replace(target, temp, folder, text, nullptr) == ReplaceOutcome::Replaced;
  }
  if (old.st_nlink == 1 && FolderTakesNewFiles(folder)) {
    const ReplaceOutcome outcome = Replace(target, temp, folder, text, &old);
    if (outcome != ReplaceOutcome::WriteInPlace) {
      return outcome == ReplaceOutcome::Replaced;
    }
  }
  return WriteInPlace(target, text);
}

#else

IniReadResult ReadWholeFile(const std::string& path, std::string& bytes) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    return {status.type() == fs::file_type::not_found ? IniReadStatus::Missing
                                                       : IniReadStatus::Unreadable,
            ec.message()};
  }
  if (!fs::is_regular_file(status)) {
    return {IniReadStatus::Unreadable, kNotRegular};
  }
  std::ifstream in(path, std::ios::binary);
  bytes.resize(TIniFile::MaxFileSize + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in.is_open() || in.bad()) {
    return {IniReadStatus::Unreadable, "read error"};
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > TIniFile::MaxFileSize) {
    return {IniReadStatus::Unreadable, kTooLarge};
  }
  return {};
}

bool SaveText(const std::string& path, std::string_view text) {
  std::error_code ec;
  const fs::path target = ResolveLinks(fs::path(path));
  if (fs::exists(target, ec) && !fs::is_regular_file(target, ec)) {
    return false;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  return static_cast<bool>(out);
}

#endif

}  // namespace

std::string SaveTempName(std::string_view fileName, std::size_t nameMax) {
  constexpr std::string_view kSuffix = ".grafwalk-save";
  std::string name(1, '.');
  if (1 + fileName.size() + kSuffix.size() <= nameMax) {
    return name.append(fileName).append(kSuffix);
  }
  // Too long: a prefix of the name and a hash of all of it, so that two long
  // names in one folder still get temporary files of their own.
  constexpr std::size_t kHashDigits = 16;
  const std::size_t fixed = 2 + kHashDigits + kSuffix.size();
  std::size_t keep = nameMax > fixed ? std::min(nameMax - fixed, fileName.size()) : 0;
  while (keep > 0 && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) {
    --keep;  // not inside a UTF-8 character
  }
  std::string hash(kHashDigits, '0');
  std::uint64_t value = Fnv1a(fileName);
  for (std::size_t i = kHashDigits; i-- > 0; value >>= 4) {
    hash[i] = "0123456789abcdef"[value & 0xF];
  }
  return name.append(fileName.substr(0, keep)).append(".").append(hash).append(kSuffix);
}

TIniFile::TIniFile(std::string path) : Path(std::move(path)) {}

TIniFile TIniFile::FromText(std::string_view text) {
  TIniFile ini{std::string()};
  ini.InMemory = true;
  ini.ReadDone = true;
  if (text.size() > MaxFileSize) {
    ini.ReadState = {IniReadStatus::Unreadable, kTooLarge};
    ini.SetBytes(std::string());
  } else {
    ini.SetBytes(std::string(text));
  }
  return ini;
}

const IniReadResult& TIniFile::ReadResult() {
  EnsureRead();
  return ReadState;
}

void TIniFile::EnsureRead() {
  if (ReadDone) {
    return;
  }
  ReadDone = true;
  std::string bytes;
  ReadState = ReadWholeFile(Path, bytes);
  // A file that was not read starts as an empty text.
  SetBytes(ReadState.Status == IniReadStatus::Read ? std::move(bytes) : std::string());
}

void TIniFile::SetBytes(std::string bytes) {
  Bytes = std::move(bytes);
  FileEnd = static_cast<std::uint32_t>(Bytes.size());
  Parse();
}

std::string_view TIniFile::View(Span span) const {
  return {Bytes.data() + span.Start, std::size_t{span.End} - span.Start};
}

TIniFile::Span TIniFile::Append(std::string_view text) {
  const auto start = static_cast<std::uint32_t>(Bytes.size());
  Bytes.append(text);
  return Span{start, static_cast<std::uint32_t>(Bytes.size())};
}

std::uint64_t TIniFile::SectionHash(std::uint32_t sectionNo) const {
  return NameHash(View(Sections[sectionNo].Name), 0);
}

std::uint64_t TIniFile::KeyHash(std::uint32_t keyNo) const {
  return NameHash(View(Keys[keyNo].Name), KeySeed(Keys[keyNo].SectionNo));
}

std::optional<std::uint32_t> TIniFile::FindSection(std::string_view name) const {
  const std::uint32_t entry =
      SectionIndex.Slots[SlotOf(SectionIndex.Slots, NameHash(name, 0), [&](std::uint32_t no) {
        return EqualNoCase(View(Sections[no].Name), name);
      })];
  return entry != 0 ? std::optional<std::uint32_t>(entry - 1) : std::nullopt;
}

std::optional<std::uint32_t> TIniFile::FindKey(std::uint32_t sectionNo,
                                               std::string_view name) const {
  const std::uint32_t entry = KeyIndex.Slots[SlotOf(
      KeyIndex.Slots, NameHash(name, KeySeed(sectionNo)), [&](std::uint32_t no) {
        return Keys[no].SectionNo == sectionNo && EqualNoCase(View(Keys[no].Name), name);
      })];
  return entry != 0 ? std::optional<std::uint32_t>(entry - 1) : std::nullopt;
}

template <typename Make>
std::pair<std::uint32_t, bool> TIniFile::SectionFor(std::string_view name, Make make) {
  MakeRoom(SectionIndex, [this](std::uint32_t no) { return SectionHash(no); });
  std::uint32_t& entry =
      SectionIndex.Slots[SlotOf(SectionIndex.Slots, NameHash(name, 0), [&](std::uint32_t no) {
        return EqualNoCase(View(Sections[no].Name), name);
      })];
  if (entry != 0) {
    return {entry - 1, false};
  }
  Sections.push_back(make());
  entry = static_cast<std::uint32_t>(Sections.size());
  ++SectionIndex.Count;
  return {entry - 1, true};
}

template <typename Make>
std::uint32_t TIniFile::KeyFor(std::uint32_t sectionNo, std::string_view name, Make make) {
  MakeRoom(KeyIndex, [this](std::uint32_t no) { return KeyHash(no); });
  std::uint32_t& entry = KeyIndex.Slots[SlotOf(
      KeyIndex.Slots, NameHash(name, KeySeed(sectionNo)), [&](std::uint32_t no) {
        return Keys[no].SectionNo == sectionNo && EqualNoCase(View(Keys[no].Name), name);
      })];
  if (entry == 0) {
    Keys.push_back(Key{sectionNo, make(), {}});
    entry = static_cast<std::uint32_t>(Keys.size());
    ++KeyIndex.Count;
  }
  return entry - 1;
}

void TIniFile::Parse() {
  const std::string_view bytes(Bytes.data(), FileEnd);
  BodyStart = bytes.starts_with(kByteOrderMark) ? static_cast<std::uint32_t>(kByteOrderMark.size())
                                                : 0;
  const LineSpan first = LineAt(bytes, BodyStart, LineEnd(bytes, BodyStart));
  if (first.Next > first.End) {
    DefaultEol = bytes.substr(first.End, first.Next - first.End);
  }

  SectionIndex.Slots.assign(SlotsFor(0), 0);
  KeyIndex.Slots.assign(SlotsFor(0), 0);
  // The section whose keys count; none before the first header and in a later
  // copy of a section, which stays in the text but is never read.
  std::optional<std::uint32_t> current;
  ForEachLine(bytes, BodyStart, [&](const LineSpan& line, const LineInfo& info) {
    const Span name{static_cast<std::uint32_t>(info.NameStart),
                    static_cast<std::uint32_t>(info.NameEnd)};
    const auto next = static_cast<std::uint32_t>(line.Next);
    if (info.Kind == LineKind::Header) {
      const auto [sectionNo, added] = SectionFor(View(name), [&] { return Section{name, next}; });
      current = added ? std::optional<std::uint32_t>(sectionNo) : std::nullopt;
    } else if (info.Kind == LineKind::Key && current) {
      Sections[*current].InsertAt = next;
      KeyFor(*current, View(name), [&] { return name; });
    }
  });
  FileKeyCount = static_cast<std::uint32_t>(Keys.size());
}

// The value of a key line of the file: after the '=' and the blanks behind
// it, up to the line end. This is what a write replaces.
TIniFile::Span TIniFile::ValueOf(const Key& key) const {
  const std::string_view bytes(Bytes.data(), FileEnd);
  std::size_t start = key.Name.End;
  while (bytes[start] != '=') {
    ++start;
  }
  ++start;
  while (start < bytes.size() && IsBlank(bytes[start])) {
    ++start;
  }
  return Span{static_cast<std::uint32_t>(start),
              static_cast<std::uint32_t>(LineEnd(bytes, start))};
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) {
  EnsureRead();
  const std::optional<std::uint32_t> sectionNo = FindSection(section);
  const std::optional<std::uint32_t> keyNo =
      sectionNo ? FindKey(*sectionNo, key) : std::nullopt;
  if (!keyNo) {
    return defaultValue;
  }
  const Key& found = Keys[*keyNo];
  const std::string_view value =
      found.Written.End != 0 ? View(found.Written) : Unquote(Trim(View(ValueOf(found))));
  return TryStrToInt(value).value_or(defaultValue);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key,
                            std::int32_t value) {
  EnsureRead();
  Changed = true;
  const std::uint32_t sectionNo =
      SectionFor(section, [&] { return Section{Append(section), kAtEnd}; }).first;
  const std::uint32_t keyNo = KeyFor(sectionNo, key, [&] { return Append(key); });
  // Room for the longest value once, so that later writes of the key reuse it.
  constexpr std::string_view kLongest = "-2147483648";
  if (Keys[keyNo].Written.End == 0) {
    Keys[keyNo].Written = Append(kLongest);
  }
  const std::string text = IntToStr(value);
  Span& written = Keys[keyNo].Written;
  std::copy(text.begin(), text.end(), Bytes.begin() + written.Start);
  written.End = written.Start + static_cast<std::uint32_t>(text.size());
}

std::string TIniFile::Text() {
  EnsureRead();
  // Added keys by section, in the order they were added; the file's sections
  // come first and in file order, the added sections after them.
  std::vector<std::uint32_t> added(Keys.size() - FileKeyCount);
  std::iota(added.begin(), added.end(), FileKeyCount);
  std::stable_sort(added.begin(), added.end(), [this](std::uint32_t a, std::uint32_t b) {
    return Keys[a].SectionNo < Keys[b].SectionNo;
  });

  std::string out;
  out.reserve(Bytes.size());
  std::size_t cursor = 0;
  const auto copyTo = [&](std::size_t end) {
    out.append(Bytes, cursor, end - cursor);
    cursor = end;
  };
  const auto addLine = [&](std::string_view a, std::string_view b, std::string_view c) {
    // Only the file's last line can lack a line end.
    if (out.size() > BodyStart && out.back() != '\n' && out.back() != '\r') {
      out += DefaultEol;
    }
    out.append(a).append(b).append(c).append(DefaultEol);
  };
  auto nextAdded = added.begin();
  const auto addKeysOfSection = [&] {
    const std::uint32_t sectionNo = Keys[*nextAdded].SectionNo;
    for (; nextAdded != added.end() && Keys[*nextAdded].SectionNo == sectionNo; ++nextAdded) {
      addLine(View(Keys[*nextAdded].Name), "=", View(Keys[*nextAdded].Written));
    }
    // A lone CR followed by the file's "\n" or "\r\n" would read as one line
    // end with them and swallow a line; there the added line ends in CR LF.
    const std::string_view after = std::string_view(Bytes.data(), FileEnd).substr(cursor);
    if (DefaultEol == "\r" && (after.starts_with('\n') || after.starts_with("\r\n"))) {
      out += '\n';
    }
  };
  // Keys added to the file's sections whose place comes before limit.
  const auto addKeysBefore = [&](std::size_t limit) {
    while (nextAdded != added.end()) {
      const std::uint32_t insertAt = Sections[Keys[*nextAdded].SectionNo].InsertAt;
      if (insertAt == kAtEnd || insertAt >= limit) {
        break;
      }
      copyTo(insertAt);
      addKeysOfSection();
    }
  };

  // Values rewritten in the file's own key lines, in file order.
  for (std::uint32_t keyNo = 0; keyNo < FileKeyCount; ++keyNo) {
    if (Keys[keyNo].Written.End == 0) {
      continue;
    }
    const Span value = ValueOf(Keys[keyNo]);
    addKeysBefore(value.Start);
    copyTo(value.Start);
    out += View(Keys[keyNo].Written);
    cursor = value.End;
  }
  addKeysBefore(std::size_t{FileEnd} + 1);
  copyTo(FileEnd);
  while (nextAdded != added.end()) {
    addLine("[", View(Sections[Keys[*nextAdded].SectionNo].Name), "]");
    addKeysOfSection();
  }
  return out;
}

std::optional<std::string> TIniFile::UpdateFile() {
  EnsureRead();
  if (InMemory || !Changed) {
    return std::nullopt;
  }
  // Writing over a file that could not be read would throw away what it held.
  if (ReadState.Status == IniReadStatus::Unreadable || !SaveText(Path, Text())) {
    return "Unable to write to " + Path;
  }
  Changed = false;
  return std::nullopt;
}

}  // namespace grafwalk
