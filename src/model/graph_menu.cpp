#include "model/graph_menu.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>

#include "model/visible_text.h"

namespace grafwalk {

namespace {

constexpr std::array kMenu = {
    MenuItem{MenuCommand::FileName, "", "", "", MenuWhen::Never},
    MenuItem{MenuCommand::Undo, "Отменить", "Ctrl+Z", "", MenuWhen::CanUndo},
    MenuItem{MenuCommand::Redo, "Повторить", "Ctrl+Shift+Z", "Ctrl+Y", MenuWhen::CanRedo},
    MenuItem{MenuCommand::Open, "Открыть…", "Ctrl+O", "", MenuWhen::NotRunning, MenuPlace::Window},
    MenuItem{MenuCommand::Save, "Сохранить", "Ctrl+S", "", MenuWhen::NotRunning, MenuPlace::Window},
    MenuItem{MenuCommand::SaveAs, "Сохранить как…", "Ctrl+Shift+S", "", MenuWhen::NotRunning,
             MenuPlace::Window},
    MenuItem{MenuCommand::Lengths, "Длины дуг", "", "", MenuWhen::Always, MenuPlace::Both, true},
    MenuItem{MenuCommand::Zoom, "Масштаб", "", "", MenuWhen::Always},
    MenuItem{MenuCommand::SaveGif, "Сохранить GIF…", "", "", MenuWhen::RunShown, MenuPlace::Window},
    MenuItem{MenuCommand::SaveReplay, "Сохранить страницу повтора…", "", "", MenuWhen::RunShown},
    MenuItem{MenuCommand::GraphLink, "Ссылка на граф", "", "", MenuWhen::NotRunning, MenuPlace::Page},
};

std::vector<MenuChoice> ZoomChoices(const ZoomState& zoom, bool acts) {
  std::vector<MenuChoice> choices;
  for (const int factor : kZoomFactors) {
    choices.push_back(
        {factor, ZoomLabel(factor), acts && ZoomFits(factor, zoom.Room), factor == zoom.Factor});
  }
  return choices;
}

bool Shows(const MenuItem& item, MenuPlace place) {
  return item.Where == MenuPlace::Both || item.Where == place;
}

}  // namespace

std::span<const MenuItem> MenuItems() { return kMenu; }

std::vector<MenuItem> MenuItems(MenuPlace place) {
  std::vector<MenuItem> items;
  std::copy_if(kMenu.begin(), kMenu.end(), std::back_inserter(items),
               [place](const MenuItem& item) { return Shows(item, place); });
  return items;
}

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
    case MenuWhen::Always:
      return true;
    case MenuWhen::RunShown:
      return !model.Running() && model.HistoryLength() > 0;
  }
  return false;
}

bool MenuItemActs(MenuCommand command, const GrafModel& model) {
  return MenuItemActs(FindMenuItem(command), model);
}

std::vector<MenuEntry> MenuEntries(const GrafModel& model, MenuPlace place, const ZoomState& zoom) {
  std::vector<MenuEntry> entries;
  for (const MenuItem& item : kMenu) {
    if (!Shows(item, place)) {
      continue;
    }
    MenuEntry entry{item.Command, std::string(item.Text), item.Shortcut, MenuItemActs(item, model),
                    item.Checkable};
    if (item.Command == MenuCommand::FileName) {
      entry.Text = VisibleText(model.FileName());
    }
    entry.Checked = item.Command == MenuCommand::Lengths && model.ShowLengths();
    if (item.Command == MenuCommand::Zoom) {
      entry.Choices = ZoomChoices(zoom, entry.Enabled);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace grafwalk
