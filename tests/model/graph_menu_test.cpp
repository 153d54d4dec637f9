/*
 * Checks the menu shared by a window and a page, and the file operations behind some of its items.
 * Entries are built from the model's state at the moment of asking, so the tests load, clear, undo
 * or run a graph and then ask again which items act and which are checked. The page gets the same
 * entries as JSON, compared here as text. The later tests save the graph under another name, which
 * moves its history and later saves there, and open another file, which starts with an empty
 * history and is refused during a run.
 */
#include "model/graph_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/graph_history.h"
#include "model/history_file.h"
#include "model/run_player.h"
#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"

namespace grafwalk {
namespace {

using test::Inputs;

// Gives the flags in menu order, so the lists compared with it go by position: FileName, Undo,
// Redo, Open, Save, SaveAs, Lengths, Zoom, SaveGif, SaveReplay. A new window item shifts each list
// that follows.
std::vector<bool> Enabled(const GrafModel& model) {
  std::vector<bool> enabled;
  for (const MenuEntry& entry : MenuEntries(model)) {
    enabled.push_back(entry.Enabled);
  }
  return enabled;
}

// Ticks until the model reports that it no longer runs. The ASSERT ends only this helper, not the
// test that called it, so a caller has to check for itself that the run left its results.
void RunToEnd(GrafModel& model) {
  ASSERT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
            SetupResult::Started);
  while (model.Running()) {
    model.Tick();
  }
}

TEST(GraphMenu, ItemsInOrderWithTheirTextsAndKeys) {
  struct Expected {
    MenuCommand Command;
    const char* Text;
    const char* Shortcut;
    const char* Other;
    MenuPlace Where;
  };
  // The order matters as much as the texts, because items are compared by index. Adding or moving
  // an item means changing this table too.
  const Expected expected[] = {
      {MenuCommand::FileName, "", "", "", MenuPlace::Both},
      {MenuCommand::Undo, "Отменить", "Ctrl+Z", "", MenuPlace::Both},
      {MenuCommand::Redo, "Повторить", "Ctrl+Shift+Z", "Ctrl+Y", MenuPlace::Both},
      {MenuCommand::Open, "Открыть…", "Ctrl+O", "", MenuPlace::Window},
      {MenuCommand::Save, "Сохранить", "Ctrl+S", "", MenuPlace::Window},
      {MenuCommand::SaveAs, "Сохранить как…", "Ctrl+Shift+S", "", MenuPlace::Window},
      {MenuCommand::Lengths, "Длины дуг", "", "", MenuPlace::Both},
      {MenuCommand::Zoom, "Масштаб", "", "", MenuPlace::Both},
      {MenuCommand::SaveGif, "Сохранить GIF…", "", "", MenuPlace::Window},
      {MenuCommand::SaveReplay, "Сохранить страницу повтора…", "", "", MenuPlace::Both},
      {MenuCommand::GraphLink, "Ссылка на граф", "", "", MenuPlace::Page},
  };
  const auto items = MenuItems();
  // Must stop the test on a mismatch, since the loop uses the item count to index the expected
  // table.
  ASSERT_EQ(items.size(), std::size(expected));
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].Command, expected[i].Command);
    EXPECT_EQ(items[i].Text, expected[i].Text);
    EXPECT_EQ(items[i].Shortcut, expected[i].Shortcut);
    EXPECT_EQ(items[i].OtherShortcut, expected[i].Other);
    EXPECT_EQ(items[i].Where, expected[i].Where);
    EXPECT_EQ(items[i].Checkable, expected[i].Command == MenuCommand::Lengths);
    // Compares addresses, not contents: the lookup has to return the very element of the shared
    // list and not a copy.
    EXPECT_EQ(&FindMenuItem(expected[i].Command), &items[i]);
  }
}

std::vector<MenuCommand> Commands(const std::vector<MenuEntry>& entries) {
  std::vector<MenuCommand> commands;
  for (const MenuEntry& entry : entries) {
    commands.push_back(entry.Command);
  }
  return commands;
}

