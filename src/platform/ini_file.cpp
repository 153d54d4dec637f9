#include "platform/ini_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/int_conv.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace grafwalk {

namespace fs = std::filesystem;

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'A' && ch <= 'Z') {
      ch = static_cast<char>(ch - 'A' + 'a');
    }
  }
  return result;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<std::string_view> SectionName(std::string_view trimmed) {
  if (trimmed.empty() || trimmed.front() != '[') {
    return std::nullopt;
  }
  const std::size_t close = trimmed.find(']');
  if (close == std::string_view::npos) {
    return std::nullopt;
  }
  return Trim(trimmed.substr(1, close - 1));
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<std::string_view> KeyName(std::string_view trimmed) {
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') {
    return std::nullopt;
  }
  const std::size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view key = Trim(trimmed.substr(0, eq));
  if (key.empty()) {
    return std::nullopt;
  }
  return key;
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

enum class WriteOutcome { Written, NameTaken, Failed };

WriteOutcome WriteNewFile(const fs::path& tempPath, const std::string& text) {
  errno = 0;
  std::FILE* file = std::fopen(tempPath.string().c_str(), "wbx");
  if (file == nullptr) {
    return errno == EEXIST ? WriteOutcome::NameTaken : WriteOutcome::Failed;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = std::fflush(file) == 0 && ok;
#if defined(__unix__) || defined(__APPLE__)
  ok = ::fsync(::fileno(file)) == 0 && ok;
#endif
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    std::error_code ec;
    fs::remove(tempPath, ec);
    return WriteOutcome::Failed;
  }
  return WriteOutcome::Written;
}

}  // namespace

TIniFile::TIniFile(std::string path) : Path(std::move(path)) {}

TIniFile TIniFile::FromText(std::string_view text) {
  TIniFile ini{std::string()};
  ini.State = Source::Memory;
  ini.Parse(text);
  return ini;
}

void TIniFile::EnsureRead() {
  if (State != Source::NotRead) {
    return;
  }
  std::error_code ec;
  const fs::file_status status = fs::status(Path, ec);
  if (!fs::exists(status)) {
    State = Source::Missing;
    return;
  }
  if (!fs::is_regular_file(status)) {
    State = Source::Unreadable;
    return;
  }
  std::ifstream in(Path, std::ios::binary);
  std::string content;
  std::vector<char> buffer(1 << 16);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    content.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (!in.is_open() || in.bad()) {
    State = Source::Unreadable;
    return;
  }
  State = Source::Read;
  Parse(content);
}

void TIniFile::Parse(std::string_view text) {
  bool eolChosen = false;
  Section* current = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    Line line;
    if (end == std::string_view::npos) {
      line.Text = std::string(text.substr(start));
      start = text.size();
    } else {
      std::size_t textEnd = end;
      if (textEnd > start && text[textEnd - 1] == '\r') {
        --textEnd;
      }
      line.Text = std::string(text.substr(start, textEnd - start));
      line.Eol = std::string(text.substr(textEnd, end + 1 - textEnd));
      start = end + 1;
      if (!eolChosen) {
        DefaultEol = line.Eol;
        eolChosen = true;
      }
    }
    const std::string_view trimmed = Trim(line.Text);
    const std::optional<std::string_view> sectionName = SectionName(trimmed);
    const std::optional<std::string_view> keyName = KeyName(trimmed);
    std::string lowered = sectionName ? Lower(*sectionName) : keyName ? Lower(*keyName) : "";
    Lines.push_back(std::move(line));
    const LineIt it = std::prev(Lines.end());
    if (sectionName) {
      const auto [found, inserted] = SectionIndex.try_emplace(std::move(lowered), Sections.size());
      if (inserted) {
        Sections.push_back(Section{it, {}});
        current = &Sections.back();
      } else {
        // Later copies of a section are kept in the text but never read.
        current = nullptr;
      }
    } else if (keyName && current != nullptr) {
      current->Keys.try_emplace(std::move(lowered), it);
      current->LastLine = it;
    }
  }
}

