// The window's menu as a table: each item's command, text, keys and when it acts.
#pragma once

// The window's menu as data: its items in order, their texts and keys, and
// when each acts. Front ends build the menu from this table and ask it, each
// time the menu opens or a key comes, which items act now.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/form_zoom.h"
#include "model/graf_model.h"

namespace grafwalk {

enum class MenuCommand {
  FileName,
  Undo,
  Redo,
  Open,
  Save,
  SaveAs,
  Lengths,
  Zoom,
  SaveGif,
  SaveReplay,
  GraphLink,
};

// Which front ends show an item: the page has no GIF writer and keeps its
// own open and save buttons; only the page has an address to share.
enum class MenuPlace { Both, Window, Page };

// When an item acts. Nothing that changes the graph or its file acts during
// a run.
enum class MenuWhen {
  Never,       // only shows something
  NotRunning,  // whenever no run is on
  CanUndo,     // no run is on and there is a change to undo
  CanRedo,     // no run is on and there is a change to redo
  Always,      // during a run too: it changes only how things are shown
  RunShown,    // no run is on and a finished run's history is still there
};

struct MenuItem {
  MenuCommand Command;
  std::string_view Text;  // empty: the text is the model's (the file's name)
  // Portable key texts ("Ctrl+Shift+S"); the first is the one shown.
  std::string_view Shortcut;
  std::string_view OtherShortcut;
  MenuWhen When = MenuWhen::NotRunning;
  MenuPlace Where = MenuPlace::Both;
  bool Checkable = false;
};

std::span<const MenuItem> MenuItems();
// The items that place shows, in order.
std::vector<MenuItem> MenuItems(MenuPlace place);
const MenuItem& FindMenuItem(MenuCommand command);

// Whether the item acts now, by its key or in the menu.
bool MenuItemActs(const MenuItem& item, const GrafModel& model);
bool MenuItemActs(MenuCommand command, const GrafModel& model);

// One of an item's exclusive choices as the menu shows it now: "Масштаб"'s
// factors. Value is what the choice sets.
struct MenuChoice {
  int Value = 0;
  std::string Text;
  bool Enabled = false;
  bool Checked = false;
  friend bool operator==(const MenuChoice&, const MenuChoice&) = default;
};

// One item as the menu shows it now.
struct MenuEntry {
  MenuCommand Command;
  std::string Text;
  std::string_view Shortcut;
  bool Enabled = false;
  bool Checkable = false;
  bool Checked = false;
  // Not empty: the item opens these choices, exactly one of them checked.
  std::vector<MenuChoice> Choices{};
  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// The menu as it opens now. The file's name is shown with VisibleText, so
// that bytes of no encoding stay visible; a graph held in memory shows none.
// "Масштаб" offers every factor, those that do not fit the zoom's room off.
std::vector<MenuEntry> MenuEntries(const GrafModel& model, MenuPlace place = MenuPlace::Window,
                                   const ZoomState& zoom = {});

// The command's name in MenuJson: the enumerator's ("GraphLink").
std::string_view MenuCommandName(MenuCommand command);
// The menu as it opens now, as one JSON array for a page's script to build
// its menu from: [{"command":"Redo","text":"Повторить","keys":["Ctrl+Shift+Z",
// "Ctrl+Y"],"enabled":true,"checkable":false,"checked":false},...]; an item
// with choices adds "choices":[{"value":2,"text":"2×","enabled":true,
// "checked":false},...].
std::string MenuJson(const GrafModel& model, MenuPlace place, const ZoomState& zoom = {});

}  // namespace grafwalk