TEST(GraphMenu, EachFrontEndShowsItsOwnItems) {
  GrafModel model;
  using C = MenuCommand;
  // Ten of the eleven items; only the link to the graph is missing, as it belongs to the page.
  EXPECT_EQ(Commands(MenuEntries(model, MenuPlace::Window)),
            (std::vector{C::FileName, C::Undo, C::Redo, C::Open, C::Save, C::SaveAs, C::Lengths,
                         C::Zoom, C::SaveGif, C::SaveReplay}));
  // The page leaves out opening, both ways of saving and the GIF, which are marked for the window
  // alone.
  EXPECT_EQ(Commands(MenuEntries(model, MenuPlace::Page)),
            (std::vector{C::FileName, C::Undo, C::Redo, C::Lengths, C::Zoom, C::SaveReplay,
                         C::GraphLink}));
  std::vector<C> page;
  for (const MenuItem& item : MenuItems(MenuPlace::Page)) {
    page.push_back(item.Command);
  }
  // The fixed items and the entries built from a model have to agree in choice and order,
  // whichever of the two a front end starts from.
  EXPECT_EQ(page, Commands(MenuEntries(model, MenuPlace::Page)));
}

// The file's name leads, never acting, with bytes of no encoding kept
// visible; the history's items follow the history; a run silences them all,
// its finish gives them back.
TEST(GraphMenu, EnablingFollowsTheHistoryAndTheRun) {
  test::TempDir dir;
  // The hex escape ends before the p, which is no hex digit, so the name holds the single byte E4.
  // Followed by a plain letter, that byte is not valid UTF-8.
  const std::string file = (dir / "gr\xE4ph.ini").string();
  test::WriteFile(file, test::GraphIni(test::Square({{1, 2}})));
  GrafModel model;
  model.LoadFile(file);
  const std::vector<MenuEntry> entries = MenuEntries(model);
  // Here the backslash is doubled, so the expected text shows the byte as the four characters
  // \xE4.
  EXPECT_EQ(entries[0].Text, (dir / "gr\\xE4ph.ini").string());
  EXPECT_EQ(entries[1].Shortcut, "Ctrl+Z");
  // Just loaded: nothing to undo or redo, and no finished run to save as a GIF or a replay.
  EXPECT_EQ(Enabled(model), (std::vector<bool>{false, false, false, true, true, true, true, true,
                                               false, false}));

  // Clearing counts as a change, so Undo comes on; undoing it then swaps the two, Undo off and
  // Redo on.
  model.Clear();
  EXPECT_EQ(Enabled(model), (std::vector<bool>{false, true, false, true, true, true, true, true,
                                               false, false}));
  model.Undo();
  EXPECT_EQ(Enabled(model), (std::vector<bool>{false, false, true, true, true, true, true, true,
                                               false, false}));

  ASSERT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
            SetupResult::Started);
  // During a run only what changes how things are shown acts.
  EXPECT_EQ(Enabled(model), (std::vector<bool>{false, false, false, false, false, false, true, true,
                                               false, false}));
  for (const MenuItem& item : MenuItems()) {
    // Goes through the items of both places, including the link that the window's list above does
    // not show. During a run an item acts exactly when it is marked Always.
    EXPECT_EQ(MenuItemActs(item, model), item.When == MenuWhen::Always);
  }
  while (model.Running()) {
    model.Tick();
  }
  // The finished run can be saved as a replay until its history ends.
  EXPECT_EQ(Enabled(model), (std::vector<bool>{false, false, true, true, true, true, true, true,
                                               true, true}));
  // A change to the graph ends the finished run, and both ways of saving it go off at once.
  model.Clear();
  EXPECT_FALSE(MenuItemActs(MenuCommand::SaveGif, model));
  EXPECT_FALSE(MenuItemActs(MenuCommand::SaveReplay, model));
}

// "Длины дуг" shows the model's choice, in both menus, during a run too;
// no other item is ever checked.
TEST(GraphMenu, LengthsIsCheckedAsTheModelShowsThem) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({{1, 2}})));
  // Builds the entries anew on each call and holds the model by reference, so each use sees the
  // model as it is then.
  const auto checked = [&](MenuPlace place) {
    std::vector<MenuCommand> commands;
    for (const MenuEntry& entry : MenuEntries(model, place)) {
      if (entry.Checked) {
        commands.push_back(entry.Command);
      }
    }
    return commands;
  };
  const std::vector<MenuCommand> none;
  const std::vector<MenuCommand> lengths{MenuCommand::Lengths};
  for (const MenuPlace place : {MenuPlace::Window, MenuPlace::Page}) {
    EXPECT_EQ(checked(place), none) << "unchecked by default";
  }
  model.SetShowLengths(true);
  for (const MenuPlace place : {MenuPlace::Window, MenuPlace::Page}) {
    EXPECT_EQ(checked(place), lengths);
  }
  ASSERT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
            SetupResult::Started);
  EXPECT_EQ(checked(MenuPlace::Window), lengths);
  // The choice can be changed in the middle of a run, and the next menu follows it.
  model.SetShowLengths(false);
  EXPECT_EQ(checked(MenuPlace::Window), none);
}

