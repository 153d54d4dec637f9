/*
 * Drives the main window's open, save, save-as and menu with key presses and clicks, then checks
 * the graph in the window, the files on disk and the message boxes shown. Start opens the window
 * on a path and swaps in a scripted chooser, so no file dialog waits for a user. A test fills the
 * chooser's Names and the box answers in Script before it presses the key that needs them.
 * Afterwards it reads the chooser's counts and the boxes recorded in Seen.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/graph_file.h"
#include "model/graph_history.h"
#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"
#include "ui/file_chooser.h"
#include "ui/form_fixture.h"
#include "ui/main_window.h"

using namespace grafwalk;
using test::SeenBox;

namespace {

// Gives the scripted names in turn, nullopt (the dialog cancelled) once they
// run out, and counts the questions.
class ScriptedChooser : public FileChooser {
 public:
  // The count goes up before a name is looked for, so a cancelled question counts as well.
  std::optional<std::string> OpenName(QWidget*, const std::string& current) override {
    ++Opens;
    Currents.push_back(current);
    return Next();
  }
  std::optional<std::string> SaveName(QWidget*, const std::string& current) override {
    ++Saves;
    Currents.push_back(current);
    return Next();
  }
  // Replay questions are answered as cancelled and touch neither the counts nor Names, so they
  // cannot use up a name meant for an open or a save.
  std::optional<std::string> ReplayName(QWidget*, const std::string&, ReplayKind) override {
    return std::nullopt;
  }

  // Opens and saves draw from this one queue in the order they come. An entry may itself be
  // nullopt, which cancels one question while later names stay in line.
  std::deque<std::optional<std::string>> Names;
  // The name the window passed with each open or save question, in order, which lets a test check
  // where the dialog would have started.
  std::vector<std::string> Currents;
  int Opens = 0;
  int Saves = 0;

 private:
  std::optional<std::string> Next() {
    if (Names.empty()) {
      return std::nullopt;
    }
    std::optional<std::string> name = Names.front();
    Names.pop_front();
    return name;
  }
};

// An item of the menu as shown: its text, and " (off)" when it does not act.
QString Shown(const QString& text, bool enabled) {
  return enabled ? text : text + QStringLiteral(" (off)");
}

// Whether the window shows exactly picture.
bool ShowsPicture(const TForm1& form, const TBitmap& picture) {
  const QImage& shown = form.Image1->Picture();
  // Comparing the sizes first keeps the pixel reads below inside both images.
  if (shown.width() != picture.Width() || shown.height() != picture.Height()) {
    return false;
  }
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      // QImage gives a pixel with its alpha in the top byte. The mask drops it, so opaque white
      // 0xFFFFFFFF is compared as 0xFFFFFF.
      if ((shown.pixel(x, y) & 0xFFFFFF) != picture.Pixel(x, y)) {
        return false;
      }
    }
  }
  return true;
}

// Reads a file back through the loader, so that tests compare the graph it holds and not its
// layout or comments.
GraphStore Stored(const std::string& path) {
  GraphStore store;
  LoadGraph(store, path);
  return store;
}

}  // namespace

// Qt Test runs init before and cleanup after each test slot, not around the rows of a loop inside
// one. Tests that loop over cases therefore call cleanup and init themselves for each row.
class FilesTest : public QObject {
  Q_OBJECT

 private:
  // Made once in initTestCase and left alone by cleanup, so a test that must begin without a
  // stored choice calls Clear first.
  std::unique_ptr<test::PrivateSettings> Settings;
  std::unique_ptr<QTemporaryDir> Dir;
  std::string File;
  std::string Other;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<test::BoxAnswerer> Boxes;
  // The chooser itself is handed to the form, and this pointer is for use from Start until the
  // form is reset. Every Start makes a new one, with no names and zero counts.
  ScriptedChooser* Chooser = nullptr;

  std::string InDir(const char* name) const { return Dir->filePath(name).toStdString(); }

  // The chooser is in place before the window is shown, so the first key already meets the
  // scripted one. Boxes that come up during the start land in Seen as well, which is why tests
  // with a bad path clear Seen afterwards.
  void Start(const std::string& path) {
    Form = std::make_unique<TForm1>(
        ProgramPlace{Dir->path().toStdString() + "/", "", InDir("data"), ""},
        std::vector<std::string>{path});
    auto chooser = std::make_unique<ScriptedChooser>();
    Chooser = chooser.get();
    Form->SetFileChooser(std::move(chooser));
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    Activate();
  }

  // Shortcuts act in the active window, and a menu or box may have taken the activation since the
  // last key, so Key calls this each time.
  void Activate() {
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Activate();
    QTest::keyClick(Form.get(), key, modifiers);
  }
  void OpenKey() { Key(Qt::Key_O, Qt::ControlModifier); }
  void SaveKey() { Key(Qt::Key_S, Qt::ControlModifier); }
  void SaveAsKey() { Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); }
  void UndoKey() { Key(Qt::Key_Z, Qt::ControlModifier); }

  // The point is in the picture's own pixels. Tests click at places such as (350, 300), clear of
  // the square's corners at 100 and 200.
  void AddVertex(QPoint at) { QTest::mouseClick(Form->Image1, Qt::LeftButton, {}, at); }

  QStringList Asked() const {
    QStringList asked;
    for (const SeenBox& box : Boxes->Seen) {
      asked << box.Text;
    }
    return asked;
  }

  // Opens the menu with a click on its button, as the user does, and closes
  // it again: its items as they were shown, and the action whose text starts
  // with pick, if any, for the caller to trigger.
  QStringList ShowMenu(const QString& pick = {}, QAction** picked = nullptr) {
    QStringList items;
    // The poll is started before the click because the click may not return until the menu closes;
    // the timer still fires while the menu waits for events.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !menu->isVisible()) {
        return;
      }
      // A stopped poll is what the wait below takes as the sign that the menu was seen.
      poll.stop();
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
          continue;
        }
        items << Shown(action->text(), action->isEnabled());
        // The prefix match is needed because an item's text carries its shortcut after a tab. The
        // last match wins: "Сохранить" alone would end at "Сохранить страницу повтора…", so
        // callers pass "Сохранить как" for save-as.
        if (picked != nullptr && !pick.isEmpty() && action->text().startsWith(pick)) {
          *picked = action;
        }
      }
      // The menu is closed without choosing anything; the caller triggers the picked action later,
      // when no popup is in the way.
      menu->hide();
    });
    poll.start();
    QTest::mouseClick(Form->SpeedButton12, Qt::LeftButton);
    // Covers a menu that opens after the click has returned. On a timeout the list comes back
    // empty, and the caller's comparison fails on that.
    if (!QTest::qWaitFor([&] { return !poll.isActive(); }, 10000)) {
      qWarning("the menu did not open");
    }
    return items;
  }

  // A depth-first traversal, started and paused before its first tick.
  void StartPaused() {
    // The clicks follow each other without a return to the event loop, so no timer tick can fall
    // between the start and the pause. A paused run still counts as Running.
    Form->SpeedButton1->click();
    Form->SpeedButton7->click();
    QVERIFY(Form->Running());
    Form->SpeedButton9->click();
    QVERIFY(!Form->Timer1->isActive());
  }

  void FinishRun() {
    // The button that paused the run also resumes it. The wait below lets the timer tick and goes
    // on once the picture takes clicks again, so a test may edit straight afterwards.
    Form->SpeedButton9->click();
    QTRY_VERIFY_WITH_TIMEOUT(!Form->Running() && Form->Image1->isEnabled(), 10000);
  }

 private slots:
  // Comes before the first init, so the settings are in place before any window is made.
  void initTestCase() { Settings = std::make_unique<test::PrivateSettings>(); }

  void init() {
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    File = InDir("graph.ini");
    Other = InDir("other.ini");
    Boxes = std::make_unique<test::BoxAnswerer>();
    // The two files share their vertices and differ in the arc, 1-2 against 3-4, so comparing
    // tables tells which of them the window has read.
    test::WriteFile(File, test::GraphIni(test::Square({{1, 2}})));
    test::WriteFile(Other, test::GraphIni(test::Square({{3, 4}})));
  }

  void cleanup() {
    // The form goes first, while the box answerer and the folder it works with still exist.
    Form.reset();
    Boxes.reset();
    Dir.reset();
  }

  // The current graph is saved first; then the other file is the one read,
  // saved at the close, and undo never goes back across the open.
  void openSavesThenReadsTheOtherFile() {
    Start(File);
    AddVertex({350, 300});
    // A copy, because the open replaces the form's graph and the saved file must be compared with
    // the one before it.
    const GraphStore edited = Form->Graph();
    Chooser->Names = {Other};
    OpenKey();
    QCOMPARE(Chooser->Opens, 1);
    // The window offers the file it has open as the dialog's starting point.
    QCOMPARE(Chooser->Currents, std::vector<std::string>{File});
    QVERIFY(Boxes->Seen.empty());
    QCOMPARE(Stored(File).Top, edited.Top);
    QCOMPARE(Form->IniFileName(), Other);
    QCOMPARE(TablesOf(Form->Graph()), TablesOf(test::Square({{3, 4}})));
    QCOMPARE(Form->windowTitle(), QStringLiteral("Form1"));
    const TBitmap drawn = DrawGraf(Form->Graph(), Form->Search(), MakeNumberGlyphs());
    // Vertex 1 lies at (100, 100) and must look as freshly drawn, while (350, 300), where the old
    // graph had its extra vertex, must be white: the picture was drawn again and not just the
    // tables swapped.
    QCOMPARE(Form->Image1->Picture().pixel(100, 100) & 0xFFFFFF, drawn.Pixel(100, 100));
    QCOMPARE(Form->Image1->Picture().pixel(350, 300) & 0xFFFFFF, 0xFFFFFFu);

    // Right after the open there is no step to take back, so undo must change nothing.
    UndoKey();
    QCOMPARE(TablesOf(Form->Graph()), TablesOf(test::Square({{3, 4}})));
    // One edit and two undos: the first takes the new vertex away, the second would bring back the
    // old file's graph if its history had outlived the open.
    AddVertex({50, 300});
    UndoKey();
    UndoKey();
    QCOMPARE(TablesOf(Form->Graph()), TablesOf(test::Square({{3, 4}})));

    // An edit gives the close something to save. It must go into Other, while File keeps the bytes
    // read just before the close.
    AddVertex({60, 310});
    const std::string fileBytes = test::ReadFile(File);
    QVERIFY(Form->close());
    QVERIFY(Boxes->Seen.empty());
    QCOMPARE(Stored(Other).Top, Form->Graph().Top);
    QCOMPARE(test::ReadFile(File), fileBytes);
  }

  // A cancelled dialog opens nothing and saves nothing.
  void cancelledOpenChangesNothing() {
    Start(File);
    AddVertex({350, 300});
    const std::string before = test::ReadFile(File);
    const GraphTables tables = TablesOf(Form->Graph());
    // Names is empty, so the chooser answers as cancelled. The new vertex must then be in the
    // window but not in the file, since saving waits for a chosen name.
    OpenKey();
    QCOMPARE(Chooser->Opens, 1);
    QCOMPARE(test::ReadFile(File), before);
    QCOMPARE(TablesOf(Form->Graph()), tables);
    QCOMPARE(Form->IniFileName(), File);
    QVERIFY(Boxes->Seen.empty());
  }

  // The open saves by the close's rules; when that save fails or is refused,
  // "Открыть без сохранения?" decides, Нет by default.
  void openWhenTheSaveFailsAsks() {
    const QString question = QStringLiteral("Файл изменён другой программой. Перезаписать?");
    const QString withoutSaving = QStringLiteral("Открыть без сохранения?");
    const std::string theirs = "; theirs\n[Top.X]\nvalue1=7\n";
    // Unreadable puts a folder where the file should be, Changed rewrites the file after the
    // window has read it, and NoFolder names a file whose parent folder does not exist.
    enum class Trouble { Unreadable, Changed, NoFolder };
    const struct {
      const char* Name;
      Trouble Kind;
      // One answer per box, in the order shown. In "changed, Нет, Да" the first refuses to
      // overwrite and the second opens all the same, so the file keeps the foreign text and Other
      // is read. After "Да" to overwriting the save has worked, and the second question does not
      // come.
      std::deque<QString> Answers;
      QStringList Asked;  // "write" stands for "Unable to write to <file>"
      bool Opens;
      bool Overwritten;
    } cases[] = {
        {"unreadable, Да", Trouble::Unreadable, {"OK", "Да"}, {"write", withoutSaving}, true, false},
        {"unreadable, Нет", Trouble::Unreadable, {"OK", "Нет"}, {"write", withoutSaving}, false, false},
        {"changed, Да overwrites", Trouble::Changed, {"Да"}, {question}, true, true},
        {"changed, Нет, Да", Trouble::Changed, {"Нет", "Да"}, {question, withoutSaving}, true, false},
        {"changed, Нет, Нет", Trouble::Changed, {"Нет", "Нет"}, {question, withoutSaving}, false,
         false},
        {"failed write, Да", Trouble::NoFolder, {"OK", "Да"}, {"write", withoutSaving}, true, false},
        {"failed write, Нет", Trouble::NoFolder, {"OK", "Нет"}, {"write", withoutSaving}, false,
         false},
    };
    for (const auto& c : cases) {
      qInfo("%s", c.Name);
      // Gives the row its own folder, files and box record. The path has to be worked out after
      // this, as init makes a new Dir.
      cleanup();
      init();
      std::string path = File;
      if (c.Kind == Trouble::Unreadable) {
        path = InDir("folder.ini");
        std::filesystem::create_directory(path);
        // Answers the box that the start shows for a path it cannot read.
        Boxes->Script = {QStringLiteral("OK")};
      } else if (c.Kind == Trouble::NoFolder) {
        path = InDir("none") + "/graph.ini";
      }
      Start(path);
      // Drops what the start has shown, so that Asked gives just the boxes of the open.
      Boxes->Seen.clear();
      AddVertex({350, 300});
      const GraphTables edited = TablesOf(Form->Graph());
      if (c.Kind == Trouble::Changed) {
        // Written after Start, so the file no longer matches what the window read.
        test::WriteFile(path, theirs);
      }
      Chooser->Names = {Other};
      Boxes->Script = c.Answers;
      OpenKey();
      QStringList asked = Asked();
      // The folder's name differs from run to run, so the full message is cut down to the word the
      // table uses.
      asked.replaceInStrings(QString::fromStdString("Unable to write to " + path), "write");
      QCOMPARE(asked, c.Asked);
      // Each row expects at least one box and the comparison above leaves the test on a mismatch,
      // so there is a last one. In the overwriting row it is the overwrite question, which must
      // therefore also offer Да and Нет with Нет as default.
      const SeenBox& last = Boxes->Seen.back();
      QCOMPARE(last.Buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
      QCOMPARE(last.DefaultButton, QStringLiteral("Нет"));
      QCOMPARE(Form->IniFileName(), c.Opens ? Other : path);
      QCOMPARE(TablesOf(Form->Graph()), c.Opens ? TablesOf(test::Square({{3, 4}})) : edited);
      if (c.Kind == Trouble::Changed) {
        // The foreign text must survive byte for byte unless the user agreed to overwrite it.
        QCOMPARE(test::ReadFile(path) == theirs, !c.Overwritten);
      }
      if (c.Overwritten) {
        QCOMPARE(TablesOf(Stored(path)), edited);
      }
      if (c.Kind == Trouble::NoFolder) {
        // The failed save must not have made the missing folder on its way.
        QVERIFY(!std::filesystem::exists(path));
      }
    }
  }

  // A file that cannot be read is reported as at the start, and never
  // written over.
  void unreadableOpenedFileIsReported() {
    Start(File);
    const std::string folder = InDir("folder.ini");
    std::filesystem::create_directory(folder);
    Chooser->Names = {folder};
    OpenKey();
    QCOMPARE(Asked(), QStringList{QString::fromStdString("Unable to read " + folder)});
    QVERIFY(Boxes->Seen[0].HasIcon);
    // The window moves to the chosen name even though reading failed, and shows an empty graph.
    QCOMPARE(Form->IniFileName(), folder);
    QCOMPARE(TablesOf(Form->Graph()), GraphTables{});
    AddVertex({100, 100});
    // The first answer is for the box about the failed write, the second lets the window close
    // without saving.
    Boxes->Script = {QStringLiteral("OK"), QStringLiteral("Да")};
    QVERIFY(Form->close());
    // Box 0 is the report from the open, so the one about writing is box 1.
    QCOMPARE(Boxes->Seen.at(1).Text, QString::fromStdString("Unable to write to " + folder));
    // A folder with nothing in it shows that no stray file was left there by the failed save.
    QVERIFY(std::filesystem::is_empty(folder));
  }

  // Ctrl+S saves at once; a refused or failed save shows its box and
  // nothing more.
  void saveKeyFollowsTheSaveRules() {
    const QString question = QStringLiteral("Файл изменён другой программой. Перезаписать?");
    const std::string theirs = "; theirs\n[Top.X]\nvalue1=7\n";
    enum class Trouble { None, Unreadable, ChangedYes, ChangedNo, NoFolder };
    const struct {
      const char* Name;
      Trouble Kind;
      QStringList Asked;
      // Whether the file holds the window's graph after the key.
      bool Written;
    } cases[] = {
        {"saved", Trouble::None, {}, true},
        {"unreadable", Trouble::Unreadable, {"write"}, false},
        {"changed, Да", Trouble::ChangedYes, {question}, true},
        {"changed, Нет", Trouble::ChangedNo, {question}, false},
        {"failed write", Trouble::NoFolder, {"write"}, false},
    };
    for (const auto& c : cases) {
      qInfo("%s", c.Name);
      cleanup();
      init();
      std::string path = File;
      if (c.Kind == Trouble::Unreadable) {
        path = InDir("folder.ini");
        std::filesystem::create_directory(path);
      } else if (c.Kind == Trouble::NoFolder) {
        path = InDir("none") + "/graph.ini";
      }
      Start(path);
      Boxes->Seen.clear();
      AddVertex({350, 300});
      if (c.Kind == Trouble::ChangedYes || c.Kind == Trouble::ChangedNo) {
        // As the foreign text arrives after the window's own read, the save finds a changed file
        // and asks.
        test::WriteFile(path, theirs);
        Boxes->Script = {c.Kind == Trouble::ChangedYes ? QStringLiteral("Да") : QStringLiteral("Нет")};
      }
      SaveKey();
      QStringList asked = Asked();
      asked.replaceInStrings(QString::fromStdString("Unable to write to " + path), "write");
      QCOMPARE(asked, c.Asked);
      QVERIFY(Form->isVisible());
      QCOMPARE(Form->IniFileName(), path);
      if (c.Written) {
        QCOMPARE(TablesOf(Stored(path)), TablesOf(Form->Graph()));
      } else if (c.Kind == Trouble::ChangedNo) {
        QCOMPARE(test::ReadFile(path), theirs);
      }
      // Saved, a close has nothing more to ask.
      if (c.Written) {
        QVERIFY(Form->close());
        // The count must not grow during the close: it stays 0 after a plain save and 1 after an
        // agreed overwrite.
        QCOMPARE(Boxes->Seen.size(), static_cast<std::size_t>(c.Asked.size()));
      }
    }
  }

  // Save-as writes into the chosen file, new or not, which is the graph file
  // from then on; the old file stays as it was, and the history goes along.
  void saveAsMakesTheChosenFileTheGraphFile() {
    const std::string theirs = "; notes\n[Top.X]\nvalue1=7\n";
    for (bool existing : {false, true}) {
      qInfo(existing ? "existing file" : "new file");
      cleanup();
      init();
      const std::string target = InDir("target.ini");
      if (existing) {
        test::WriteFile(target, theirs);
      }
      Start(File);
      const std::string before = test::ReadFile(File);
      // The graph before the edit, which the undo after the save-as must bring back.
      const GraphTables square = TablesOf(Form->Graph());
      AddVertex({350, 300});
      Chooser->Names = {target};
      SaveAsKey();
      QCOMPARE(Chooser->Saves, 1);
      QVERIFY(Boxes->Seen.empty());
      QCOMPARE(Form->IniFileName(), target);
      QCOMPARE(TablesOf(Stored(target)), TablesOf(Form->Graph()));
      // The edit went into the target alone; the old file must not have been saved on the way.
      QCOMPARE(test::ReadFile(File), before);
      if (existing) {
        // Searching at position 0 makes this a test of how the text starts. The comment and the
        // place of the key survive, and value1 turns from 7 into 100, the X of vertex 1.
        QVERIFY(test::ReadFile(target).rfind("; notes\n[Top.X]\nvalue1=100\n", 0) == 0);
      }
      QCOMPARE(Form->windowTitle(), QStringLiteral("Form1"));
      // Undo reaches back across the save-as. The close then has a graph that differs from the
      // saved one and must write it into the target, not into File.
      UndoKey();
      QCOMPARE(TablesOf(Form->Graph()), square);
      QVERIFY(Form->close());
      QVERIFY(Boxes->Seen.empty());
      QCOMPARE(TablesOf(Stored(target)), square);
      QCOMPARE(test::ReadFile(File), before);
    }
  }

  // A target that cannot be read is never written over, nor is one in a
  // folder that is missing; the window stays on its file.
  void refusedSaveAsShowsItsBox() {
    for (bool unreadable : {true, false}) {
      qInfo(unreadable ? "unreadable target" : "missing folder");
      cleanup();
      init();
      const std::string target = unreadable ? InDir("folder.ini") : InDir("none") + "/graph.ini";
      if (unreadable) {
        std::filesystem::create_directory(target);
      }
      Start(File);
      AddVertex({350, 300});
      Chooser->Names = {target};
      SaveAsKey();
      QCOMPARE(Asked(), QStringList{QString::fromStdString("Unable to write to " + target)});
      QCOMPARE(Form->IniFileName(), File);
      QVERIFY(Form->close());
      // Still the one box of the refused save-as: the close saves into File, where the window
      // stayed, without asking.
      QCOMPARE(Boxes->Seen.size(), std::size_t{1});
      QCOMPARE(TablesOf(Stored(File)), TablesOf(Form->Graph()));
      if (unreadable) {
        QVERIFY(std::filesystem::is_empty(target));
      } else {
        QVERIFY(!std::filesystem::exists(target));
      }
    }
  }

  void menuButtonIsInTheStrip() {
    Start(File);
    QCOMPARE(Form->SpeedButton12->parentWidget(), Form->Panel7);
    QCOMPARE(Form->SpeedButton12->geometry(), QRect(683, 19, 22, 22));
    QCOMPARE(Form->SpeedButton12->toolTip(), QStringLiteral("Меню"));
    QCOMPARE(Form->SpeedButton12->objectName(), QStringLiteral("SpeedButton12"));
    QCOMPARE(Form->SpeedButton12->focusPolicy(), Qt::NoFocus);
    QVERIFY(Form->SpeedButton12->isEnabled());
    // Its menu is made at the first opening; the button bears the menu's
    // mark before, and looks no different after.
    const QImage before = Form->SpeedButton12->grab().toImage();
    QVERIFY(!ShowMenu().isEmpty());
    // Moves the pointer off the button, which could otherwise be drawn as hovered and differ from
    // the first image. The comparison is retried until the button has been repainted.
    QTest::mouseMove(Form->Image1, {200, 150});
    QTRY_COMPARE(Form->SpeedButton12->grab().toImage(), before);
    // Opens the menu a second time, now that it has been made.
    QVERIFY(!ShowMenu().isEmpty());
  }

  // The file's name first, never acting and with a byte of no encoding kept
  // visible; the history's items as the history allows; nothing acts during
  // a run, everything comes back after it.
  void menuShowsItsItemsAndWhenTheyAct() {
    // The byte E4 followed by "p" is not valid UTF-8, so this name cannot pass through a QString
    // unchanged.
    const std::string odd = Dir->path().toStdString() + "/gr\xE4ph & co.ini";
    // QTemporaryDir cannot remove a name of no encoding.
    struct RemovedAtEnd {
      // A local object, so the file goes at every way out of the test, a failed check included,
      // and before cleanup removes the folder.
      std::string Path;
      ~RemovedAtEnd() {
        std::error_code ignored;
        std::filesystem::remove(Path, ignored);
      }
    } removed{odd};
    test::WriteFile(odd, test::GraphIni(test::Square({{1, 2}})));
    Start(odd);
    // The odd byte is expected as the four visible characters \xE4. The ampersand is doubled
    // because a single one in a menu text marks the shortcut letter.
    const QString name = Dir->path() + QStringLiteral("/gr\\xE4ph && co.ini");
    // The expected menu from top to bottom. The three file items switch together, lengths and
    // scale act at all times, and the two replay items need a finished run.
    const auto items = [&](bool undo, bool redo, bool files, bool replay = false) {
      return QStringList{Shown(name, false),
                         Shown(QStringLiteral("Отменить\tCtrl+Z"), undo),
                         Shown(QStringLiteral("Повторить\tCtrl+Shift+Z"), redo),
                         Shown(QStringLiteral("Открыть…\tCtrl+O"), files),
                         Shown(QStringLiteral("Сохранить\tCtrl+S"), files),
                         Shown(QStringLiteral("Сохранить как…\tCtrl+Shift+S"), files),
                         Shown(QStringLiteral("Длины дуг"), true),
                         Shown(QStringLiteral("Масштаб"), true),
                         Shown(QStringLiteral("Сохранить GIF…"), replay),
                         Shown(QStringLiteral("Сохранить страницу повтора…"), replay)};
    };
    QCOMPARE(ShowMenu(), items(false, false, true));
    AddVertex({350, 300});
    QCOMPARE(ShowMenu(), items(true, false, true));
    QAction* undo = nullptr;
    ShowMenu(QStringLiteral("Отменить"), &undo);
    QVERIFY(undo != nullptr);
    undo->trigger();
    QCOMPARE(TablesOf(Form->Graph()), TablesOf(test::Square({{1, 2}})));
    QCOMPARE(ShowMenu(), items(false, true, true));

    StartPaused();
    QVERIFY(Form->SpeedButton12->isEnabled());
    // The undone edit could still be redone here, yet a run switches that off too, even while
    // paused.
    QCOMPARE(ShowMenu(), items(false, false, false));
    const std::string before = test::ReadFile(odd);
    // Names are waiting, so a shortcut that got through would use one and show up in the counts,
    // the file name or the file's bytes.
    Chooser->Names = {Other, Other};
    OpenKey();
    SaveAsKey();
    SaveKey();
    QCOMPARE(Chooser->Opens + Chooser->Saves, 0);
    QCOMPARE(Form->IniFileName(), odd);
    QCOMPARE(test::ReadFile(odd), before);
    QVERIFY(Form->Running());

    FinishRun();
    // Redo is back, so the run has not cost the user the history, and the replay items act for the
    // first time.
    QCOMPARE(ShowMenu(), items(false, true, true, true));

    QAction* saveAs = nullptr;
    ShowMenu(QStringLiteral("Сохранить как"), &saveAs);
    QVERIFY(saveAs != nullptr);
    saveAs->trigger();
    QCOMPARE(Chooser->Saves, 1);
    QCOMPARE(Form->IniFileName(), Other);
    // The first item follows the save-as to the new name.
    QCOMPARE(ShowMenu().value(0), Shown(QString::fromStdString(Other), false));
  }

  // "Длины дуг" toggles the lengths on the picture, during a run too; the
  // choice is kept in the user's settings, never in the graph file, and holds
  // again at the next start.
  void lengthsAreTheUsersChoiceKeptAcrossARestart() {
    // A choice stored earlier would change the first picture checked below.
    Settings->Clear();
    const TImageList glyphs = MakeNumberGlyphs();
    // Draws the expected picture anew from the form's present graph and search, so the same check
    // serves in the middle of a run.
    const auto drawn = [&](ArcLabel labels) {
      return DrawGraf(Form->Graph(), Form->Search(), glyphs, kPictureWidth, kPictureHeight, labels);
    };
    // Checks the item's mark before triggering it, so each call also proves that the mark follows
    // the picture.
    const auto toggle = [&](bool checkedBefore) {
      QAction* lengths = nullptr;
      ShowMenu(QStringLiteral("Длины дуг"), &lengths);
      QVERIFY(lengths != nullptr);
      QVERIFY(lengths->isCheckable());
      QCOMPARE(lengths->isChecked(), checkedBefore);
      lengths->trigger();
    };
    // Reads the settings with an object of its own, past the window, and gives an invalid value
    // when nothing is stored.
    const auto stored = [] {
      const QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
      return settings.value(QStringLiteral("Lengths"));
    };
    Start(File);
    QVERIFY(ShowsPicture(*Form, drawn(ArcLabel::SlotNumber)));
    // The default is not written down; the key appears with the user's first choice.
    QVERIFY(!stored().isValid());
    toggle(false);
    QVERIFY(ShowsPicture(*Form, drawn(ArcLabel::Length)));
    QCOMPARE(stored().toString(), QStringLiteral("true"));

    QVERIFY(Form->close());
    // Destroying the window leaves the settings as the one place from which the next one can know
    // the choice.
    Form.reset();
    QVERIFY(!QString::fromStdString(test::ReadFile(File)).contains(QStringLiteral("Lengths")));
    Start(File);
    QVERIFY(ShowsPicture(*Form, drawn(ArcLabel::Length)));
    StartPaused();
    toggle(true);
    QVERIFY(Form->Running());
    // The run was paused before its first tick, so the picture stands still while it is compared.
    QVERIFY(ShowsPicture(*Form, drawn(ArcLabel::SlotNumber)));
    // Turning the lengths off is stored as a choice too, not by removing the key.
    QCOMPARE(stored().toString(), QStringLiteral("false"));
    FinishRun();

    QVERIFY(Form->close());
    Form.reset();
    Start(File);
    QVERIFY(ShowsPicture(*Form, drawn(ArcLabel::SlotNumber)));

    // A value no run of the program stores is no choice at all.
    QVERIFY(Form->close());
    Form.reset();
    {
      // The block ends the settings object before the window starts, and its destructor writes the
      // value out.
      QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
      settings.setValue(QStringLiteral("Lengths"), QStringLiteral("maybe"));
    }
    Start(File);
    // "maybe" is neither of the two stored forms, "true" and "false", so the window falls back to
    // slot numbers.
    QVERIFY(ShowsPicture(*Form, drawn(ArcLabel::SlotNumber)));
  }
};

QTEST_MAIN(FilesTest)
#include "files_test.moc"
