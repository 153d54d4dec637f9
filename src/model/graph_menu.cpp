/*
 * Holds the menu as one constant table and works out from it what a front end shows at the moment.
 * MenuEntries filters the table by place, asks the model which items act and fills in the parts
 * that vary: the file's name, the check mark and the zoom choices. MenuJson writes those entries
 * as JSON. No state is kept between calls, so a caller must ask again once the model or the zoom
 * has changed.
 */
#include "model/graph_menu.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <iterator>

#include "model/json_text.h"
#include "model/visible_text.h"

namespace grafwalk {

namespace {

// The order of the rows is the order in the menu. A row that stops early takes the defaults of
// MenuItem: shown in both places and not checkable.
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
  // Only the factors that fit are offered; the one in use stays in the list
  // even on a screen too small for it, so that the user sees what is shown.
  for (const int factor : kZoomFactors) {
    const bool fits = ZoomFits(factor, zoom.Room);
    if (fits || factor == zoom.Factor) {
      // A factor in use that does not fit is listed as checked but disabled, so it can be seen and
      // not chosen again.
      choices.push_back({factor, ZoomLabel(factor), acts && fits, factor == zoom.Factor});
    }
  }
  return choices;
}

// Indexed by the enumerator's value, so the order must follow MenuCommand and not kMenu: Undo has
// the value 1 and finds the second name. With the size fixed at 11, a name left out would leave an
// empty one at the end.
constexpr std::array<std::string_view, 11> kCommandNames = {
    "FileName", "Undo", "Redo", "Open", "Save", "SaveAs",
    "Lengths", "Zoom", "SaveGif", "SaveReplay", "GraphLink",
};

bool Shows(const MenuItem& item, MenuPlace place) {
  return item.Where == MenuPlace::Both || item.Where == place;
}

}  // namespace

// The span looks into the constant table, so it stays valid for the whole run of the program.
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
  // Each command must have a row in kMenu. With NDEBUG set the assert is gone, and found would
  // then be dereferenced without a check.
  assert(found != kMenu.end());
  return *found;
}

bool MenuItemActs(const MenuItem& item, const GrafModel& model) {
  switch (item.When) {
    case MenuWhen::Never:
      return false;
    case MenuWhen::NotRunning:
      return !model.Running();
    // For undo and redo the model's answer is taken as it is; Running is asked here only for
    // NotRunning and RunShown.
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
    // The entry takes only the first shortcut. Its text is a copy of its own, because the file's
    // name may replace it below.
    MenuEntry entry{item.Command, std::string(item.Text), item.Shortcut, MenuItemActs(item, model),
                    item.Checkable};
    if (item.Command == MenuCommand::FileName) {
      entry.Text = VisibleText(model.FileName());
    }
    entry.Checked = item.Command == MenuCommand::Lengths && model.ShowLengths();
    if (item.Command == MenuCommand::Zoom) {
      // Must come after Enabled is set, since a disabled item disables each of its choices too.
      entry.Choices = ZoomChoices(zoom, entry.Enabled);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string_view MenuCommandName(MenuCommand command) {
  // at() throws std::out_of_range for a value beyond the names instead of reading past them.
  return kCommandNames.at(static_cast<std::size_t>(command));
}

std::string MenuJson(const GrafModel& model, MenuPlace place, const ZoomState& zoom) {
  std::string out = "[";
  for (const MenuEntry& entry : MenuEntries(model, place, zoom)) {
    // The entry does not carry OtherShortcut, so the table's row is looked up again for it.
    const MenuItem& item = FindMenuItem(entry.Command);
    // The text is just "[" before the first entry; anything longer means that an entry precedes
    // and a comma is due.
    if (out.size() > 1) {
      out += ',';
    }
    out += "{\"command\":";
    AppendJsonString(out, MenuCommandName(entry.Command));
    out += ",\"text\":";
    AppendJsonString(out, entry.Text);
    out += ",\"keys\":[";
    bool first = true;
    // Empty key texts are skipped: Redo gets two keys, Undo one and Zoom an empty array. The flag
    // puts the comma right whichever of the two is missing.
    for (const std::string_view keys : {item.Shortcut, item.OtherShortcut}) {
      if (!keys.empty()) {
        out += first ? "" : ",";
        first = false;
        AppendJsonString(out, keys);
      }
    }
    out += "],\"enabled\":";
    out += entry.Enabled ? "true" : "false";
    out += ",\"checkable\":";
    out += entry.Checkable ? "true" : "false";
    out += ",\"checked\":";
    out += entry.Checked ? "true" : "false";
    // The "choices" key is left out when there are none, so a reader must not expect it in every
    // object.
    if (!entry.Choices.empty()) {
      out += ",\"choices\":[";
      for (const MenuChoice& choice : entry.Choices) {
        // A finished choice ends in '}', so a '[' at the end means that this is the first one.
        out += out.back() == '[' ? "" : ",";
        out += "{\"value\":" + std::to_string(choice.Value) + ",\"text\":";
        AppendJsonString(out, choice.Text);
        out += ",\"enabled\":";
        out += choice.Enabled ? "true" : "false";
        out += ",\"checked\":";
        out += choice.Checked ? "true" : "false";
        out += '}';
      }
      out += ']';
    }
    out += '}';
  }
  out += ']';
  return out;
}

}  // namespace grafwalk