// Returns a reference into the caller's vector, so the entries must be kept in a variable for as
// long as the result is used. The command has to be among them.
const MenuEntry& EntryOf(const std::vector<MenuEntry>& entries, MenuCommand command) {
  const auto found =
      std::find_if(entries.begin(), entries.end(),
                   [command](const MenuEntry& entry) { return entry.Command == command; });
  EXPECT_NE(found, entries.end());
  return *found;
}

// "Масштаб" offers every factor, the one in use checked and those the room
// has no space for off, during a run too; no other item has choices.
TEST(GraphMenu, ZoomOffersTheFactorsThatFit) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({{1, 2}})));
  // Each factor offered, with whether it can be chosen; the rest not listed.
  const auto choices = [](bool two, bool three, int checked) {
    std::vector<MenuChoice> offered{{1, "1×", true, checked == 1}};
    if (two || checked == 2) {
      offered.push_back({2, "2×", two, checked == 2});
    }
    if (three || checked == 3) {
      offered.push_back({3, "3×", three, checked == 3});
    }
    return offered;
  };
  struct Case {
    ZoomState Zoom;
    std::vector<MenuChoice> Choices;
  };
  // With no room given, only 1× is offered. 1920 by 1040 has room for 2× but not for 3×, and 3840
  // by 2100 has room for both. 1280 by 1000 is too narrow for 2×, as the 1600 by 900 used further
  // down still takes it with less height.
  const Case cases[] = {
      {{}, choices(false, false, 1)},
      {{1, {1920, 1040}}, choices(true, false, 1)},
      {{2, {1920, 1040}}, choices(true, false, 2)},
      {{3, {3840, 2100}}, choices(true, true, 3)},
      // Moved to a smaller screen, the factor in use stays listed and checked
      // but cannot be chosen again.
      {{2, {1280, 1000}}, choices(false, false, 2)},
      {{3, {1920, 1040}}, choices(true, false, 3)},
  };
  for (const MenuPlace place : {MenuPlace::Window, MenuPlace::Page}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Zoom.Factor);
      const std::vector<MenuEntry> entries = MenuEntries(model, place, c.Zoom);
      const MenuEntry& zoom = EntryOf(entries, MenuCommand::Zoom);
      EXPECT_EQ(zoom.Text, "Масштаб");
      EXPECT_TRUE(zoom.Enabled);
      EXPECT_FALSE(zoom.Checkable);
      EXPECT_EQ(zoom.Choices, c.Choices);
      for (const MenuEntry& entry : entries) {
        // Holds in both directions: Zoom must have choices and no other entry may have any.
        EXPECT_EQ(entry.Choices.empty(), entry.Command != MenuCommand::Zoom);
      }
    }
  }
  ASSERT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
            SetupResult::Started);
  const std::vector<MenuEntry> running = MenuEntries(model, MenuPlace::Window, {2, {1920, 1040}});
  EXPECT_EQ(EntryOf(running, MenuCommand::Zoom).Choices, choices(true, false, 2));
}

TEST(GraphMenu, GraphHeldInMemoryShowsNoName) {
  GrafModel model;
  // Loaded from text, the model has no file to name. The entry stays first in the menu, with an
  // empty text.
  model.LoadText("[Top.X]\nvalue1=5\n");
  EXPECT_EQ(MenuEntries(model)[0].Text, "");
}

