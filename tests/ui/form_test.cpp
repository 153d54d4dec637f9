/*
 * Drives a real TForm1 window with synthetic mouse clicks, keys and signals, then checks the graph
 * tables, the picture's pixels, the boxes shown, the saved file and the exit status. Before each
 * test, init makes a temporary folder and a box answerer; Make, Start or Open then build the
 * window, and cleanup destroys it before the folder. Message boxes hold up the call that opens
 * them until the answerer's timer clicks a button, so a test sets its script before the action
 * that asks. Pixels are compared as plain RGB numbers, and files are read back as raw bytes or
 * through LoadGraph.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "graph/graph_file.h"
#include "model/form_table.h"
#include "model/graph_history.h"
#include "model/history_file.h"
#include "picture/glyph_strip.h"
#include "picture/graf_refresh.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"
#include "ui/close_signals.h"
#include "ui/main_window.h"
#include "ui/form_fixture.h"

using namespace grafwalk;
using test::BoxAnswerer;
using test::SeenBox;

namespace {

// The square of vertices 1 (100, 100), 2 (200, 100), 3 (200, 200) and 4 (100, 200).
std::string SquareFile(std::initializer_list<TPair> arcs) {
  return test::GraphIni(test::Square(arcs));
}

// The mask drops the alpha byte, so an opaque white pixel 0xFFFFFFFF compares equal to 0xFFFFFFu.
QRgb Shown(const TForm1& form, int x, int y) { return form.Image1->Picture().pixel(x, y) & 0xFFFFFF; }

// What the program writes to standard error while it lives, caught at the
// descriptor, whichever way the program writes it.
class ErrorOutput {
 public:
  // Old keeps a second descriptor on the real standard error, so the destructor can put it back.
  ErrorOutput() : Capture(std::tmpfile()), Old(::dup(STDERR_FILENO)) {
    // Text still buffered from before belongs to the old target, so it must leave before the
    // descriptor is switched.
    std::fflush(stderr);
    ::dup2(::fileno(Capture), STDERR_FILENO);
  }
  // Undoes the constructor in reverse: flush what was written into the capture, point descriptor 2
  // at the old target again, then drop the spare descriptor and the temporary file.
  ~ErrorOutput() {
    std::fflush(stderr);
    ::dup2(Old, STDERR_FILENO);
    ::close(Old);
    std::fclose(Capture);
  }
  // A copy would restore and close the same descriptors a second time.
  ErrorOutput(const ErrorOutput&) = delete;
  ErrorOutput& operator=(const ErrorOutput&) = delete;
  // Gives all that was written so far without ending the capture, so it can be called while the
  // object still lives.
  std::string Written() const {
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    // Reads at explicit offsets with pread, because dup2 made both descriptors share one file
    // position and an ordinary read or seek would move the place where the next error line lands.
    // For 5000 bytes the reads give 4096 at 0, 904 at 4096 and 0 at 5000, which ends the loop.
    for (::off_t at = 0;;) {
      const ::ssize_t n = ::pread(::fileno(Capture), buffer, sizeof buffer, at);
      // Zero is the end of the file and a negative result a failed read; both end the loop with
      // the text gathered so far.
      if (n <= 0) {
        break;
      }
      text.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
    return text;
  }

 private:
  // Receives the text; a file from std::tmpfile goes away by itself when closed.
  std::FILE* Capture;
  int Old;
};

// Runs the program's event loop until the program ends it, and gives the exit
// status it asked for (-1 when nothing asked within ten seconds).
int ExitStatus() {
  // The timer is local, so once the loop has ended it cannot fire into a later one. The request to
  // exit has to come while exec runs, since QCoreApplication::exit has no effect before the loop
  // starts.
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
  timeout.start(10000);
  return QCoreApplication::exec();
}

// A platform style that puts icons on the buttons of dialog boxes, as some
// desktops' styles do.
class ButtonIconStyle : public QProxyStyle {
 public:
  // The proxy takes ownership of the Fusion style it wraps. Naming the base style keeps the test
  // independent of the desktop it runs on.
  ButtonIconStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // This one hint is forced; all others keep Fusion's answer.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
      return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// Whether the window shows exactly a drawing of its tables and run.
bool ShowsItsTables(const TForm1& form) {
  // Draws the expected picture afresh from the window's current graph and search, so a window that
  // changed its tables without repainting fails here.
  const TBitmap drawn = DrawGraf(form.Graph(), form.Search(), MakeNumberGlyphs());
  const QImage& shown = form.Image1->Picture();
  // Sizes come first, because the loops below read both pictures at the same coordinates and would
  // leave the smaller one.
  if (shown.width() != drawn.Width() || shown.height() != drawn.Height()) {
    return false;
  }
  for (int y = 0; y < drawn.Height(); ++y) {
    for (int x = 0; x < drawn.Width(); ++x) {
      if ((shown.pixel(x, y) & 0xFFFFFF) != drawn.Pixel(x, y)) {
        return false;
      }
    }
  }
  return true;
}

void Undo(QWidget* to) { QTest::keyClick(to, Qt::Key_Z, Qt::ControlModifier); }

int Grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

// The mean grey of a button's face, over a strip left of its caption.
int FaceGrey(const QImage& image) {
  // Averages columns 4 to 9 and leaves out four rows at the top and bottom, so the border does not
  // count. A button 22 pixels high gives 14 rows of 6, or 84 pixels. An image of 8 rows or fewer
  // would leave count at zero and divide by it.
  int sum = 0;
  int count = 0;
  for (int y = 4; y < image.height() - 4; ++y) {
    for (int x = 4; x < 10; ++x) {
      sum += Grey(image, x, y);
      ++count;
    }
  }
  return sum / count;
}

}  // namespace

// Qt Test calls the private slots in their declared order, with init and cleanup around each test.
// A failed QVERIFY or QCOMPARE returns only from the function it stands in, so a failure inside a
// helper or a lambda is recorded while the calling test goes on.
class FormTest : public QObject {
  Q_OBJECT

 private:
  // The test's own folder, deleted with everything in it when the pointer is reset.
  std::unique_ptr<QTemporaryDir> Dir;
  // A path inside Dir. Nothing exists there until a test writes it, which some tests use as the
  // missing file of a first start.
  QString File;
  // Built by the test itself, since tests differ in path, arguments and what lies on disk
  // beforehand.
  std::unique_ptr<TForm1> Form;
  // Replaced for each test, so Seen and Script start empty.
  std::unique_ptr<BoxAnswerer> Boxes;
  // Made once and kept for all tests, because the settings path it sets is global to the program.
  std::unique_ptr<test::PrivateSettings> Settings;
  // Null except in signalClosesEveryKindOfBox, which needs signals to work while the window's
  // constructor is still running. Other signal tests use a local object and HandSignalsToForm.
  std::unique_ptr<TerminationSignals> Terminations;
  // Runs just before a signal is raised while a box is open.
  std::function<void()> BeforeSignal;
  // The user's data folder the window is given; none unless a test sets it.
  std::string DataHome;

  // The content has to be on disk before the window is made, because the window reads its graph
  // while it is being built.
  void Open(const std::string& content) {
    test::WriteFile(File.toStdString(), content);
    Start(File.toStdString());
  }

  // Makes the window on path, as the program does with one argument, with
  // the signals handed to it from the start when Terminations is there.
  void Make(const std::string& path) {
    // Builds the window without showing it. A box about an unreadable file opens inside this
    // constructor, so Boxes must exist by then. When Form already holds a window, the new one is
    // complete before the old one is destroyed.
    Form = std::make_unique<TForm1>(
        ProgramPlace{Dir->path().toStdString() + "/", "", DataHome, ""},
        std::vector<std::string>{path}, Terminations.get());
  }

  // The window on the graph file, with its history kept in a data folder of
  // the test's own, and active, so that its keys reach it.
  void StartKeeping() {
    // Must be set before Start, since Make passes DataHome on to the window. The graph file is not
    // written here; the caller does that first.
    DataHome = Dir->filePath("data").toStdString();
    Start(File.toStdString());
    Activate();
  }

  // Active again after a box, which took the activation with it.
  void Activate() {
    // Key events reach the focused edit as they would for a user only in an active window, so this
    // waits until the activation has really happened.
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }

  // Waits until the window is on screen, so that later clicks and pixel checks meet a window that
  // is laid out.
  void Start(const std::string& path) {
    Make(path);
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }

  // A graph file whose folder is missing: a quiet first start, and every save
  // fails.
  std::string Unsavable() const { return Dir->filePath("none").toStdString() + "/graph.ini"; }

  // Hands the signals to the window, as the program does.
  void HandSignalsToForm(TerminationSignals& terminations) {
    // The lambda reads Form when a signal is delivered, not now, so the signals object must go
    // before the window does. The tests keep it as a local, which ends before cleanup runs.
    terminations.Deliver([this] { Form->CloseForSignal(); });
  }

  // Coordinates are relative to the picture, and so are the same as the vertex coordinates in the
  // tables.
  void ClickPicture(Qt::MouseButton button, QPoint at) {
    QTest::mouseClick(Form->Image1, button, {}, at);
  }

  // Sends no mouse moves in between; what the window does depends on the press and release points
  // alone. The release point may lie outside the picture, as {-20, 500} does in one test.
  void DragPicture(Qt::MouseButton button, QPoint from, QPoint to) {
    QTest::mousePress(Form->Image1, button, {}, from);
    QTest::mouseRelease(Form->Image1, button, {}, to);
  }

  // The count is the total since init or the last clear, not the number of new boxes, so
  // successive calls in one test pass 1, 2, 3. The wait keeps the event loop running, which the
  // answerer's timer needs.
  void WaitForBoxes(std::size_t count) {
    QTRY_VERIFY_WITH_TIMEOUT(Boxes->Seen.size() >= count, 10000);
  }

 private slots:
  // Runs before the first window exists, so no window can read or write the real user's settings.
  void initTestCase() { Settings = std::make_unique<test::PrivateSettings>(); }

  // Also called by hand, after cleanup, from tests that loop over cases, so that each case gets an
  // empty folder and a fresh answerer.
  void init() {
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    File = Dir->filePath("graph.ini");
    Boxes = std::make_unique<BoxAnswerer>();
    // StartKeeping may have left a data folder set, and the next test must start without a kept
    // history.
    DataHome.clear();
  }

  void cleanup() {
    // The window goes first, while the answerer and the folder it may still need are there.
    Form.reset();
    Boxes.reset();
    Dir.reset();
    // Puts the normal style back after boxButtonsHaveNoIcons, even when that test stopped halfway.
    // Other tests compare the grey values of buttons and depend on it.
    if (dynamic_cast<ButtonIconStyle*>(QApplication::style()) != nullptr) {
      QApplication::setStyle(QStringLiteral("Fusion"));
    }
  }

  // Checks the state straight after the start, before any input: path search, depth first and
  // length of arcs are the buttons that are down.
  void startsAsDescribed() {
    Open(SquareFile({{1, 2}}));
    QCOMPARE(Form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(Form->size(), QSize(729, 421));
    QCOMPARE(Form->Image1->geometry(), QRect(8, 8, 433, 337));
    QCOMPARE(Form->Image1->cursor().shape(), Qt::CrossCursor);
    QVERIFY(!Form->SpeedButton1->isChecked());
    QVERIFY(Form->SpeedButton2->isChecked());
    QVERIFY(Form->SpeedButton3->isChecked());
    QVERIFY(!Form->SpeedButton4->isChecked());
    QVERIFY(Form->SpeedButton5->isChecked());
    QVERIFY(!Form->SpeedButton6->isChecked());
    // These controls matter only to path search, which is the work chosen at the start;
    // enablingRuleFollowsTheWorkKind checks that they go grey otherwise.
    for (QWidget* w : {static_cast<QWidget*>(Form->SpeedButton5), static_cast<QWidget*>(Form->SpeedButton6),
                       static_cast<QWidget*>(Form->Label2), static_cast<QWidget*>(Form->Label5),
                       static_cast<QWidget*>(Form->Edit2)}) {
      QVERIFY(w->isEnabled());
    }
    QCOMPARE(Form->Edit1->text(), QStringLiteral("1"));
    QCOMPARE(Form->Edit2->text(), QStringLiteral("8"));
    QVERIFY(!Form->Timer1->isActive());
    // The interval of the idle timer; runGoesFromTheButtonToTheMessage checks that a run replaces
    // it with 1 and then 5.
    QCOMPARE(Form->Timer1->interval(), 1000);
    QVERIFY(!Form->Player().FirstTickDue());
    QCOMPARE(Form->IniFileName(), File.toStdString());

    // Rectangles are relative to the parent, so a button at 8, 24 sits inside its panel and not
    // near the window's corner.
    const std::pair<QWidget*, QRect> layout[] = {
        {Form->Panel1, {448, 8, 273, 57}},       {Form->SpeedButton1, {8, 24, 121, 22}},
        {Form->SpeedButton2, {144, 24, 121, 22}}, {Form->Panel2, {448, 72, 273, 57}},
        {Form->Panel3, {448, 136, 273, 57}},      {Form->Panel4, {448, 200, 273, 57}},
        {Form->Edit1, {8, 24, 121, 21}},          {Form->Edit2, {144, 24, 121, 21}},
        {Form->Panel5, {448, 264, 273, 41}},      {Form->SpeedButton7, {8, 8, 121, 22}},
        {Form->SpeedButton8, {144, 8, 121, 22}},
    };
    for (const auto& [widget, rect] : layout) {
      QCOMPARE(widget->geometry(), rect);
    }
    const std::pair<QWidget*, const char*> texts[] = {
        {Form->SpeedButton1, "Обход графа"},   {Form->SpeedButton2, "Поиск пути"},
        {Form->SpeedButton3, "В глубину"},     {Form->SpeedButton4, "В ширину"},
        {Form->SpeedButton5, "По длине дуг"},  {Form->SpeedButton6, "По числу вершин"},
        {Form->SpeedButton7, "Работа"},        {Form->SpeedButton8, "Очистить"},
    };
    for (const auto& [widget, text] : texts) {
      QCOMPARE(static_cast<QAbstractButton*>(widget)->text(), QString::fromUtf8(text));
      // The buttons take no focus, so a click on one leaves the keyboard with the edit that had
      // it.
      QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(Form->Label1->text(), QStringLiteral("Начальная точка"));
    QCOMPARE(Form->Label2->pos(), QPoint(144, 8));
    QVERIFY(Form->Edit1->focusPolicy() & Qt::TabFocus);
    QCOMPARE(Form->Edit1->nextInFocusChain(), Form->Edit2);

    // Blue is an unmarked vertex, here vertex 1. The point 130, 100 lies on the arc from 1 to 2
    // and is black, as is the picture's corner.
    QCOMPARE(Shown(*Form, 100, 100), 0x0000FFu);
    QCOMPARE(Shown(*Form, 130, 100), 0x000000u);
    QCOMPARE(Shown(*Form, 0, 0), 0x000000u);
  }

  // Every control of the form's table is a widget of that name, in its
  // parent, at its place, with its caption and in its state after the start.
  void everyControlIsBuiltFromTheTable() {
    Open("");
    // Expected states are built in two steps: the values of the control table first, then the
    // changes the start makes to them. The widgets are compared with the result.
    std::map<std::string_view, bool> enabled;
    std::map<std::string_view, bool> down;
    for (const FormControl& control : FormControls()) {
      enabled[control.Name] = control.Enabled;
      down[control.Name] = control.Down;
    }
    for (const ControlChange& change : FormStart()) {
      // A change may set either state or both; one it leaves out keeps the table's value.
      if (change.Enabled) {
        enabled[change.Name] = *change.Enabled;
      }
      if (change.Down) {
        down[change.Name] = *change.Down;
      }
    }
    for (const FormControl& control : FormControls()) {
      const QString name = QString::fromUtf8(control.Name.data(), control.Name.size());
      auto* widget = Form->findChild<QWidget*>(name);
      QVERIFY2(widget != nullptr, qPrintable(name));
      const QString parent = QString::fromUtf8(control.Parent.data(), control.Parent.size());
      // An empty parent name in the table means the window itself.
      QCOMPARE(widget->parentWidget(),
               parent.isEmpty() ? Form.get() : Form->findChild<QWidget*>(parent));
      const ControlBox& box = control.Box;
      QCOMPARE(widget->pos(), QPoint(box.Left, box.Top));
      // A label takes the size of its text, so the table's width and height are not compared for
      // it.
      if (control.Kind == ControlKind::Label) {
        QCOMPARE(widget->size(), widget->sizeHint());
      } else {
        QCOMPARE(widget->size(), QSize(box.Width, box.Height));
      }
      const QString caption = QString::fromUtf8(control.Caption.data(), control.Caption.size());
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), caption);
      } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(button->text(), caption);
        // A button stays down if it belongs to a group or toggles alone; the others are plain push
        // buttons.
        QCOMPARE(button->isCheckable(), control.Group != 0 || control.Toggles);
        QCOMPARE(button->isChecked(), down[control.Name]);
        QCOMPARE(button->toolTip(), QString::fromUtf8(control.Tip.data(), control.Tip.size()));
      } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), caption);
      }
      QVERIFY2(widget->isEnabled() == enabled[control.Name], qPrintable(name));
      // Both sides are truth values, so this checks two things at once: edits take the focus and
      // no other kind does.
      QCOMPARE(widget->focusPolicy() == Qt::NoFocus, control.Kind != ControlKind::Edit);
    }
  }

  void enablingRuleFollowsTheWorkKind() {
    Open("");
    // A value other than the initial 8, so the later check shows that disabling the edit keeps
    // what was typed.
    Form->Edit2->setText("5");
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    QVERIFY(Form->SpeedButton1->isChecked());
    QVERIFY(!Form->SpeedButton2->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(Form->SpeedButton5), static_cast<QWidget*>(Form->SpeedButton6),
                       static_cast<QWidget*>(Form->Label2), static_cast<QWidget*>(Form->Label5),
                       static_cast<QWidget*>(Form->Edit2)}) {
      QVERIFY(!w->isEnabled());
    }
    QVERIFY(Form->Panel3->isEnabled());
    QVERIFY(Form->Label1->isEnabled());
    QVERIFY(Form->Edit1->isEnabled());
    QCOMPARE(Form->Edit2->text(), QStringLiteral("5"));
    QVERIFY(Form->SpeedButton5->isChecked());

    // Clicking the button that is already down must not release it, or the group would be left
    // with no choice.
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    QVERIFY2(Form->SpeedButton1->isChecked(), "a click on the down button leaves it down");
    QVERIFY(!Form->Edit2->isEnabled());

    QTest::mouseClick(Form->SpeedButton2, Qt::LeftButton);
    QVERIFY(Form->SpeedButton2->isChecked());
    QVERIFY(Form->Edit2->isEnabled());
    QVERIFY(Form->SpeedButton6->isEnabled());

    // The three pairs are separate groups: changing the order and the criterion leaves the kind of
    // work as it was.
    QTest::mouseClick(Form->SpeedButton4, Qt::LeftButton);
    QVERIFY(Form->SpeedButton4->isChecked() && !Form->SpeedButton3->isChecked());
    QTest::mouseClick(Form->SpeedButton6, Qt::LeftButton);
    QVERIFY(Form->SpeedButton6->isChecked() && !Form->SpeedButton5->isChecked());
    QVERIFY(Form->SpeedButton2->isChecked());
  }

  // Walks through the mouse rules on one graph, each step building on the vertices and arcs the
  // step before left. Left adds, moves or deletes vertices, right adds or deletes arcs.
  void mouseEditsTheGraph() {
    Open("");
    ClickPicture(Qt::LeftButton, {50, 60});
    ClickPicture(Qt::LeftButton, {300, 200});
    QCOMPARE(Form->Graph().Top[1], (TPair{50, 60}));
    QCOMPARE(Form->Graph().Top[2], (TPair{300, 200}));
    QCOMPARE(Shown(*Form, 50, 60), 0x0000FFu);

    // The press is 2 pixels off vertex 1 at 50, 60 and still picks it. The vertex turns red while
    // held, and the release at 80, 90 moves it there and sets Selected back to 0, which means
    // none.
    QTest::mousePress(Form->Image1, Qt::LeftButton, {}, {52, 60});
    QCOMPARE(Form->Graph().Selected, 1);
    QCOMPARE(Shown(*Form, 50, 60), 0xFF0000u);
    QTest::mouseRelease(Form->Image1, Qt::LeftButton, {}, {80, 90});
    QCOMPARE(Form->Graph().Top[1], (TPair{80, 90}));
    QCOMPARE(Form->Graph().Selected, 0);

    // A right drag from vertex 1 to vertex 2 fills the first free arc with the pair 1, 2.
    DragPicture(Qt::RightButton, {80, 90}, {300, 200});
    QCOMPARE(Form->Graph().Arc[1], (TPair{1, 2}));

    // A right release away from the picture edits nothing.
    DragPicture(Qt::RightButton, {80, 90}, {600, 200});
    QCOMPARE(Form->Graph().Arc[2], TPair{});
    QVERIFY(Boxes->Seen.empty());
    // Nor does a right release on the picture whose press was elsewhere.
    QTest::mousePress(Form.get(), Qt::RightButton, {}, {600, 200});
    QTest::mouseRelease(Form->Image1, Qt::RightButton, {}, {80, 90});
    QCOMPARE(Form->Graph().Arc[2], TPair{});
    QVERIFY(Boxes->Seen.empty());

    // Dragging from 2 to 1 finds the arc stored as 1, 2, so the direction does not matter, and an
    // existing arc leads to the question instead of a second arc.
    Boxes->Script = {QStringLiteral("Нет")};
    DragPicture(Qt::RightButton, {300, 200}, {80, 90});
    WaitForBoxes(1);
    QCOMPARE(Boxes->Seen[0].Title, QStringLiteral("Удаление"));
    QCOMPARE(Boxes->Seen[0].Text, QStringLiteral("Удалить дугу?"));
    QCOMPARE(Boxes->Seen[0].Buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
    // Here "Да" is the default, unlike the questions asked while closing, where it is "Нет".
    QCOMPARE(Boxes->Seen[0].DefaultButton, QStringLiteral("Да"));
    QVERIFY(!Boxes->Seen[0].HasIcon);
    QCOMPARE(Form->Graph().Arc[1], (TPair{1, 2}));

    Boxes->Script = {QStringLiteral("Нет")};
    ClickPicture(Qt::LeftButton, {300, 200});
    WaitForBoxes(2);
    QCOMPARE(Boxes->Seen[1].Text, QStringLiteral("К этой вершине привязаны дуги. Удалить?"));
    QCOMPARE(Form->Graph().Top[2], (TPair{300, 200}));

    // Deleting vertex 2 also empties the arc that ended there.
    Boxes->Script = {QStringLiteral("Да")};
    ClickPicture(Qt::LeftButton, {300, 200});
    WaitForBoxes(3);
    QCOMPARE(Form->Graph().Top[2], TPair{});
    QCOMPARE(Form->Graph().Arc[1], TPair{});

    // The script is set before the first drag, which asks nothing and makes an arc from vertex 1
    // to itself, because both ends are within reach of that vertex. The second drag finds this
    // arc, and its question uses up the answer.
    Boxes->Script = {QStringLiteral("Да")};
    DragPicture(Qt::RightButton, {80, 90}, {82, 90});
    QCOMPARE(Form->Graph().Arc[1], (TPair{1, 1}));
    DragPicture(Qt::RightButton, {80, 90}, {82, 90});
    WaitForBoxes(4);
    QCOMPARE(Form->Graph().Arc[1], TPair{});

    // A left drag released outside the picture still moves the vertex.
    DragPicture(Qt::LeftButton, {80, 90}, {-20, 500});
    QCOMPARE(Form->Graph().Top[1], (TPair{-20, 500}));

    ClickPicture(Qt::MiddleButton, {10, 10});
    QCOMPARE(Form->Graph().Top[2], TPair{});

    // A click 5 to 10 pixels away moves; one right on a vertex without arcs
    // deletes it without a question.
    ClickPicture(Qt::LeftButton, {200, 200});
    ClickPicture(Qt::LeftButton, {207, 200});
    QCOMPARE(Form->Graph().Top[2], (TPair{207, 200}));
    const std::size_t asked = Boxes->Seen.size();
    ClickPicture(Qt::LeftButton, {208, 201});
    QCOMPARE(Form->Graph().Top[2], TPair{});
    QCOMPARE(Boxes->Seen.size(), asked);
  }

  // Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y step through every change, whichever
  // edit has the focus; the edits' own undo is given up to them.
  void undoAndRedoFollowTheEdits() {
    test::WriteFile(File.toStdString(), SquareFile({{1, 2}}));
    StartKeeping();
    // Holds the tables before the first edit and after each of the five edits, so states[i - 1] is
    // what undoing edit i must bring back.
    std::vector<GraphTables> states{TablesOf(Form->Graph())};
    ClickPicture(Qt::LeftButton, {350, 300});
    states.push_back(TablesOf(Form->Graph()));
    DragPicture(Qt::RightButton, {100, 100}, {200, 200});
    states.push_back(TablesOf(Form->Graph()));
    DragPicture(Qt::LeftButton, {200, 100}, {260, 60});
    states.push_back(TablesOf(Form->Graph()));
    // Vertex 1 has arcs to 2 and 3 by now, so deleting it asks first. Clearing the graph asks
    // nothing, which the unchanged box count below shows.
    Boxes->Script = {QStringLiteral("Да")};
    ClickPicture(Qt::LeftButton, {100, 100});
    WaitForBoxes(1);
    states.push_back(TablesOf(Form->Graph()));
    QTest::mouseClick(Form->SpeedButton8, Qt::LeftButton);
    QCOMPARE(Boxes->Seen.size(), std::size_t{1});
    states.push_back(TablesOf(Form->Graph()));
    QCOMPARE(states.back(), GraphTables{});
    // The question took the activation, and the keys below need an active window.
    Activate();

    // Gives both edits something of their own to undo. They must still read 15 and 89 at the end,
    // which shows that Ctrl+Z never reached their built-in undo.
    QTest::keyClicks(Form->Edit1, "5");
    QTest::keyClicks(Form->Edit2, "9");
    QLineEdit* const edits[] = {Form->Edit1, Form->Edit2};
    // Runs from the last state down to 1 and looks at i - 1, so the unsigned index never passes
    // below zero. Odd steps use Edit2 and even ones Edit1.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
      QLineEdit* edit = edits[i % 2];
      edit->setFocus();
      QVERIFY(edit->hasFocus());
      Undo(edit);
      QCOMPARE(TablesOf(Form->Graph()), states[i - 1]);
      QVERIFY(ShowsItsTables(*Form));
    }
    // One undo too many, at the oldest state, must change nothing.
    Undo(Form->Edit1);
    QCOMPARE(TablesOf(Form->Graph()), states[0]);
    for (std::size_t i = 1; i < states.size(); ++i) {
      QLineEdit* edit = edits[i % 2];
      edit->setFocus();
      // Alternates the two redo shortcuts, so that both are tried: Ctrl+Y for states 1, 3 and 5,
      // Ctrl+Shift+Z for 2 and 4.
      if (i % 2 == 0) {
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      } else {
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
      }
      QCOMPARE(TablesOf(Form->Graph()), states[i]);
      QVERIFY(ShowsItsTables(*Form));
    }
    QCOMPARE(Form->Edit1->text(), QStringLiteral("15"));
    QCOMPARE(Form->Edit2->text(), QStringLiteral("89"));
    // Still the one question from the deletion itself: undoing and repeating it ask nothing.
    QCOMPARE(Boxes->Seen.size(), std::size_t{1});
  }

  // After a restart Ctrl+Z still brings back the graph before "Очистить";
  // a history whose graph file someone else changed is dropped.
  void historySurvivesTheClose() {
    test::WriteFile(File.toStdString(), SquareFile({{1, 2}, {2, 3}}));
    StartKeeping();
    const GraphTables square = TablesOf(Form->Graph());
    QTest::mouseClick(Form->SpeedButton8, Qt::LeftButton);
    QVERIFY(Form->close());
    QVERIFY(Boxes->Seen.empty());
    // The history file's name comes from the path of the graph file, and it lives in a grafwalk
    // folder inside the data folder.
    const std::string history =
        HistoryFilePath(DataHome + "/grafwalk", HistoryOwner(File.toStdString()));
    QVERIFY(std::filesystem::is_regular_file(history));
    // The first window must be gone before the second starts, as it would be after a real restart.
    Form.reset();

    // The second session starts on the cleared graph and takes the clear back from the stored
    // history. Its close saves the square again.
    StartKeeping();
    QCOMPARE(TablesOf(Form->Graph()), GraphTables{});
    Undo(Form->Edit1);
    QCOMPARE(TablesOf(Form->Graph()), square);
    QVERIFY(ShowsItsTables(*Form));
    QCOMPARE(Shown(*Form, 100, 100), 0x0000FFu);
    QVERIFY(Form->close());
    Form.reset();

    // The third session finds content the history was not made for. Undo and redo both do nothing,
    // and the close leaves the other program's text byte for byte.
    const std::string theirs = SquareFile({{3, 4}});
    test::WriteFile(File.toStdString(), theirs);
    StartKeeping();
    const GraphTables read = TablesOf(Form->Graph());
    Undo(Form->Edit1);
    QCOMPARE(TablesOf(Form->Graph()), read);
    QTest::keyClick(Form->Edit1, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(TablesOf(Form->Graph()), read);
    QVERIFY(Form->close());
    QCOMPARE(test::ReadFile(File.toStdString()), theirs);
    QVERIFY(Boxes->Seen.empty());
  }

  // While a run's result is on show, Ctrl+Z first takes the marks off, as
  // the first click on the picture does.
  void undoAfterARunFirstTakesItsMarksOff() {
    test::WriteFile(File.toStdString(), SquareFile({{1, 2}}));
    StartKeeping();
    // Adds arc 2 to 3 as an edit that can be undone, so the first and second Ctrl+Z have different
    // effects to tell apart.
    DragPicture(Qt::RightButton, {200, 100}, {200, 200});
    const GraphTables joined = TablesOf(Form->Graph());
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    WaitForBoxes(1);
    // The box is counted before the run has wound up, so wait for the state after it too.
    QTRY_VERIFY(!Form->Running() && Form->Image1->isEnabled());
    QCOMPARE(Form->Search().RunState, TRunState::rsDone);
    QCOMPARE(Shown(*Form, 100, 100), 0xFF00FFu);

    Activate();
    Form->Edit1->setFocus();
    // The first undo ends the display of the result and leaves the tables alone; the second,
    // below, takes back the arc.
    Undo(Form->Edit1);
    QCOMPARE(Form->Search().RunState, TRunState::rsIdle);
    QCOMPARE(TablesOf(Form->Graph()), joined);
    QCOMPARE(Shown(*Form, 100, 100), 0x0000FFu);
    QVERIFY(ShowsItsTables(*Form));
    Undo(Form->Edit1);
    QCOMPARE(Form->Graph().Arc[2], TPair{});
    QVERIFY(ShowsItsTables(*Form));
  }

  void runGoesFromTheButtonToTheMessage() {
    Open(SquareFile({{1, 2}, {2, 3}, {1, 3}}));
    // Chooses the criterion by number of vertices, under which the direct arc from 1 to 3 beats
    // the way through 2.
    QTest::mouseClick(Form->SpeedButton6, Qt::LeftButton);
    Form->Edit2->setText("3");
    std::vector<bool> enabledAtTick;
    // Connected after the window's own handler, so it runs second at each tick and records the
    // state that handler left. At the last tick that handler returns only after its box is
    // answered, which is why the fourth entry is waited for.
    QObject::connect(Form->Timer1, &QTimer::timeout, Form.get(),
                     [&] { enabledAtTick.push_back(Form->Image1->isEnabled()); });
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    QVERIFY(Form->Timer1->isActive());
    // The first tick comes after 1 millisecond, the later ones after 5, as the check at the end
    // shows.
    QCOMPARE(Form->Timer1->interval(), 1);
    QVERIFY(Form->Player().FirstTickDue());
    QVERIFY2(Form->Image1->isEnabled(), "enabled until the first tick");

    WaitForBoxes(1);
    QCOMPARE(Boxes->Seen[0].Text, QStringLiteral("Работа окончена!"));
    QCOMPARE(Boxes->Seen[0].Buttons.size(), 1);
    QTRY_COMPARE(enabledAtTick.size(), std::size_t{4});
    QCOMPARE(enabledAtTick, (std::vector<bool>{false, false, false, true}));
    QVERIFY(!Form->Timer1->isActive());
    QCOMPARE(Form->Timer1->interval(), 5);
    QVERIFY(Form->Image1->isEnabled());
    QCOMPARE(Form->Search().RunState, TRunState::rsDone);

    // Vertices 1 and 3 and the arc between them, sampled at 130, 130, carry the marks of the path.
    // Vertex 2 stays blue and arc 1 to 2 black, because the path does not use them.
    QCOMPARE(Shown(*Form, 100, 100), 0xFF00FFu);
    QCOMPARE(Shown(*Form, 200, 200), 0xFF00FFu);
    QCOMPARE(Shown(*Form, 200, 100), 0x0000FFu);
    QCOMPARE(Shown(*Form, 130, 130), 0x0000FFu);
    QCOMPARE(Shown(*Form, 130, 100), 0x000000u);

    // The next click only takes the result off the picture.
    ClickPicture(Qt::LeftButton, {350, 300});
    QCOMPARE(Form->Search().RunState, TRunState::rsIdle);
    QCOMPARE(Form->Graph().Top[5], TPair{});
    QCOMPARE(Shown(*Form, 100, 100), 0x0000FFu);
    QCOMPARE(Shown(*Form, 130, 130), 0x000000u);
    ClickPicture(Qt::LeftButton, {350, 300});
    QCOMPARE(Form->Graph().Top[5], (TPair{350, 300}));
  }

  void refusedStartsShowTheirMessage() {
    Open(SquareFile({}));
    // The square has vertices 1 to 4, so 0 is no valid start and 9 no valid end; the third pair is
    // valid but equal.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "2"}, {"1", "9"}, {"2", "2"}};
    for (const auto& [from, to] : cases) {
      Form->Edit1->setText(from);
      Form->Edit2->setText(to);
      QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    }
    WaitForBoxes(3);
    QCOMPARE(Boxes->Seen[0].Text, QStringLiteral("Перепроверьте начальную точку!"));
    QCOMPARE(Boxes->Seen[1].Text, QStringLiteral("Перепроверьте конечную точку!"));
    QCOMPARE(Boxes->Seen[2].Text, QStringLiteral("Точки не должны совпадать!"));
    QVERIFY(!Form->Timer1->isActive());
    QCOMPARE(Form->Search().RunState, TRunState::rsIdle);
  }

  // A refused start changes nothing: a result on show stays until its click,
  // and marks once dismissed never come back.
  void refusedStartLeavesThePictureAlone() {
    Open(SquareFile({{1, 2}, {2, 3}}));
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    WaitForBoxes(1);
    QTRY_COMPARE(Form->Search().RunState, TRunState::rsDone);
    QTRY_VERIFY(Form->Image1->isEnabled());
    QCOMPARE(Shown(*Form, 100, 100), 0xFF00FFu);

    // There is no vertex 9, so this start is refused while the earlier result is still on show.
    Form->Edit1->setText("9");
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    WaitForBoxes(2);
    QCOMPARE(Boxes->Seen[1].Text, QStringLiteral("Перепроверьте начальную точку!"));
    QCOMPARE(Shown(*Form, 100, 100), 0xFF00FFu);
    // Green is a vertex the traversal reached, magenta the one it started from.
    QCOMPARE(Shown(*Form, 200, 100), 0x00FF00u);
    ClickPicture(Qt::LeftButton, {350, 300});
    QCOMPARE(Form->Search().RunState, TRunState::rsIdle);
    QCOMPARE(Form->Graph().Top[5], TPair{});
    QCOMPARE(Shown(*Form, 100, 100), 0x0000FFu);

    // Refused again, now with no result on show. The click that follows must add vertex 5 at once,
    // which shows that no old result was waiting to be dismissed.
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    WaitForBoxes(3);
    ClickPicture(Qt::LeftButton, {350, 300});
    QCOMPARE(Form->Graph().Top[5], (TPair{350, 300}));
    QCOMPARE(Shown(*Form, 100, 100), 0x0000FFu);
    QCOMPARE(Shown(*Form, 200, 100), 0x0000FFu);
    QCOMPARE(Shown(*Form, 130, 100), 0x000000u);
  }

  void clearEmptiesThePicture() {
    Open(SquareFile({{1, 2}}));
    QTest::mouseClick(Form->SpeedButton8, Qt::LeftButton);
    QVERIFY(Boxes->Seen.empty());
    // Entry 0 is checked as well, although vertices and arcs are numbered from 1.
    for (int n = 0; n <= 20; ++n) {
      QCOMPARE(Form->Graph().Top[n], TPair{});
      QCOMPARE(Form->Graph().Arc[n], TPair{});
    }
    QCOMPARE(Shown(*Form, 100, 100), 0xFFFFFFu);
    // Clearing changes the tables in memory; the old coordinates stay on disk until the window
    // closes.
    QVERIFY2(test::ReadFile(File.toStdString()).find("value1=100") != std::string::npos,
             "the file waits for the close");
  }

  void closeSavesAll80Keys() {
    Open("; mine\n[Keep]\na=1\n");
    ClickPicture(Qt::LeftButton, {50, 60});
    QVERIFY(Form->close());
    QVERIFY(Boxes->Seen.empty());
    const std::string saved = test::ReadFile(File.toStdString());
    // A search from the back limited to position 0 is a test for a prefix: the foreign comment and
    // section stay in front, unchanged, and the graph's sections follow.
    QVERIFY(saved.rfind("; mine\n[Keep]\na=1\n[Top.X]\nvalue1=50\nvalue2=0\n", 0) == 0);
    GraphStore reread;
    LoadGraph(reread, File.toStdString());
    QCOMPARE(reread.Top[1], (TPair{50, 60}));
    // Counts the graph's keys: 20 vertices and 20 arcs with two numbers each make 80. The foreign
    // section has no key of that name to spoil the count.
    std::size_t keys = 0;
    for (std::size_t at = saved.find("value"); at != std::string::npos; at = saved.find("value", at + 1)) {
      ++keys;
    }
    QCOMPARE(keys, std::size_t{80});
  }

  // The save fails while the file's folder is missing.
  void failedSaveAsksToCloseWithoutSaving() {
    const std::string blocked = Unsavable();
    const std::string folder = Dir->filePath("none").toStdString();
    Start(blocked);
    QVERIFY2(Boxes->Seen.empty(), "a missing file is a quiet first start");
    ClickPicture(Qt::LeftButton, {50, 60});

    // The first answer dismisses the error, the second declines to close without saving, so close
    // returns false and the window stays.
    Boxes->Script = {QStringLiteral("OK"), QStringLiteral("Нет")};
    QVERIFY(!Form->close());
    QCOMPARE(Boxes->Seen.size(), std::size_t{2});
    QCOMPARE(Boxes->Seen[0].Text, QString::fromStdString("Unable to write to " + blocked));
    QVERIFY(Boxes->Seen[0].HasIcon);
    QCOMPARE(Boxes->Seen[1].Text, QStringLiteral("Закрыть без сохранения?"));
    QCOMPARE(Boxes->Seen[1].Buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
    QCOMPARE(Boxes->Seen[1].DefaultButton, QStringLiteral("Нет"));
    QVERIFY(Form->isVisible());
    // The failed save must not create the missing folder.
    QVERIFY(!std::filesystem::exists(folder));

    // The next close tries the save again, and this time it can.
    std::filesystem::create_directory(folder);
    QVERIFY(Form->close());
    QCOMPARE(Boxes->Seen.size(), std::size_t{2});
    QVERIFY(test::ReadFile(blocked).find("value1=50") != std::string::npos);
  }

  void closeWithoutSavingDropsTheEdits() {
    Open(SquareFile({}));
    const std::string before = test::ReadFile(File.toStdString());
    ClickPicture(Qt::LeftButton, {350, 300});
    // The file is read-only while its folder can still be written to; the save is expected to fail
    // all the same.
    std::filesystem::permissions(File.toStdString(), std::filesystem::perms::owner_read);
    Boxes->Script = {QStringLiteral("OK"), QStringLiteral("Да")};
    QVERIFY(Form->close());
    QCOMPARE(Boxes->Seen.size(), std::size_t{2});
    QCOMPARE(Boxes->Seen[0].Text, "Unable to write to " + File);
    QCOMPARE(test::ReadFile(File.toStdString()), before);
  }

  void unreadableFileIsReportedAndNeverWrittenOver() {
    // One byte more than 1 MiB, 1048577 bytes, which the program is expected to refuse to read.
    // The folder in the second round fails for another reason.
    test::WriteFile(File.toStdString(), std::string((1 << 20) + 1, '\n'));
    const std::string folder = Dir->filePath("folder.ini").toStdString();
    std::filesystem::create_directory(folder);
    for (const std::string& path : {File.toStdString(), folder}) {
      // One answerer serves both rounds, so the boxes of the first must not count in the second.
      Boxes->Seen.clear();
      Make(path);
      // The box was shown and answered inside Make, before the window was ever visible.
      QCOMPARE(Boxes->Seen.size(), std::size_t{1});
      QCOMPARE(Boxes->Seen[0].Text, QString::fromStdString("Unable to read " + path));
      QVERIFY(Boxes->Seen[0].HasIcon);
      Form->show();
      QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
      QCOMPARE(Shown(*Form, 100, 100), 0xFFFFFFu);
      // The window still works on an empty graph, so there is an edit that the close below tries
      // to save and cannot.
      ClickPicture(Qt::LeftButton, {100, 100});
      QCOMPARE(Form->Graph().Top[1], (TPair{100, 100}));
      Boxes->Script = {QStringLiteral("OK"), QStringLiteral("Да")};
      QVERIFY(Form->close());
      QCOMPARE(Boxes->Seen[1].Text, QString::fromStdString("Unable to write to " + path));
    }
    // Neither path was touched: the file kept its size and the folder gained no entry, not even a
    // temporary one.
    QCOMPARE(std::filesystem::file_size(File.toStdString()), std::uintmax_t{(1 << 20) + 1});
    QVERIFY(std::filesystem::is_empty(folder));
  }

  // A close request that comes while a box is open waits for the box.
  void closeWhileABoxIsOpenWaitsForIt() {
    Open(SquareFile({{1, 2}}));
    // Adds vertex 5 without saving it, so "value5=350" in the file tells whether a save has taken
    // place.
    ClickPicture(Qt::LeftButton, {350, 300});
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    bool visibleAfterRequest = false;
    std::string fileAfterRequest;
    // Runs inside the box's own event loop, so these values describe the window while the box
    // still waits for its answer.
    Boxes->WhileOpen = [&](const SeenBox&) {
      Form->close();
      visibleAfterRequest = Form->isVisible();
      fileAfterRequest = test::ReadFile(File.toStdString());
    };
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    WaitForBoxes(1);
    QCOMPARE(Boxes->Seen[0].Text, QStringLiteral("Работа окончена!"));
    QVERIFY(visibleAfterRequest);
    QVERIFY(fileAfterRequest.find("value5=350") == std::string::npos);
    // Nobody asks again: the request made during the box takes effect once the box is answered.
    QTRY_VERIFY(!Form->isVisible());
    QCOMPARE(Boxes->Seen.size(), std::size_t{1});
    QVERIFY(test::ReadFile(File.toStdString()).find("value5=350") != std::string::npos);
  }

  void signalSavesAndCloses() {
    Open(SquareFile({}));
    // Has to exist before the signal is raised, since the default action of SIGTERM would end the
    // test program.
    TerminationSignals terminations;
    HandSignalsToForm(terminations);
    ClickPicture(Qt::LeftButton, {350, 300});
    std::raise(SIGTERM);
    // Raising the signal does not close the window on the spot; the wait lets the event loop
    // deliver it.
    QTRY_VERIFY(!Form->isVisible());
    QVERIFY(Boxes->Seen.empty());
    QVERIFY(test::ReadFile(File.toStdString()).find("value5=350") != std::string::npos);
  }

  void signalWhoseSaveFailsEndsTheProgram() {
    const std::string blocked = Unsavable();
    Start(blocked);
    TerminationSignals terminations;
    HandSignalsToForm(terminations);
    // The same window is used three times. A failed save ends the event loop with status 1 but
    // leaves the window, so the next signal tries again.
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
      const ErrorOutput errors;
      std::raise(signal);
      QCOMPARE(ExitStatus(), 1);
      QCOMPARE(errors.Written(), "grafwalk: Unable to write to " + blocked + "\n");
    }
    QVERIFY(Boxes->Seen.empty());
  }

  // A signal closes whatever box is open without its action, and the window
  // then saves and closes as at any signal: a deletion question counts as
  // "Нет", and a question of the close sequence as one more try to save.
  void signalClosesEveryKindOfBox() {
    const std::string mine = SquareFile({{1, 2}});
    const std::string theirs = "; theirs\n" + mine;
    const struct {
      // The start of the box's text; the error boxes go on with a path.
      const char* Box;
      int Signal;
      // Brings the box up. It may return before the box opens, as the run does, or only after the
      // box is gone.
      std::function<void()> Open;
      // Whether the save under the signal works: the window closes, or the
      // program ends with status 1 and this line on standard error.
      bool Saves;
      std::function<std::string()> Error;
      std::function<void()> Check;
    } cases[] = {
        {"Работа окончена!", SIGTERM,
         [&] {
           // Vertex 5 is an unsaved edit, so the check can see that the signal's save took place.
           Open(mine);
           ClickPicture(Qt::LeftButton, {350, 300});
           QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
           QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
         },
         true, nullptr,
         [&] { QVERIFY(test::ReadFile(File.toStdString()).find("value5=350") != std::string::npos); }},
        {"Удалить дугу?", SIGHUP,
         [&] {
           Open(mine);
           DragPicture(Qt::RightButton, {100, 100}, {200, 100});
         },
         true, nullptr,
         [&] {
           GraphStore saved;
           LoadGraph(saved, File.toStdString());
           QCOMPARE(saved.Arc[1], (TPair{1, 2}));
         }},
        {"К этой вершине привязаны дуги. Удалить?", SIGINT,
         [&] {
           Open(mine);
           ClickPicture(Qt::LeftButton, {100, 100});
         },
         true, nullptr,
         [&] {
           GraphStore saved;
           LoadGraph(saved, File.toStdString());
           QCOMPARE(saved.Top[1], (TPair{100, 100}));
           QCOMPARE(saved.Arc[1], (TPair{1, 2}));
         }},
        {"Unable to read", SIGTERM,
         [&] {
           // A folder in place of the graph file cannot be read, so the box opens in the window's
           // constructor, before Form is set. The signals must therefore be handed in through
           // Terminations.
           std::filesystem::create_directory(File.toStdString());
           Make(File.toStdString());
           Form->show();
         },
         false, [&] { return "grafwalk: Unable to write to " + File.toStdString() + "\n"; },
         [&] { QVERIFY(std::filesystem::is_empty(File.toStdString())); }},
        {"Unable to write", SIGHUP,
         [&] {
           Start(Unsavable());
           ClickPicture(Qt::LeftButton, {50, 60});
           QVERIFY(!Form->close());
         },
         false, [&] { return "grafwalk: Unable to write to " + Unsavable() + "\n"; }, nullptr},
        {"Закрыть без сохранения?", SIGINT,
         [&] {
           Start(Unsavable());
           // Answers the write error in the ordinary way, so that the question after it is the box
           // that meets the signal.
           Boxes->Script = {QStringLiteral("OK")};
           QVERIFY(!Form->close());
         },
         false, [&] { return "grafwalk: Unable to write to " + Unsavable() + "\n"; }, nullptr},
        {"Закрыть без сохранения?", SIGTERM,
         [&] {
           Start(Unsavable());
           ClickPicture(Qt::LeftButton, {50, 60});
           Boxes->Script = {QStringLiteral("OK")};
           // By the signal the save can work.
           BeforeSignal = [&] { std::filesystem::create_directory(Dir->filePath("none").toStdString()); };
           // The close that asked still returns false; it is the signal that then saves and closes
           // the window.
           QVERIFY(!Form->close());
         },
         true, nullptr,
         [&] { QVERIFY(test::ReadFile(Unsavable()).find("value1=50") != std::string::npos); }},
        {"Файл изменён другой программой. Перезаписать?", SIGTERM,
         [&] {
           Open(mine);
           ClickPicture(Qt::LeftButton, {350, 300});
           // Changed after the window read it, so closing asks whether to overwrite.
           test::WriteFile(File.toStdString(), theirs);
           QVERIFY(!Form->close());
         },
         false,
         [&] { return "grafwalk: " + File.toStdString() + " changed on disk; not written\n"; },
         [&] { QCOMPARE(test::ReadFile(File.toStdString()), theirs); }},
    };
    for (const auto& c : cases) {
      const QString box = QString::fromUtf8(c.Box);
      qInfo("%s, signal %d", c.Box, c.Signal);
      // Gives this case its own folder, answerer and window. In the first round it merely repeats
      // what the test framework did.
      cleanup();
      init();
      Terminations = std::make_unique<TerminationSignals>();
      const ErrorOutput errors;
      bool closedByItself = false;
      // Stays at -1 until the box in question has met its signal, then holds the milliseconds
      // until it closed.
      qint64 openAfter = -1;
      Boxes->WhileOpen = [&](const SeenBox& seen) {
        // Passes over the boxes that only lead up to the one wanted, and sends the signal once.
        if (!seen.Text.startsWith(box) || openAfter >= 0) {
          return;
        }
        QWidget* open = QApplication::activeModalWidget();
        if (BeforeSignal) {
          BeforeSignal();
        }
        QElapsedTimer clock;
        clock.start();
        std::raise(c.Signal);
        // Keeps events running from within the box's loop, so that the signal can be delivered.
        // The box then closes by itself, and the answerer leaves it unanswered.
        closedByItself = QTest::qWaitFor([&] { return !open->isVisible(); }, 10000);
        openAfter = clock.elapsed();
      };
      c.Open();
      // Needed for the end of a run, whose box opens from a timer after Open has returned.
      QTRY_VERIFY_WITH_TIMEOUT(openAfter >= 0, 10000);
      QVERIFY2(closedByItself, c.Box);
      qInfo("the box closed %lld ms after the signal", static_cast<long long>(openAfter));
      if (c.Saves) {
        QTRY_VERIFY_WITH_TIMEOUT(!Form->isVisible(), 10000);
        QCOMPARE(errors.Written(), std::string());
      } else {
        QCOMPARE(ExitStatus(), 1);
        QCOMPARE(errors.Written(), c.Error());
      }
      // The box must have come up exactly once, so the signal did not make the window ask the same
      // thing again.
      QCOMPARE(std::count_if(Boxes->Seen.begin(), Boxes->Seen.end(),
                             [&](const SeenBox& seen) { return seen.Text.startsWith(box); }),
               std::ptrdiff_t{1});
      QVERIFY2(Boxes->Seen.back().Text.startsWith(box), "no box after the signal's");
      if (c.Check) {
        c.Check();
      }
      // The init function leaves this alone, so without the reset the next case would run the step
      // meant for this one.
      BeforeSignal = nullptr;
      Terminations.reset();
    }
  }

  // A signal's save never writes over a file someone else changed, box or none.
  void signalLeavesAChangedFile() {
    Open(SquareFile({}));
    TerminationSignals terminations;
    HandSignalsToForm(terminations);
    ClickPicture(Qt::LeftButton, {350, 300});
    const std::string theirs = "; theirs\n[Top.X]\nvalue1=7\n";
    // Written after the window read the file and after its own edit, so both sides have something
    // to lose.
    test::WriteFile(File.toStdString(), theirs);
    const ErrorOutput errors;
    std::raise(SIGTERM);
    QCOMPARE(ExitStatus(), 1);
    QCOMPARE(errors.Written(), "grafwalk: " + File.toStdString() + " changed on disk; not written\n");
    QCOMPARE(test::ReadFile(File.toStdString()), theirs);
    QVERIFY(Boxes->Seen.empty());
  }

  // Unreadable at the start, readable by the close: still never written over,
  // neither at the close nor at a signal.
  void fileUnreadableAtStartStaysUntouchedOnceReadable() {
    const std::string trimmed = "; kept\n[Top.X]\nvalue1=100\n[Top.Y]\nvalue1=100\n";
    for (const bool bySignal : {false, true}) {
      cleanup();
      init();
      const std::string path = File.toStdString();
      // The semicolons push the file over 1 MiB, which makes it unreadable at the start. Their
      // removal further down leaves a well-formed file that could be read.
      test::WriteFile(path, trimmed + std::string(1 << 20, ';'));
      Start(path);
      QCOMPARE(Boxes->Seen.size(), std::size_t{1});
      QCOMPARE(Boxes->Seen[0].Text, QString::fromStdString("Unable to read " + path));
      ClickPicture(Qt::LeftButton, {200, 200});
      test::WriteFile(path, trimmed);
      if (bySignal) {
        // Local to this branch, so it is gone before the next round destroys the window.
        TerminationSignals terminations;
        HandSignalsToForm(terminations);
        const ErrorOutput errors;
        std::raise(SIGTERM);
        QCOMPARE(ExitStatus(), 1);
        QCOMPARE(errors.Written(), "grafwalk: Unable to write to " + path + "\n");
        QCOMPARE(Boxes->Seen.size(), std::size_t{1});
      } else {
        Boxes->Script = {QStringLiteral("OK"), QStringLiteral("Да")};
        QVERIFY(Form->close());
        // The read error from the start, the write error and the question. The offer to overwrite
        // is not made, since the program never knew what the file held.
        QCOMPARE(Boxes->Seen.size(), std::size_t{3});
        QCOMPARE(Boxes->Seen[1].Text, QString::fromStdString("Unable to write to " + path));
        QCOMPARE(Boxes->Seen[2].Text, QStringLiteral("Закрыть без сохранения?"));
      }
      QCOMPARE(test::ReadFile(path), trimmed);
    }
  }

  // Another program changed the file, or made it where there was none: the
  // close asks before it writes over it, and each answer does what it says.
  void changedFileIsWrittenOverOnlyWhenAsked() {
    const QString question = QStringLiteral("Файл изменён другой программой. Перезаписать?");
    const QString withoutSaving = QStringLiteral("Закрыть без сохранения?");
    // Carriage returns let the test see whether an overwrite keeps the line ends it finds.
    const std::string theirs = "; theirs\r\n[Top.X]\r\nvalue1=7\r\n";
    const struct {
      const char* Name;
      bool MissingAtStart;
      std::deque<QString> Answers;
      QStringList Asked;
      bool Closes;
      bool Overwritten;
    } cases[] = {
        {"Да overwrites", false, {"Да"}, {question}, true, true},
        {"Нет, then stay", false, {"Нет", "Нет"}, {question, withoutSaving}, false, false},
        {"Нет, then close without saving", false, {"Нет", "Да"}, {question, withoutSaving}, true,
         false},
        {"made after a missing start, Да", true, {"Да"}, {question}, true, true},
        {"made after a missing start, Нет, Да", true, {"Нет", "Да"}, {question, withoutSaving},
         true, false},
    };
    for (const auto& c : cases) {
      qInfo("%s", c.Name);
      cleanup();
      init();
      const std::string path = File.toStdString();
      // Without a file at the start, the other program's file is a new one and not a changed one;
      // the question must come all the same.
      if (c.MissingAtStart) {
        Start(path);
      } else {
        Open(SquareFile({}));
      }
      ClickPicture(Qt::LeftButton, {350, 300});
      test::WriteFile(path, theirs);
      Boxes->Script = c.Answers;
      QCOMPARE(Form->close(), c.Closes);
      QStringList asked;
      for (const SeenBox& box : Boxes->Seen) {
        asked << box.Text;
      }
      QCOMPARE(asked, c.Asked);
      const SeenBox& first = Boxes->Seen.front();
      QCOMPARE(first.Buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
      QCOMPARE(first.DefaultButton, QStringLiteral("Нет"));
      QCOMPARE(first.Title, QApplication::applicationName());
      const std::string now = test::ReadFile(path);
      // Where the file was not overwritten it must equal the other text exactly, and there is
      // nothing more to compare.
      if (!c.Overwritten) {
        QCOMPARE(now, theirs);
        continue;
      }
      // The prefix stops before the number, because value1 is replaced by the window's own value.
      QVERIFY2(now.rfind("; theirs\r\n[Top.X]\r\nvalue1=", 0) == 0, "their lines and line ends kept");
      GraphStore saved;
      LoadGraph(saved, path);
      QCOMPARE(saved.Top, Form->Graph().Top);
      // Searched for in all slots: the new vertex is number 5 after the square but number 1 after
      // a missing start.
      QVERIFY(std::find(saved.Top.begin(), saved.Top.end(), TPair{350, 300}) != saved.Top.end());
    }
  }

  // Markup in a file name stays text, and a byte that is not UTF-8 shows as
  // \xFF instead of vanishing into U+FFFD.
  void boxesShowTheirTextAsPlainText() {
    // The slash in the closing tag splits the name, so these are two nested folders, which a file
    // path may well contain.
    const std::string folder = Dir->path().toStdString() + "/<h1>big</h1>";
    std::filesystem::create_directories(folder + "/x");
    const std::string path = folder + "/x/<img src=x>\xFF.ini";
    // A folder under the graph file's name makes both reading and writing fail, so the path
    // appears in two boxes.
    std::filesystem::create_directory(path);
    const QString shown = Dir->path() + QStringLiteral("/<h1>big</h1>/x/<img src=x>\\xFF.ini");
    Make(path);
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    Boxes->Script = {QStringLiteral("OK"), QStringLiteral("Да")};
    QVERIFY(Form->close());
    QCOMPARE(Boxes->Seen.size(), std::size_t{3});
    QCOMPARE(Boxes->Seen[0].Text, QStringLiteral("Unable to read ") + shown);
    QCOMPARE(Boxes->Seen[1].Text, QStringLiteral("Unable to write to ") + shown);
    for (const SeenBox& box : Boxes->Seen) {
      QCOMPARE(box.TextFormat, Qt::PlainText);
    }
    std::filesystem::remove(path);  // QTemporaryDir takes names for text
  }

  // Installed, the program keeps its graph in the user's data folder, which
  // it makes.
  void installedProgramKeepsItsGraphInTheDataFolder() {
    const std::string root = Dir->path().toStdString();
    const std::string bin = root + "/bin";
    // With a data folder given, the graph goes there; with an empty one, it goes to .local/share
    // under the home folder.
    for (const std::string& dataHome : {root + "/data", std::string()}) {
      const std::string graph = (dataHome.empty() ? root + "/home/.local/share" : dataHome) +
                                "/grafwalk/default.ini";
      // The second field equals the program's own folder, which is what makes the window count as
      // installed; the other tests leave it empty.
      Form = std::make_unique<TForm1>(ProgramPlace{bin + "/", bin, dataHome, root + "/home"},
                                      std::vector<std::string>{});
      QCOMPARE(Form->IniFileName(), graph);
      QVERIFY(Boxes->Seen.empty());
      // The folder is there as soon as the window is made, before anything is saved.
      QVERIFY(std::filesystem::is_directory(std::filesystem::path(graph).parent_path()));
      QVERIFY(Form->close());
      QVERIFY(test::ReadFile(graph).find("[Arc.TopB]") != std::string::npos);
      // Nothing was written beside the program, not even the folder, which never existed.
      QVERIFY(!std::filesystem::exists(bin));
    }
  }

  void fileNameIsUsedByteForByte() {
    const std::string name = Dir->path().toStdString() + "/graph\xFF.ini";
    test::WriteFile(name, "[Top.X]\nvalue1=100\n[Top.Y]\nvalue1=100\n");
    Start(name);
    QCOMPARE(Form->IniFileName(), name);
    QCOMPARE(Shown(*Form, 100, 100), 0x0000FFu);
    QVERIFY(Form->close());
    QVERIFY(Boxes->Seen.empty());
    QVERIFY(test::ReadFile(name).find("[Arc.TopB]") != std::string::npos);
    // Lists the folder to show that the save went to the very same name and left no second file
    // under a converted one.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Dir->path().toStdString())) {
      files.push_back(entry.path().filename().string());
    }
    QCOMPARE(files, std::vector<std::string>{"graph\xFF.ini"});
    std::filesystem::remove(name);  // QTemporaryDir takes names for text
  }

  // Each group's down button is sunken with a darker face, its up button
  // keeps the platform's raised look.
  void downButtonsLookPressed() {
    Open("");
    // Compares two buttons of one pair by their rendered pixels. The buttons are 121 by 22, so row
    // 11 and column 60 are the middles of the edges.
    const auto check = [](QToolButton* down, QToolButton* up) {
      QVERIFY(down->isChecked() && !up->isChecked());
      const QImage sunken = down->grab().toImage();
      const QImage raised = up->grab().toImage();
      QVERIFY2(FaceGrey(raised) - FaceGrey(sunken) >= 40,
               qPrintable(QStringLiteral("face %1 against %2").arg(FaceGrey(sunken)).arg(FaceGrey(raised))));
      const int last = sunken.width() - 1;
      const int bottom = sunken.height() - 1;
      // Left edge, top edge and corner: all dark on the button that is down and light on the one
      // that is up.
      for (const QPoint edge : {QPoint(0, 11), QPoint(60, 0), QPoint(0, 0)}) {
        QVERIFY2(Grey(sunken, edge.x(), edge.y()) <= 80,
                 qPrintable(QStringLiteral("outer upper-left edge %1 at %2, %3")
                                .arg(Grey(sunken, edge.x(), edge.y())).arg(edge.x()).arg(edge.y())));
        QVERIFY2(Grey(raised, edge.x(), edge.y()) > 150, "the up button has none");
      }
      // One pixel further in there is a second, softer shadow, darker than the face.
      QVERIFY2(Grey(sunken, 1, 11) < FaceGrey(sunken), "shaded inner upper-left edge");
      QVERIFY2(Grey(sunken, last, 11) >= 230 && Grey(sunken, 60, bottom) >= 230,
               "light lower-right edge");
    };
    check(Form->SpeedButton2, Form->SpeedButton1);
    check(Form->SpeedButton3, Form->SpeedButton4);
    check(Form->SpeedButton5, Form->SpeedButton6);
    // Changing both choices shows that the sunken look follows the state and is not fixed to
    // certain buttons.
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(Form->SpeedButton4, Qt::LeftButton);
    check(Form->SpeedButton1, Form->SpeedButton2);
    check(Form->SpeedButton4, Form->SpeedButton3);
    // Disabled with path search, the criterion's down button still shows.
    check(Form->SpeedButton5, Form->SpeedButton6);
  }

  void boxButtonsHaveNoIcons() {
    // Set before the window and its boxes are made. The application owns the style from here on,
    // and cleanup replaces it.
    QApplication::setStyle(new ButtonIconStyle);
    Open(SquareFile({{1, 2}}));
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    WaitForBoxes(1);
    QTRY_VERIFY(Form->Image1->isEnabled());
    // Takes the result off the picture, so that the drag and click below reach the graph and ask
    // their questions.
    ClickPicture(Qt::LeftButton, {350, 300});
    Boxes->Script = {QStringLiteral("Нет"), QStringLiteral("Нет")};
    DragPicture(Qt::RightButton, {100, 100}, {200, 100});
    ClickPicture(Qt::LeftButton, {100, 100});
    WaitForBoxes(3);
    Form.reset();
    // The path is a folder, so this gives the read error as box 4; the close adds the write error
    // and the question, six in all.
    Make(Dir->path().toStdString());
    Boxes->Script = {QStringLiteral("OK"), QStringLiteral("Да")};
    QVERIFY(Form->close());
    QCOMPARE(Boxes->Seen.size(), std::size_t{6});
    for (const SeenBox& box : Boxes->Seen) {
      QVERIFY2(!box.ButtonsHaveIcons, qPrintable(box.Text));
    }
  }

  void defaultFileBesideTheExecutable() {
    // With two arguments instead of one, neither is used as the graph file, and the name falls
    // back to default.ini in the program's folder.
    Form = std::make_unique<TForm1>(Dir->path().toStdString() + "/",
                                    std::vector<std::string>{"a.ini", "b.ini"});
    QCOMPARE(Form->IniFileName(), Dir->filePath("default.ini").toStdString());
    QVERIFY(Form->close());
    QVERIFY(test::ReadFile(Dir->filePath("default.ini").toStdString()).find("[Arc.TopB]") !=
            std::string::npos);
  }
};

// Makes the application object and runs the slots above. The generated moc source is included
// after it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(FormTest)
#include "form_test.moc"
