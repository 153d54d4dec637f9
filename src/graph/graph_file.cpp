/*
 * Chooses the graph file's path and moves the graph between that file and the store's tables.
 * ChooseIniFile works on strings alone and reports a folder to be made instead of making it.
 * Loading and saving walk slots 1 to 20 with the same section names and slot keys, so a saved
 * graph reads back into the same slots; slot 0 and the selection take no part.
 */
#include "graph/graph_file.h"

#include <array>
#include <utility>

#include "platform/ini_file.h"

namespace grafwalk {

namespace {

constexpr std::string_view kTopX = "Top.X";
constexpr std::string_view kTopY = "Top.Y";
constexpr std::string_view kArcTopA = "Arc.TopA";
constexpr std::string_view kArcTopB = "Arc.TopB";

// The key of slot n.
constexpr std::array<std::string_view, kMaxSlot + 1> kSlotKeys = {
    "",        "value1",  "value2",  "value3",  "value4",  "value5",  "value6",
    "value7",  "value8",  "value9",  "value10", "value11", "value12", "value13",
    "value14", "value15", "value16", "value17", "value18", "value19", "value20"};

// A folder's path with the trailing separators taken off ("/" stays "/"),
// so that "/usr/bin/" and "/usr/bin" name the same folder.
std::string WithoutTrailingSlashes(std::string_view folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
    folder.remove_suffix(1);
  }
  return std::string(folder);
}

// An empty folder gives the bare name, not "/name", which would point at the root.
std::string Joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') {
    path += '/';
  }
  return path.append(name);
}

}  // namespace

// With DataHome empty or relative, a Home of "/home/u" gives "/home/u/.local/share/grafwalk".
std::string UserDataFolder(const ProgramPlace& place) {
  const std::string dataHome = place.DataHome.starts_with('/')
                                   ? place.DataHome
                                   : Joined(place.Home, ".local/share");
  return Joined(dataHome, "grafwalk");
}

IniFileChoice ChooseIniFile(const ProgramPlace& place, const std::vector<std::string>& arguments) {
  if (arguments.size() == 1) {
    return {arguments.front(), ""};
  }
  const std::string executableFolder = WithoutTrailingSlashes(place.ExecutableFolder);
  const std::string installFolder = WithoutTrailingSlashes(place.InstallFolder);
  // An empty install folder means there is none, so it must not match an empty executable folder.
  // ResolveIniFileName counts on this test: it passes an empty one and so never gets the user's
  // data folder.
  if (installFolder.empty() || executableFolder != installFolder) {
    return {Joined(place.ExecutableFolder, "default.ini"), ""};
  }
  std::string folder = UserDataFolder(place);
  // Built before the next line moves folder away.
  std::string path = Joined(folder, "default.ini");
  return {std::move(path), std::move(folder)};
}

std::string ResolveIniFileName(std::string_view executableFolder,
                               const std::vector<std::string>& arguments) {
  return ChooseIniFile(ProgramPlace{std::string(executableFolder), "", "", ""}, arguments).Path;
}

LoadResult LoadGraph(GraphStore& store, TIniFile& ini) {
  // The status is looked at after the loop, so the tables are filled, with zeros if need be,
  // whatever became of the file. No slot of the earlier graph survives a load.
  const IniReadResult& read = ini.ReadResult();
  for (int n = 1; n <= kMaxSlot; ++n) {
    const std::string_view key = kSlotKeys[n];
    store.Top[n].X = ini.ReadInteger(kTopX, key, 0);
    store.Top[n].Y = ini.ReadInteger(kTopY, key, 0);
    store.Arc[n].X = ini.ReadInteger(kArcTopA, key, 0);
    store.Arc[n].Y = ini.ReadInteger(kArcTopB, key, 0);
  }
  switch (read.Status) {
    case IniReadStatus::Read:
      return {};
    case IniReadStatus::Missing:
      return {LoadStatus::Missing, read.Reason};
    case IniReadStatus::Unreadable:
      break;
  }
  return {LoadStatus::Unreadable, read.Reason};
}

LoadResult LoadGraph(GraphStore& store, const std::string& iniFileName) {
  TIniFile ini(iniFileName);
  return LoadGraph(store, ini);
}

void WriteGraph(const GraphStore& store, TIniFile& ini) {
  // Empty slots are written too, as zeros; skipping them would leave a deleted vertex's old values
  // under its keys.
  for (int n = 1; n <= kMaxSlot; ++n) {
    const std::string_view key = kSlotKeys[n];
    ini.WriteInteger(kTopX, key, store.Top[n].X);
    ini.WriteInteger(kTopY, key, store.Top[n].Y);
    ini.WriteInteger(kArcTopA, key, TopA(store.Arc[n]));
    ini.WriteInteger(kArcTopB, key, TopB(store.Arc[n]));
  }
}

std::optional<std::string> SaveGraph(const GraphStore& store, const std::string& iniFileName) {
  TIniFile ini(iniFileName);
  WriteGraph(store, ini);
  // WriteGraph changes the TIniFile object; this call is what carries the values to disk.
  return ini.UpdateFile();
}

}  // namespace grafwalk
