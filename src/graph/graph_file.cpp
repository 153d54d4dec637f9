#include "graph/graph_file.h"

#include "platform/ini_file.h"

namespace grafwalk {

namespace {

constexpr const char* kTopX = "Top.X";
constexpr const char* kTopY = "Top.Y";
constexpr const char* kArcTopA = "Arc.TopA";
constexpr const char* kArcTopB = "Arc.TopB";

std::string SlotKey(int n) { return "value" + std::to_string(n); }

}  // namespace

std::string ResolveIniFileName(std::string_view executableFolder,
                               const std::vector<std::string>& arguments) {
  if (arguments.size() == 1) {
    return arguments.front();
  }
  std::string path(executableFolder);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') {
    path += '/';
  }
  return path + "default.ini";
}

LoadResult LoadGraph(GraphStore& store, TIniFile& ini) {
  const IniReadResult& read = ini.ReadResult();
  for (int n = 1; n <= kMaxSlot; ++n) {
    const std::string key = SlotKey(n);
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
  for (int n = 1; n <= kMaxSlot; ++n) {
    const std::string key = SlotKey(n);
    ini.WriteInteger(kTopX, key, store.Top[n].X);
    ini.WriteInteger(kTopY, key, store.Top[n].Y);
    ini.WriteInteger(kArcTopA, key, TopA(store.Arc[n]));
    ini.WriteInteger(kArcTopB, key, TopB(store.Arc[n]));
  }
}

std::optional<std::string> SaveGraph(const GraphStore& store, const std::string& iniFileName) {
  TIniFile ini(iniFileName);
  WriteGraph(store, ini);
  return ini.UpdateFile();
}

}  // namespace grafwalk
