#include "platform/ini_file.h"

#include <algorithm>
#include <cerrno>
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

unsigned char LowerAscii(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char ca = LowerAscii(a[i]);
    const unsigned char cb = LowerAscii(b[i]);
    if (ca != cb) {
      return ca < cb ? -1 : 1;
    }
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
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
  while (from < bytes.size() && bytes[from] != '\n' && bytes[from] != '\r') {
    ++from;
  }
  return from;
}

LineSpan LineAt(std::string_view bytes, std::size_t start) {
  LineSpan line{start, LineEnd(bytes, start), 0};
  const std::string_view rest = bytes.substr(line.End);
  if (rest.empty()) {
    line.Next = line.End;
  } else if (rest.starts_with("\r\r\n")) {
    // What a CR LF file becomes after a second conversion of its line ends.
    line.Next = line.End + 3;
  } else if (rest.starts_with("\r\n")) {
    line.Next = line.End + 2;
  } else {
    line.Next = line.End + 1;
  }
  return line;
}

enum class LineKind { Other, Header, Key };

struct LineInfo {
  LineKind Kind = LineKind::Other;
  std::size_t NameStart = 0;
  std::size_t NameEnd = 0;
};

LineInfo Classify(std::string_view bytes, const LineSpan& line) {
  std::size_t start = line.Start;
  std::size_t end = line.End;
  while (start < end && IsBlank(bytes[start])) {
    ++start;
  }
  while (end > start && IsBlank(bytes[end - 1])) {
    --end;
  }
  if (start == end || bytes[start] == ';') {
    return {};
  }
  const auto trimmedName = [&](std::size_t from, std::size_t to, LineKind kind) {
    while (from < to && IsBlank(bytes[from])) {
      ++from;
    }
    while (to > from && IsBlank(bytes[to - 1])) {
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
  while (start < bytes.size()) {
    const LineSpan line = LineAt(bytes, start);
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
  if (ReadState.Status == IniReadStatus::Read) {
    SetBytes(std::move(bytes));
  }
}

void TIniFile::SetBytes(std::string bytes) {
  Bytes = std::move(bytes);
  FileEnd = static_cast<std::uint32_t>(Bytes.size());
  Parse();
}

void TIniFile::Parse() {
  const std::string_view bytes(Bytes.data(), FileEnd);
  BodyStart = bytes.starts_with(kByteOrderMark) ? static_cast<std::uint32_t>(kByteOrderMark.size())
                                                : 0;
  const LineSpan first = LineAt(bytes, BodyStart);
  if (first.Next > first.End) {
    DefaultEol = bytes.substr(first.End, first.Next - first.End);
  }

  // Counted first, so that the tables are allocated once at their size.
  std::size_t headers = 0;
  std::size_t keys = 0;
  ForEachLine(bytes, BodyStart, [&](const LineSpan&, const LineInfo& info) {
    headers += info.Kind == LineKind::Header ? 1 : 0;
    keys += info.Kind == LineKind::Key && headers > 0 ? 1 : 0;
  });
  Sections.reserve(headers);
  Keys.reserve(keys);
  ForEachLine(bytes, BodyStart, [&](const LineSpan& line, const LineInfo& info) {
    const Span name{static_cast<std::uint32_t>(info.NameStart),
                    static_cast<std::uint32_t>(info.NameEnd)};
    const auto next = static_cast<std::uint32_t>(line.Next);
    if (info.Kind == LineKind::Header) {
      Sections.push_back(Section{name, next});
    } else if (info.Kind == LineKind::Key && !Sections.empty()) {
      Keys.push_back(Key{static_cast<std::uint32_t>(Sections.size() - 1), name});
      Sections.back().InsertAt = next;
    }
  });

  const auto sectionLess = [this](std::uint32_t a, std::uint32_t b) {
    return CompareNoCase(View(Sections[a].Name), View(Sections[b].Name)) < 0;
  };
  const auto sectionSame = [this](std::uint32_t a, std::uint32_t b) {
    return CompareNoCase(View(Sections[a].Name), View(Sections[b].Name)) == 0;
  };
  SectionOrder.resize(Sections.size());
  std::iota(SectionOrder.begin(), SectionOrder.end(), 0U);
  std::stable_sort(SectionOrder.begin(), SectionOrder.end(), sectionLess);
  SectionOrder.erase(std::unique(SectionOrder.begin(), SectionOrder.end(), sectionSame),
                     SectionOrder.end());
  if (SectionOrder.size() < Sections.size()) {
    // Later copies of a section stay in the text but are never read.
    std::vector<bool> firstCopy(Sections.size());
    for (const std::uint32_t sectionNo : SectionOrder) {
      firstCopy[sectionNo] = true;
    }
    std::erase_if(Keys, [&](const Key& key) { return !firstCopy[key.SectionNo]; });
  }
  FileKeyCount = static_cast<std::uint32_t>(Keys.size());

  const auto keyLess = [this](std::uint32_t a, std::uint32_t b) {
    if (Keys[a].SectionNo != Keys[b].SectionNo) {
      return Keys[a].SectionNo < Keys[b].SectionNo;
    }
    return CompareNoCase(View(Keys[a].Name), View(Keys[b].Name)) < 0;
  };
  const auto keySame = [this](std::uint32_t a, std::uint32_t b) {
    return Keys[a].SectionNo == Keys[b].SectionNo &&
           CompareNoCase(View(Keys[a].Name), View(Keys[b].Name)) == 0;
  };
  KeyOrder.resize(Keys.size());
  std::iota(KeyOrder.begin(), KeyOrder.end(), 0U);
  std::stable_sort(KeyOrder.begin(), KeyOrder.end(), keyLess);
  KeyOrder.erase(std::unique(KeyOrder.begin(), KeyOrder.end(), keySame), KeyOrder.end());
}

std::string_view TIniFile::View(Span span) const {
  return std::string_view(Bytes).substr(span.Start, span.End - span.Start);
}

TIniFile::Span TIniFile::Append(std::string_view text) {
  const auto start = static_cast<std::uint32_t>(Bytes.size());
  Bytes.append(text);
  return Span{start, static_cast<std::uint32_t>(Bytes.size())};
}

std::optional<std::uint32_t> TIniFile::FindSection(std::string_view name) const {
  const auto it = std::lower_bound(
      SectionOrder.begin(), SectionOrder.end(), name, [this](std::uint32_t no, std::string_view n) {
        return CompareNoCase(View(Sections[no].Name), n) < 0;
      });
  if (it == SectionOrder.end() || CompareNoCase(View(Sections[*it].Name), name) != 0) {
    return std::nullopt;
  }
  return *it;
}

std::optional<std::uint32_t> TIniFile::FindKey(std::uint32_t sectionNo,
                                               std::string_view name) const {
  const auto before = [&](std::uint32_t no) {
    return Keys[no].SectionNo != sectionNo ? Keys[no].SectionNo < sectionNo
                                           : CompareNoCase(View(Keys[no].Name), name) < 0;
  };
  const auto it = std::partition_point(KeyOrder.begin(), KeyOrder.end(), before);
  if (it == KeyOrder.end() || Keys[*it].SectionNo != sectionNo ||
      CompareNoCase(View(Keys[*it].Name), name) != 0) {
    return std::nullopt;
  }
  return *it;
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
  const auto written = Written.find(*keyNo);
  const std::string_view value = written != Written.end()
                                     ? std::string_view(written->second)
                                     : Unquote(Trim(View(ValueOf(Keys[*keyNo]))));
  return TryStrToInt(value).value_or(defaultValue);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key,
                            std::int32_t value) {
  EnsureRead();
  Changed = true;
  std::optional<std::uint32_t> sectionNo = FindSection(section);
  if (!sectionNo) {
    sectionNo = static_cast<std::uint32_t>(Sections.size());
    Sections.push_back(Section{Append(section), kAtEnd});
    const auto at = std::lower_bound(
        SectionOrder.begin(), SectionOrder.end(), section,
        [this](std::uint32_t no, std::string_view n) {
          return CompareNoCase(View(Sections[no].Name), n) < 0;
        });
    SectionOrder.insert(at, *sectionNo);
  }
  std::optional<std::uint32_t> keyNo = FindKey(*sectionNo, key);
  if (!keyNo) {
    keyNo = static_cast<std::uint32_t>(Keys.size());
    Keys.push_back(Key{*sectionNo, Append(key)});
    const auto at = std::partition_point(KeyOrder.begin(), KeyOrder.end(), [&](std::uint32_t no) {
      return Keys[no].SectionNo != *sectionNo ? Keys[no].SectionNo < *sectionNo
                                              : CompareNoCase(View(Keys[no].Name), key) < 0;
    });
    KeyOrder.insert(at, *keyNo);
  }
  Written[*keyNo] = IntToStr(value);
}

std::string TIniFile::Text() {
  EnsureRead();
  // Values rewritten in the file's own key lines, in file order.
  std::vector<std::uint32_t> rewritten;
  for (const auto& [keyNo, value] : Written) {
    if (keyNo < FileKeyCount) {
      rewritten.push_back(keyNo);
    }
  }
  std::sort(rewritten.begin(), rewritten.end());
  // Added keys by section, in the order they were added; the file's sections
  // come first and in file order, the added sections after them.
  std::vector<std::uint32_t> added(Keys.size() - FileKeyCount);
  std::iota(added.begin(), added.end(), FileKeyCount);
  std::stable_sort(added.begin(), added.end(), [this](std::uint32_t a, std::uint32_t b) {
    return Keys[a].SectionNo < Keys[b].SectionNo;
  });

  std::string out;
  out.reserve(Bytes.size() + 16 * Written.size());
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
      addLine(View(Keys[*nextAdded].Name), "=", Written.at(*nextAdded));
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

  for (const std::uint32_t keyNo : rewritten) {
    const Span value = ValueOf(Keys[keyNo]);
    addKeysBefore(value.Start);
    copyTo(value.Start);
    out += Written.at(keyNo);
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
