/*
 * Drives the main window through its replay menu and checks the files it saves against what
 * grafwalk-cli writes for the same graph and options. Each test gets its own sandbox folder with a
 * small graph file, starts the window with a scripted file chooser, runs a search and opens the
 * menu through Menu. Names queued in the chooser answer the save dialogs in order, and Boxes
 * collects the message boxes. Start has to come before any use of Form or Chooser, and names have
 * to be queued before the item that asks for them is picked.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "model/graph_history.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"
#include "ui/file_chooser.h"
#include "ui/form_fixture.h"
#include "ui/main_window.h"
#include "ui/window_sandbox.h"

using namespace grafwalk;

namespace {

// Gives the scripted names in turn, nullopt (the dialog cancelled) once they
// run out, and keeps what it was asked.
class ReplayChooser : public FileChooser {
 public:
  std::optional<std::string> OpenName(QWidget*, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveName(QWidget*, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ReplayName(QWidget*, const std::string& suggested,
                                        ReplayKind kind) override {
    // Recorded before the queue is looked at, so that a cancelled dialog counts as asked too.
    Asked.push_back({suggested, kind});
    if (Names.empty()) {
      return std::nullopt;
    }
    // An entry can itself be nullopt, which cancels one dialog in the middle of a script.
    std::optional<std::string> name = Names.front();
    Names.pop_front();
    return name;
  }

  struct Question {
    std::string Suggested;
    ReplayKind Kind;
    friend bool operator==(const Question&, const Question&) = default;
  };
  std::deque<std::optional<std::string>> Names;
  std::vector<Question> Asked;
};

// Menu finds the items by these exact texts; an item whose text differs is reported as not acting.
const QString kSaveGif = QStringLiteral("Сохранить GIF…");
const QString kSavePage = QStringLiteral("Сохранить страницу повтора…");

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives the entries in no set order, so they are sorted for comparison with a
  // literal list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Qt Test runs the private slots as tests, apart from initTestCase, init and cleanup; the plain
// private methods are helpers.
class ReplaysTest : public test::WindowSandbox {
  Q_OBJECT

 private:
  std::string File;
  // Not owned: Start hands the chooser over to Form, so this is good only while Form keeps it.
  ReplayChooser* Chooser = nullptr;

  std::string InDir(const char* name) const { return Dir->filePath(name).toStdString(); }

  void Start() {
    Form = std::make_unique<TForm1>(
        ProgramPlace{Dir->path().toStdString() + "/", "", InDir("data"), ""},
        std::vector<std::string>{File});
    auto chooser = std::make_unique<ReplayChooser>();
    // Taken before the move below, which leaves chooser null.
    Chooser = chooser.get();
    Form->SetFileChooser(std::move(chooser));
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }

  // A breadth-first path search by the number of vertices from 1 to 3, to
  // its finish.
  void RunPath() {
    Form->SpeedButton2->click();
    Form->SpeedButton4->click();
    Form->SpeedButton6->click();
    // The space is part of the input: the first test passes the same ' 1' to --from.
    Form->Edit1->setText(QStringLiteral(" 1"));
    Form->Edit2->setText(QStringLiteral("3"));
    Form->SpeedButton7->click();
    QVERIFY(Form->Running());
    QTRY_VERIFY_WITH_TIMEOUT(!Form->Running() && Form->Image1->isEnabled(), 10000);
    // Drops the boxes of the run itself, so that later checks see only those that saving a replay
    // brings up.
    Boxes->Seen.clear();
  }

  // The menu as it opens: whether each replay item acts. The item whose text
  // starts with pick is chosen, when it acts.
  std::pair<bool, bool> Menu(const QString& pick = {}) {
    std::pair<bool, bool> acting{false, false};
    QAction* picked = nullptr;
    QTimer poll;
    poll.setInterval(5);
    // The poll is set going before the click, as an open menu may hold up the click's call until
    // it closes; the menu is then read and hidden from inside that call.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !menu->isVisible()) {
        return;
      }
      // The stopped timer is also the sign, for the wait below, that the menu was seen.
      poll.stop();
      for (QAction* action : menu->actions()) {
        if (action->text() == kSaveGif) {
          acting.first = action->isEnabled();
        } else if (action->text() == kSavePage) {
          acting.second = action->isEnabled();
        }
        // Every text starts with an empty string, so without the isEmpty test a plain Menu() would
        // pick an item.
        if (!pick.isEmpty() && action->text().startsWith(pick) && action->isEnabled()) {
          picked = action;
        }
      }
      menu->hide();
    });
    poll.start();
    QTest::mouseClick(Form->SpeedButton12, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !poll.isActive(); }, 10000)) {
      qWarning("the menu did not open");
    }
    // Triggered only after the menu is hidden and the click has returned, so that the item's work
    // does not run inside the poll. The action must still exist by then.
    if (picked != nullptr) {
      picked->trigger();
    }
    return acting;
  }

  // What grafwalk-cli writes with option (--gif, --html) for a file that
  // holds graph, run with flags.
  std::string CliWrites(const GraphStore& graph, const std::string& flags,
                        const std::string& option) const {
    const std::string file = InDir("cli.ini");
    const std::string out = InDir("cli.out");
    test::WriteFile(file, test::GraphIni(graph));
    // flags goes into the command as it is, so the caller quotes inside it, as in --from ' 1'.
    const test::CliResult run =
        test::RunCommand(std::string(GRAFWALK_CLI) + " " + flags + " " + option + " " +
                         test::ShellWord(out) + " " + test::ShellWord(file));
    // A failed QCOMPARE does a bare return, which does not compile in a function that returns a
    // string. The lambda takes that return; the failure is still recorded and the function goes
    // on.
    [&] { QCOMPARE(run.Status, 0); }();
    std::string bytes = test::ReadFile(out);
    // Both files go before the return, so that FolderNames later lists only what the window left.
    std::filesystem::remove(file);
    std::filesystem::remove(out);
    return bytes;
  }

 private slots:
  void initTestCase() { Settings = std::make_unique<test::PrivateSettings>(); }

  void init() {
    QVERIFY(OpenSandbox());
    File = InDir("graph.ini");
    // There are two ways from 1 to 3, 1 2 3 and 1 4 3, with three vertices each. File must be
    // written before Start, which opens it.
    test::WriteFile(File, test::GraphIni(test::Square({{1, 2}, {2, 3}, {1, 4}, {4, 3}})));
  }

  void cleanup() { CloseSandbox(); }

  // The graph as it is now, not as its file holds it, and the run's options,
  // not the form's after the run: both files are grafwalk-cli's, byte for
  // byte, whichever tick is shown.
  void replaysAreWhatGrafwalkCliWrites() {
    Start();
    QTest::mouseClick(Form->Image1, Qt::LeftButton, {}, QPoint(350, 300));
    QTest::mouseClick(Form->Image1, Qt::LeftButton, {}, QPoint(150, 150));
    const std::string fileBytes = test::ReadFile(File);
    RunPath();
    // A copy, so the comparisons below keep to the graph as it was when the run finished.
    const GraphStore graph = Form->Graph();
    const QString finished = Form->Label9->text();
    // Two steps back leave an earlier tick on show; the differing frontier line proves that the
    // steps took effect.
    Form->SpeedButton11->click();
    Form->SpeedButton11->click();
    const QString shown = Form->Label9->text();
    QVERIFY(shown != finished);
    // The form's choices now differ from the run's, while flags below still spells out those of
    // RunPath. The two must be changed together.
    Form->SpeedButton1->click();
    Form->SpeedButton3->click();
    Form->Edit1->setText(QStringLiteral("4"));

    const std::string gif = InDir("run.gif");
    const std::string page = InDir("run.html");
    Chooser->Names = {gif, page};
    Menu(kSaveGif);
    Menu(kSavePage);
    // The suggested name is the graph file's with its ending replaced: graph.ini gives graph.gif
    // and graph.html.
    QCOMPARE(Chooser->Asked,
             (std::vector<ReplayChooser::Question>{{InDir("graph.gif"), ReplayKind::Gif},
                                                   {InDir("graph.html"), ReplayKind::Page}}));
    QVERIFY(Boxes->Seen.empty());
    const std::string flags = "--path --breadth --by-count --from ' 1' --to 3";
    QVERIFY(test::ReadFile(gif) == CliWrites(graph, flags, "--gif"));
    QVERIFY(test::ReadFile(page) == CliWrites(graph, flags, "--html"));
    QVERIFY(test::ReadFile(gif).starts_with("GIF89a"));
    QVERIFY(test::ReadFile(page).starts_with("<!DOCTYPE html>"));

    QCOMPARE(test::ReadFile(File), fileBytes);
    QCOMPARE(FolderNames(Dir->path().toStdString()),
             (std::vector<std::string>{"graph.ini", "run.gif", "run.html"}));
    QVERIFY(!Form->Running());
    QCOMPARE(Form->Label9->text(), shown);
    QCOMPARE(Menu(), std::make_pair(true, true));

    // The lengths as they are chosen now, not as they were during the run.
    Menu(QStringLiteral("Длины дуг"));
    const std::string lengths = InDir("lengths.gif");
    Chooser->Names = {lengths};
    Menu(kSaveGif);
    QVERIFY(test::ReadFile(lengths) == CliWrites(graph, flags, "--lengths --gif"));
    // Without this the check above would also pass if the lengths changed nothing in either
    // program's output.
    QVERIFY(test::ReadFile(lengths) != test::ReadFile(gif));
  }

  // A failed write shows why in the error box and leaves no file, not even
  // a part of one; a cancelled dialog writes nothing.
  void failedWriteShowsWhyAndLeavesNoFile() {
    Start();
    RunPath();
    const std::string fileBytes = test::ReadFile(File);
    const std::string missing = InDir("missing") + "/run.gif";
    const std::string folder = InDir("folder.html");
    std::filesystem::create_directory(folder);
    // One name for each Menu call below, in order: a folder that does not exist, the graph file
    // itself, a folder in the page's place, and a cancelled dialog. Four questions thus give three
    // boxes.
    Chooser->Names = {missing, File, folder, std::nullopt};
    Menu(kSaveGif);
    Menu(kSaveGif);
    Menu(kSavePage);
    Menu(kSavePage);
    QCOMPARE(Chooser->Asked.size(), std::size_t{4});
    QStringList texts;
    for (const test::SeenBox& box : Boxes->Seen) {
      texts << box.Text;
      QVERIFY(box.HasIcon);
      QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
    }
    QCOMPARE(
        texts,
        (QStringList{
            QString::fromStdString("Unable to write to " + missing + ": No such file or directory"),
            QString::fromStdString("Unable to write to " + File + ": it is the graph file"),
            QString::fromStdString("Unable to write to " + folder + ": Is a directory"),
        }));
    QCOMPARE(test::ReadFile(File), fileBytes);
    QCOMPARE(FolderNames(Dir->path().toStdString()),
             (std::vector<std::string>{"folder.html", "graph.ini"}));
    // The write that failed on the folder left nothing inside it either.
    QVERIFY(std::filesystem::is_empty(folder));
  }

  // Both items act only while a finished run's history is there: not before
  // a run, not during one, and not once the marks are gone.
  void itemsActOnlyWhileAFinishedRunIsShown() {
    Start();
    const std::pair<bool, bool> off{false, false};
    const std::pair<bool, bool> on{true, true};
    QCOMPARE(Menu(), off);

    Form->SpeedButton1->click();
    Form->SpeedButton7->click();
    QVERIFY(Form->Running());
    // Holds the run so that it cannot finish while the menu is being read; the second click lets
    // it go on.
    Form->SpeedButton9->click();
    QCOMPARE(Menu(), off);
    Form->SpeedButton9->click();
    QTRY_VERIFY_WITH_TIMEOUT(!Form->Running() && Form->Image1->isEnabled(), 10000);
    QCOMPARE(Menu(), on);

    // After a finish the first click on the picture only clears the marks. The second, at the same
    // point, adds vertex 5, which the check of Top[5] finds.
    QTest::mouseClick(Form->Image1, Qt::LeftButton, {}, QPoint(350, 300));
    QCOMPARE(Menu(), off);
    QTest::mouseClick(Form->Image1, Qt::LeftButton, {}, QPoint(350, 300));
    RunPath();
    QCOMPARE(Menu(), on);
    Menu(QStringLiteral("Отменить"));
    // Undo right after a run takes back only its marks: vertex 5 is still there.
    QCOMPARE(Form->Graph().Top[5], (TPair{350, 300}));
    QCOMPARE(Menu(), off);
    RunPath();
    QCOMPARE(Menu(), on);
    Form->SpeedButton8->click();
    QCOMPARE(Menu(), off);
    QVERIFY(Chooser->Asked.empty());
  }
};

// A Q_OBJECT class defined in a .cpp needs its moc output included here, after the class.
QTEST_MAIN(ReplaysTest)
#include "replays_test.moc"