std::optional<std::string_view> TIniFile::FindValue(std::string_view section,
                                                    std::string_view key) {
  EnsureRead();
  const auto sectionIt = SectionIndex.find(Lower(section));
  if (sectionIt == SectionIndex.end()) {
    return std::nullopt;
  }
  const Section& found = Sections[sectionIt->second];
  const auto keyIt = found.Keys.find(Lower(key));
  if (keyIt == found.Keys.end()) {
    return std::nullopt;
  }
  const std::string& text = keyIt->second->Text;
  return Unquote(Trim(std::string_view(text).substr(text.find('=') + 1)));
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) {
  const std::optional<std::string_view> value = FindValue(section, key);
  if (!value) {
    return defaultValue;
  }
  return TryStrToInt(*value).value_or(defaultValue);
}

TIniFile::LineIt TIniFile::InsertAfter(LineIt pos, std::string text) {
  if (pos->Eol.empty()) {
    pos->Eol = DefaultEol;
  }
  return Lines.insert(std::next(pos), Line{std::move(text), DefaultEol});
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key,
                            std::int32_t value) {
  EnsureRead();
  Changed = true;
  const std::string valueText = IntToStr(value);
  std::string sectionKey = Lower(section);
  auto sectionIt = SectionIndex.find(sectionKey);
  if (sectionIt == SectionIndex.end()) {
    std::string header(1, '[');
    header.append(section).push_back(']');
    LineIt headerIt;
    if (Lines.empty()) {
      Lines.push_back(Line{std::move(header), DefaultEol});
      headerIt = std::prev(Lines.end());
    } else {
      headerIt = InsertAfter(std::prev(Lines.end()), std::move(header));
    }
    sectionIt = SectionIndex.emplace(std::move(sectionKey), Sections.size()).first;
    Sections.push_back(Section{headerIt, {}});
  }
  Section& target = Sections[sectionIt->second];
  std::string keyKey = Lower(key);
  const auto keyIt = target.Keys.find(keyKey);
  if (keyIt != target.Keys.end()) {
    std::string& text = keyIt->second->Text;
    std::size_t valueStart = text.find('=') + 1;
    while (valueStart < text.size() && IsBlank(text[valueStart])) {
      ++valueStart;
    }
    text.replace(valueStart, std::string::npos, valueText);
    return;
  }
  const LineIt added = InsertAfter(target.LastLine, std::string(key) + "=" + valueText);
  target.Keys.emplace(std::move(keyKey), added);
  target.LastLine = added;
}

std::string TIniFile::Text() {
  EnsureRead();
  std::string text;
  for (const Line& line : Lines) {
    text += line.Text;
    text += line.Eol;
  }
  return text;
}

std::optional<std::string> TIniFile::UpdateFile() {
  EnsureRead();
  if (State == Source::Memory || !Changed) {
    return std::nullopt;
  }
  const std::string failure = "Unable to write to " + Path;
  // Writing over a file that could not be read would throw away what it held.
  if (State == Source::Unreadable) {
    return failure;
  }
  const fs::path target = ResolveLinks(fs::path(Path));
  std::error_code ec;
  const fs::file_status oldStatus = fs::status(target, ec);
  if (fs::exists(oldStatus) && !fs::is_regular_file(oldStatus)) {
    return failure;
  }
  const std::string text = Text();
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string tempName(1, '.');
    tempName.append(target.filename().string())
        .append(".")
        .append(std::to_string(random() % 1000000))
        .append(".tmp");
    const fs::path tempPath = target.parent_path() / tempName;
    const WriteOutcome outcome = WriteNewFile(tempPath, text);
    if (outcome == WriteOutcome::NameTaken) {
      continue;
    }
    if (outcome == WriteOutcome::Failed) {
      return failure;
    }
    if (fs::exists(oldStatus)) {
      fs::permissions(tempPath, oldStatus.permissions(), ec);
    }
    fs::rename(tempPath, target, ec);
    if (ec) {
      fs::remove(tempPath, ec);
      return failure;
    }
    Changed = false;
    return std::nullopt;
  }
  return failure;
}

}  // namespace grafwalk