// The page builds its menu from this text each time it opens.
TEST(GraphMenu, JsonGivesThePlacesMenuAsItOpensNow) {
  GrafModel model;
  model.LoadText(test::GraphIni(test::Square({{1, 2}})));
  // The whole text is compared, so the order of fields and the lack of spaces are fixed here as
  // well. Both shortcuts of an item go into one keys array, and an empty shortcut adds nothing to
  // it. Only Zoom has a choices field, with 1× alone because no room was given.
  EXPECT_EQ(MenuJson(model, MenuPlace::Page),
            "[{\"command\":\"FileName\",\"text\":\"\",\"keys\":[],\"enabled\":false,"
            "\"checkable\":false,\"checked\":false},"
            "{\"command\":\"Undo\",\"text\":\"Отменить\",\"keys\":[\"Ctrl+Z\"],"
            "\"enabled\":false,\"checkable\":false,\"checked\":false},"
            "{\"command\":\"Redo\",\"text\":\"Повторить\",\"keys\":[\"Ctrl+Shift+Z\","
            "\"Ctrl+Y\"],\"enabled\":false,\"checkable\":false,\"checked\":false},"
            "{\"command\":\"Lengths\",\"text\":\"Длины дуг\",\"keys\":[],\"enabled\":true,"
            "\"checkable\":true,\"checked\":false},"
            "{\"command\":\"Zoom\",\"text\":\"Масштаб\",\"keys\":[],\"enabled\":true,"
            "\"checkable\":false,\"checked\":false,\"choices\":["
            "{\"value\":1,\"text\":\"1×\",\"enabled\":true,\"checked\":true}]},"
            "{\"command\":\"SaveReplay\",\"text\":\"Сохранить страницу повтора…\","
            "\"keys\":[],\"enabled\":false,\"checkable\":false,\"checked\":false},"
            "{\"command\":\"GraphLink\",\"text\":\"Ссылка на граф\",\"keys\":[],"
            "\"enabled\":true,\"checkable\":false,\"checked\":false}]");
  model.Clear();
  // The text describes one moment and has to be asked for again after a change: Undo was disabled
  // above and is enabled now that the graph was cleared.
  const std::string afterClear = MenuJson(model, MenuPlace::Page);
  EXPECT_NE(afterClear.find("\"Undo\",\"text\":\"Отменить\",\"keys\":[\"Ctrl+Z\"],"
                            "\"enabled\":true"),
            std::string::npos);
  // Each item needs a command name, including those the page's JSON above does not contain.
  for (const MenuItem& item : MenuItems()) {
    EXPECT_FALSE(MenuCommandName(item.Command).empty());
  }
  EXPECT_EQ(MenuCommandName(MenuCommand::SaveAs), "SaveAs");
}

// The page gives the room it has; the zoom's choices follow it.
TEST(GraphMenu, JsonGivesTheZoomsChoicesForTheRoom) {
  GrafModel model;
  const std::string json = MenuJson(model, MenuPlace::Page, {2, {1600, 900}});
  // The closing brackets are part of the search, so the list must end after 2×; 3× has no room at
  // 1600 by 900 and is not in use.
  EXPECT_NE(json.find("\"choices\":[{\"value\":1,\"text\":\"1×\",\"enabled\":true,"
                      "\"checked\":false},{\"value\":2,\"text\":\"2×\",\"enabled\":true,"
                      "\"checked\":true}]}"),
            std::string::npos)
      << json;
  // The first and the last place are the same only if the word occurs once, so no other item has
  // choices.
  EXPECT_EQ(json.find("choices"), json.rfind("choices"));
}

// A file's name is text in the JSON, whatever characters it holds.
TEST(GraphMenu, JsonEscapesTheFilesName) {
  test::TempDir dir;
  // The name holds a quote, a backslash and a tab, three characters that JSON text must not
  // contain as they are.
  const std::string file = (dir / "a\"b\\c\td.ini").string();
  test::WriteFile(file, test::GraphIni(test::Square({})));
  GrafModel model;
  model.LoadFile(file);
  const std::string json = MenuJson(model, MenuPlace::Window);
  EXPECT_NE(json.find("a\\\"b\\\\c\\u0009d.ini\""), std::string::npos) << json;
}

