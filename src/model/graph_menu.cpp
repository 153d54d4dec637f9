#include "model/graph_menu.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "model/visible_text.h"

namespace grafwalk {

namespace {

constexpr std::array kMenu = {
    MenuItem{MenuCommand::FileName, "", "", "", MenuWhen::Never},
    MenuItem{MenuCommand::Undo, "Отменить", "Ctrl+Z", "", MenuWhen::CanUndo},
    MenuItem{MenuCommand::Redo, "Повторить", "Ctrl+Shift+Z", "Ctrl+Y", MenuWhen::CanRedo},
    MenuItem{MenuCommand::Open, "Открыть…", "Ctrl+O", "", MenuWhen::NotRunning},
    MenuItem{MenuCommand::Save, "Сохранить", "Ctrl+S", "", MenuWhen::NotRunning},
    MenuItem{MenuCommand::SaveAs, "Сохранить как…", "Ctrl+Shift+S", "", MenuWhen::NotRunning},
};

}  // namespace

std::span<const MenuItem> MenuItems() { return kMenu; }

const MenuItem& FindMenuItem(MenuCommand command) {
  const auto* found = std::find_if(kMenu.begin(), kMenu.end(),
                                   [command](const MenuItem& item) { return item.Command == command; });
  assert(found != kMenu.end());
  return *found;
}

bool MenuItemActs(const MenuItem& item, const GrafModel& model) {
  switch (item.When) {
    case MenuWhen::Never:
      return false;
    case MenuWhen::NotRunning:
      return !model.Running();
    case MenuWhen::CanUndo:
      return model.CanUndo();
    case MenuWhen::CanRedo:
      return model.CanRedo();
  }
  return false;
}

bool MenuItemActs(MenuCommand command, const GrafModel& model) {
  return MenuItemActs(FindMenuItem(command), model);
}

std::vector<MenuEntry> MenuEntries(const GrafModel& model) {
  std::vector<MenuEntry> entries;
  for (const MenuItem& item : kMenu) {
    MenuEntry entry{item.Command, std::string(item.Text), item.Shortcut, MenuItemActs(item, model)};
    if (item.Command == MenuCommand::FileName) {
      entry.Text = VisibleText(model.FileName());
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace grafwalk