TEST(GrafModelSaveAs, WritesTheGraphAndMakesItTheGraphFile) {
  test::TempDir dir;
  const std::string first = (dir / "first.ini").string();
  // The existing file has a comment, CR LF line ends and a value of its own, so that the save has
  // something to keep and something to replace.
  const std::string theirs = "; notes\r\n[Top.X]\r\nvalue1=7\r\n";
  const struct {
    const char* Name;
    std::optional<std::string> Before;  // nullopt: a new file
  } cases[] = {{"new file", std::nullopt}, {"existing file", theirs}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string other = (dir / (std::string(c.Name) + ".ini")).string();
    if (c.Before) {
      test::WriteFile(other, *c.Before);
    }
    test::WriteFile(first, test::GraphIni(test::Square({{1, 2}})));
    GrafModel model;
    model.LoadFile(first);
    // Read before the save, to show that the old file keeps its bytes both after SaveAs and after
    // the later Save.
    const std::string firstBytes = test::ReadFile(first);
    ASSERT_EQ(model.SaveAs(other).Status, SaveStatus::Saved);
    EXPECT_EQ(model.FileName(), other);
    EXPECT_EQ(test::ReadFile(first), firstBytes);
    GraphStore saved;
    // Read back through the normal loader into a store of its own, so the check rests on the file
    // and not on the model's memory.
    LoadGraph(saved, other);
    EXPECT_EQ(saved.Top, model.Graph().Top);
    EXPECT_EQ(saved.Arc, model.Graph().Arc);
    if (c.Before) {
      // The comment, the section and the line ends stay as they were, while the value goes from 7
      // to 100, the square's first X.
      EXPECT_EQ(test::ReadFile(other).rfind("; notes\r\n[Top.X]\r\nvalue1=100\r\n", 0), 0u);
    }
    // From now on the saves are the new file's, by their usual rules.
    model.Clear();
    ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
    // The store still holds the square from the first read, so an empty result also shows that
    // loading replaces the old vertices.
    LoadGraph(saved, other);
    EXPECT_EQ(saved.Top, GraphStore{}.Top);
    EXPECT_EQ(test::ReadFile(first), firstBytes);
    // Written behind the model's back: the next save has to notice that the file is no longer the
    // one it saved, and report Changed.
    test::WriteFile(other, "[Top.X]\nvalue1=3\n");
    EXPECT_EQ(model.Save().Status, SaveStatus::Changed);
  }
}

// A target that cannot be read is never written over, and a failed write
// leaves the model on its old file.
TEST(GrafModelSaveAs, RefusedOrFailedLeavesEverythingAsItWas) {
  test::TempDir dir;
  const std::string first = (dir / "first.ini").string();
  const std::string big = (dir / "big.ini").string();
  // One byte more than the reader accepts, so the size alone makes this file unreadable.
  test::WriteFile(big, std::string(TIniFile::MaxFileSize + 1, ';'));
  const std::string folder = (dir / "folder.ini").string();
  std::filesystem::create_directory(folder);
  const std::string missing = (dir / "none" / "graph.ini").string();
  // Three ways to fail: a file too large to read, a directory where a file should be, and a file
  // in a directory that does not exist.
  for (const std::string& target : {big, folder, missing}) {
    SCOPED_TRACE(target);
    test::WriteFile(first, test::GraphIni(test::Square({{1, 2}})));
    GrafModel model;
    model.LoadFile(first);
    // Leaves an unsaved change, so the test can see that the failed save keeps the undo step and
    // that a later save still has something to write.
    model.Clear();
    const SaveResult result = model.SaveAs(target);
    EXPECT_EQ(result.Status, SaveStatus::Failed);
    EXPECT_EQ(result.Message, "Unable to write to " + target);
    EXPECT_EQ(model.FileName(), first);
    EXPECT_TRUE(model.CanUndo());
    // The model must still be on its old file: a plain save succeeds, and that file then holds the
    // cleared graph.
    ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
    GraphStore saved;
    LoadGraph(saved, first);
    EXPECT_EQ(saved.Top, GraphStore{}.Top);
  }
  // The large file keeps its size, nothing is left behind in the directory, and the missing path
  // was not created along the way.
  EXPECT_EQ(std::filesystem::file_size(big), TIniFile::MaxFileSize + 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// A graph read from a file that could not be read can still be put in a
// file that can; it is then saved there like any other.
TEST(GrafModelSaveAs, RescuesAGraphFromAnUnreadableFile) {
  test::TempDir dir;
  const std::string folder = (dir / "folder.ini").string();
  std::filesystem::create_directory(folder);
  const std::string other = (dir / "other.ini").string();
  GrafModel model;
  // A directory under the file's name makes the read fail, but the model can still be changed
  // afterwards.
  ASSERT_EQ(model.LoadFile(folder).Status, LoadStatus::Unreadable);
  model.Clear();
  ASSERT_EQ(model.SaveAs(other).Status, SaveStatus::Saved);
  EXPECT_EQ(model.Save().Status, SaveStatus::Saved);
  // The status was Unreadable before; saving under a readable name has to replace it, not just
  // write the file.
  EXPECT_EQ(model.LastRead().Status, LoadStatus::Read);
}

// The history goes with the graph to its new file, and is kept there.
TEST(GrafModelSaveAs, HistoryGoesWithTheGraph) {
  test::TempDir dir;
  const std::string data = (dir / "data").string();
  const std::string first = (dir / "first.ini").string();
  const std::string other = (dir / "other.ini").string();
  test::WriteFile(first, test::GraphIni(test::Square({{1, 2}})));
  GrafModel model;
  // Set before the file is loaded, here and in the second model below, which must have its history
  // as soon as the load is done.
  model.KeepGraphHistoryIn(data);
  model.LoadFile(first);
  // Kept from before the clearing: this is what the second model's undo has to give back.
  const GraphTables square = TablesOf(model.Graph());
  model.Clear();
  ASSERT_EQ(model.SaveAs(other).Status, SaveStatus::Saved);
  EXPECT_TRUE(model.CanUndo());

  GrafModel later;
  later.KeepGraphHistoryIn(data);
  later.LoadFile(other);
  // The new file holds the cleared graph and this model has made no change of its own, so the step
  // can only come from the history kept in the data directory under the new name.
  ASSERT_EQ(later.Undo(), UndoStep::Restored);
  EXPECT_EQ(TablesOf(later.Graph()), square);
}

// Opening reads the other file with a history of its own: undo never goes
// back across it, and a finished run's marks and texts go with the old graph.
TEST(RunPlayerOpen, ReadsTheFileAndStartsAfresh) {
  test::TempDir dir;
  const std::string first = (dir / "first.ini").string();
  const std::string second = (dir / "second.ini").string();
  test::WriteFile(first, test::GraphIni(test::Square({{1, 2}, {2, 3}})));
  test::WriteFile(second, test::GraphIni(test::Square({{3, 4}})));
  GrafModel model;
  RunPlayer player(model);
  model.LoadFile(first);
  // Clearing and undoing leaves a change to redo, and the run leaves marks and facts, so there is
  // something of each kind for the opening to remove.
  model.Clear();
  model.Undo();
  RunToEnd(model);
  ASSERT_TRUE(model.ShownFacts().has_value());

  const PlayerStep step = player.OnOpen(second);
  EXPECT_EQ(model.FileName(), second);
  EXPECT_EQ(model.Search().RunState, TRunState::rsIdle);
  EXPECT_FALSE(model.ShownFacts().has_value());
  GraphStore expected = test::Square({{3, 4}});
  EXPECT_EQ(TablesOf(model.Graph()), TablesOf(expected));
  EXPECT_FALSE(model.CanUndo());
  EXPECT_FALSE(model.CanRedo());
  // Asked although neither is possible: both must answer None, and the comparison after them shows
  // that the graph did not move.
  EXPECT_EQ(model.Undo(), UndoStep::None);
  EXPECT_EQ(model.Redo(), UndoStep::None);
  EXPECT_EQ(TablesOf(model.Graph()), TablesOf(expected));
  bool shown = false;
  bool emptied = false;
  // Looks through all the actions without minding their order: the picture must be shown again
  // somewhere, and Label10 must get an empty caption.
  for (const HostAction& action : step.Actions) {
    shown = shown || std::holds_alternative<ShowPicture>(action);
    if (const auto* change = std::get_if<ControlChange>(&action)) {
      emptied = emptied || (change->Name == "Label10" && change->Caption == std::string());
    }
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(emptied);
  // A picture drawn afresh from the new graph is the standard here. A mark of the old run left in
  // the model's picture would make the two differ.
  const TBitmap drawn = DrawGraf(model.Graph(), model.Search(), MakeNumberGlyphs());
  model.Redraw();
  EXPECT_TRUE(model.Picture() == drawn);
}

TEST(RunPlayerOpen, DoesNothingDuringARun) {
  test::TempDir dir;
  const std::string first = (dir / "first.ini").string();
  const std::string second = (dir / "second.ini").string();
  test::WriteFile(first, test::GraphIni(test::Square({{1, 2}})));
  test::WriteFile(second, test::GraphIni(test::Square({{3, 4}})));
  GrafModel model;
  RunPlayer player(model);
  model.LoadFile(first);
  ASSERT_EQ(model.Start(Inputs(RunTask::Traversal, RunOrder::DepthFirst, "1", "")),
            SetupResult::Started);
  // Taken after the start, so anything the start itself did to the tables is not mistaken for an
  // effect of the opening.
  const GraphTables before = TablesOf(model.Graph());
  // A refused opening gives the host nothing to do; the file name, the tables and the run all stay
  // as they were.
  EXPECT_TRUE(player.OnOpen(second).Actions.empty());
  EXPECT_EQ(model.FileName(), first);
  EXPECT_EQ(TablesOf(model.Graph()), before);
  EXPECT_TRUE(model.Running());
}

}  // namespace
}  // namespace grafwalk
