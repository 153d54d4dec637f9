/*
 * Drives the main window through real clicks and key presses to check how the pace slider, pause,
 * single step and step keys govern a running traversal. Each test writes a graph file, opens a
 * form on it, sets a pace and starts a run, then reads the timer, the search tree, the picture and
 * the recorded message boxes. The pace also passes through the settings store, which outlives a
 * form, so some tests close one form and open another. A run has to be past its first tick before
 * pausing or stepping is measured, and the start helper waits for that.
 */
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <iterator>
#include <memory>

#include "model/run_pace.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"
#include "ui/form_fixture.h"
#include "ui/main_window.h"
#include "ui/window_sandbox.h"

using namespace grafwalk;

namespace {

// Vertices 1..8 along a line, each joined to the next: a depth-first
// traversal from 1 adds one vertex to its tree at every tick.
std::string PathOfEight() {
  return test::GraphIni(test::MakeGraph(
      {{40, 100}, {80, 100}, {120, 100}, {160, 100}, {200, 100}, {240, 100}, {280, 100}, {320, 100}},
      {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}));
}

// Counts by walking the range, so it asks nothing of Nodes() but iteration. Tests compare two
// counts to see how many ticks passed, which works because on the path graph one tick adds one
// node.
int NodeCount(const TForm1& form) {
  int count = 0;
  for (const TGraf& node : form.Search().Nodes()) {
    (void)node;
    ++count;
  }
  return count;
}

QList<QWidget*> DescribedControls(const TForm1& form) {
  return {form.Image1, form.Panel1, form.Panel2, form.Panel3, form.Panel4, form.Panel5};
}

QList<QWidget*> PaceControls(const TForm1& form) {
  return {form.Panel6, form.TrackBar1, form.SpeedButton11, form.SpeedButton9, form.SpeedButton10};
}

}  // namespace

// Form, Dir, Boxes and Settings come from the base class. Only File belongs to this class, and
// init() sets it anew before every test.
class PaceTest : public test::WindowSandbox {
  Q_OBJECT

 private:
  QString File;

  // Writes the graph before building the form, because the form gets the path as its start
  // argument. A second call in the same test overwrites the file with the new content.
  void Open(const std::string& content) {
    test::WriteFile(File.toStdString(), content);
    Form = std::make_unique<TForm1>(Dir->path().toStdString() + "/",
                                    std::vector<std::string>{File.toStdString()});
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }

  // Writes the value as given, without going through the slider, so that tests can store paces the
  // slider could never produce. The local QSettings writes its changes out when it is destroyed on
  // return.
  void StoreRaw(const QVariant& pace) {
    QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
    settings.setValue(QStringLiteral("Pace"), pace);
  }

  // Takes only a pace that has a slider position of its own. 200 passes, while 150 would land on a
  // neighbour and fail the comparison.
  void SetPace(int milliseconds) {
    Form->TrackBar1->setValue(NearestPacePosition(milliseconds));
    QCOMPARE(Form->Pace(), milliseconds);
  }

  // Starts a depth-first traversal from 1 and waits for its first tick.
  void StartTraversal() {
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(Form->SpeedButton3, Qt::LeftButton);
    Form->Edit1->setText("1");
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    QVERIFY(Form->Running());
    // Polled every millisecond, so that a fast pace has not run on far.
    QDeadlineTimer deadline(10000);
    // qWait runs the event loop, without which the timer could not fire. The deadline turns a run
    // that never ticks into a failure after ten seconds instead of a hang.
    while (Form->Player().FirstTickDue() && !deadline.hasExpired()) {
      QTest::qWait(1);
    }
    QVERIFY(!Form->Player().FirstTickDue());
  }

  // The button is a toggle, so this must be called on a run that is not paused yet; a second call
  // would resume it and fail the check.
  void Pause() {
    QTest::mouseClick(Form->SpeedButton9, Qt::LeftButton);
    QVERIFY(Form->SpeedButton9->isChecked());
  }

 private slots:
  void initTestCase() { Settings = std::make_unique<test::PrivateSettings>(); }

  // File is built from Dir, so the sandbox has to be open first; a failed QVERIFY leaves before
  // Dir is touched.
  void init() {
    QVERIFY(OpenSandbox());
    File = Dir->filePath("graph.ini");
  }

  void cleanup() { CloseSandbox(); }

  void panelSitsBelowTheDescribedForm() {
    Open(PathOfEight());
    QCOMPARE(Form->size(), QSize(729, 421));
    QCOMPARE(Form->Panel6->parentWidget(), Form.get());
    // The panel keeps the 7 pixel gap of the panels above (264 + 41 + 7 = 312) and ends level with
    // the picture: 312 + 33 = 345 = 8 + 337.
    QCOMPARE(Form->Panel6->geometry(), QRect(448, 312, 273, 33));
    QCOMPARE(Form->Panel6->frameShadow(), Form->Panel5->frameShadow());
    QCOMPARE(Form->Panel6->frameShape(), Form->Panel5->frameShape());

    struct Control {
      QWidget* Widget;
      const char* Kind;
      QPoint At;
      QSize Size;  // empty: sized to its text
    };
    // Positions are relative to Panel6. The three buttons are 22 wide and 27 apart, and the last
    // ends at 265, leaving the same margin of 8 in the 273 wide panel as on the left.
    const Control controls[] = {
        {Form->Label6, "QLabel", {8, 10}, {}},
        {Form->TrackBar1, "QSlider", {40, 6}, {94, 22}},
        {Form->Label7, "QLabel", {140, 10}, {}},
        {Form->SpeedButton11, "QToolButton", {189, 6}, {22, 22}},
        {Form->SpeedButton9, "QToolButton", {216, 6}, {22, 22}},
        {Form->SpeedButton10, "QToolButton", {243, 6}, {22, 22}},
    };
    for (const Control& c : controls) {
      QCOMPARE(c.Widget->parentWidget(), Form->Panel6);
      QCOMPARE(c.Widget->metaObject()->className(), c.Kind);
      QCOMPARE(c.Widget->pos(), c.At);
      // A default QSize is -1 by -1 and so counts as empty, which selects the size hint. The
      // labels need this because their width depends on the font.
      QCOMPARE(c.Widget->size(), c.Size.isEmpty() ? c.Widget->sizeHint() : c.Size);
    }
    QCOMPARE(Form->Label6->text(), QStringLiteral("Темп"));
    QCOMPARE(Form->Label7->text(), QStringLiteral("5 мс"));
    QCOMPARE(Form->TrackBar1->orientation(), Qt::Horizontal);
    QCOMPARE(Form->TrackBar1->minimum(), 0);
    QCOMPARE(Form->TrackBar1->maximum(), 8);
    QCOMPARE(Form->TrackBar1->value(), 0);
    QCOMPARE(Form->Pace(), 5);
    QVERIFY(Form->SpeedButton9->isCheckable());
    QVERIFY(!Form->SpeedButton10->isCheckable());
    QCOMPARE(Form->SpeedButton9->toolTip(), QStringLiteral("Пауза (пробел)"));
    QCOMPARE(Form->SpeedButton10->toolTip(), QStringLiteral("Шаг (→)"));
    QCOMPARE(Form->SpeedButton11->toolTip(), QStringLiteral("Шаг назад (←)"));
    QVERIFY(!Form->SpeedButton11->isCheckable());
    QVERIFY(!Form->SpeedButton9->icon().isNull());
    QVERIFY(!Form->SpeedButton10->icon().isNull());
    QVERIFY(!Form->SpeedButton11->icon().isNull());
    QVERIFY(Form->SpeedButton11->text().isEmpty());
    QVERIFY(Form->SpeedButton9->text().isEmpty());
    // Outside a run the buttons do nothing and the pause is off.
    QVERIFY(!Form->SpeedButton9->isEnabled());
    QVERIFY(!Form->SpeedButton9->isChecked());
    QVERIFY(!Form->SpeedButton10->isEnabled());
    QVERIFY(!Form->SpeedButton11->isEnabled());
    QVERIFY(Form->TrackBar1->isEnabled());
    // Without focus of their own, these controls leave the keyboard focus where it was when they
    // are clicked.
    for (QWidget* widget : PaceControls(*Form)) {
      QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    }

    // Nothing described moved to make room.
    const std::pair<QWidget*, QRect> described[] = {
        {Form->Image1, {8, 8, 433, 337}},         {Form->Panel1, {448, 8, 273, 57}},
        {Form->Panel2, {448, 72, 273, 57}},       {Form->Panel3, {448, 136, 273, 57}},
        {Form->Panel4, {448, 200, 273, 57}},      {Form->Panel5, {448, 264, 273, 41}},
        {Form->SpeedButton7, {8, 8, 121, 22}},    {Form->SpeedButton8, {144, 8, 121, 22}},
        {Form->Edit1, {8, 24, 121, 21}},          {Form->Edit2, {144, 24, 121, 21}},
    };
    for (const auto& [widget, rect] : described) {
      QCOMPARE(widget->geometry(), rect);
    }
  }

  void labelNamesEveryPace() {
    Open("");
    const char* const labels[] = {"5 мс",   "10 мс",  "20 мс", "50 мс", "100 мс",
                                  "200 мс", "500 мс", "1 с",   "2 с"};
    const int paces[] = {5, 10, 20, 50, 100, 200, 500, 1000, 2000};
    static_assert(std::size(labels) == std::size(paces));
    // Goes downwards because a slider reports only real changes. Starting from 0, setting 0 first
    // would emit nothing and leave the label untested for that position.
    for (int position = 8; position >= 0; --position) {
      Form->TrackBar1->setValue(position);
      QCOMPARE(Form->Label7->text(), QString::fromUtf8(labels[position]));
      QCOMPARE(Form->Label7->pos(), QPoint(140, 10));
      QCOMPARE(Form->Label7->size(), Form->Label7->sizeHint());
      QCOMPARE(Form->Pace(), paces[position]);
    }
  }

  // What is stored is read back at the next start, at the nearest position.
  void storedPaceComesBackAtTheNextStart() {
    struct Case {
      QVariant Stored;
      int Pace;
    };
    // 150 lies midway between 100 and 200 and is expected to go up, while 120 goes down to 100.
    // Values beyond either end take the end position, a number stored as text still counts, and
    // other text gives the default of 5.
    const Case cases[] = {
        {QVariant(), 5},      {200, 200},    {150, 200}, {120, 100}, {2000, 2000},
        {100000, 2000},       {0, 5},        {-30, 5},   {QStringLiteral("fast"), 5},
        {QStringLiteral("500"), 500},
    };
    for (const Case& c : cases) {
      Settings->Clear();
      // An invalid QVariant stands for a first start with nothing stored, so nothing is written.
      if (c.Stored.isValid()) {
        StoreRaw(c.Stored);
      }
      Open("");
      QVERIFY2(Form->Pace() == c.Pace, qPrintable(c.Stored.toString()));
      QCOMPARE(Form->Label7->text(), QString::fromStdString(PaceLabel(Form->TrackBar1->value())));
      // Destroys the form before the next round clears the settings. Open() alone would build the
      // new form while the old one still existed.
      Form.reset();
    }

    // A garbled settings file gives the default.
    Settings->Clear();
    {
      // The inner block closes the file, and so flushes it, before the form reads the settings.
      QFile garbled(Settings->File());
      QVERIFY(garbled.open(QIODevice::WriteOnly));
      garbled.write("\x01\xff[[[Pace\n=\n");
    }
    Open("");
    QCOMPARE(Form->Pace(), 5);
  }

  void chosenPaceIsKeptInTheSettingsNotTheGraph() {
    Open(PathOfEight());
    SetPace(200);
    QVERIFY(Form->close());
    Form.reset();
    {
      const QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
      QCOMPARE(settings.value(QStringLiteral("Pace")).toInt(), 200);
    }
    QFile graph(File);
    QVERIFY(graph.open(QIODevice::ReadOnly));
    QVERIFY(!graph.readAll().contains("Pace"));

    // Open() writes the graph file afresh, so the 200 found afterwards can only have come from the
    // settings.
    Open(PathOfEight());
    QCOMPARE(Form->Pace(), 200);
    QCOMPARE(Form->Label7->text(), QStringLiteral("200 мс"));
  }

  // The first tick comes as soon as ever; the pace spaces the rest, and a
  // new pace holds from the next tick.
  void paceSpacesTheTicksAfterTheFirst() {
    Open(PathOfEight());
    SetPace(500);
    // Starts the run by hand, since StartTraversal() would return only after the first tick and
    // the interval of 1 would be gone.
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    QCOMPARE(Form->Timer1->interval(), 1);
    QTRY_VERIFY(!Form->Player().FirstTickDue());
    QCOMPARE(Form->Timer1->interval(), 500);
    SetPace(2000);
    QCOMPARE(Form->Timer1->interval(), 2000);
    QVERIFY(Form->Timer1->isActive());
    // Besides checking the change, this lets the run finish quickly; at 2000 the remaining ticks
    // would take longer than the wait below allows.
    SetPace(5);
    QCOMPARE(Form->Timer1->interval(), 5);
    QTRY_VERIFY_WITH_TIMEOUT(!Boxes->Seen.empty(), 10000);
    QCOMPARE(Boxes->Seen[0].Text, QStringLiteral("Работа окончена!"));
  }

  void duringARunOnlyThePacePanelListens() {
    Open(PathOfEight());
    // At two seconds a tick the run cannot end while the checks are made.
    SetPace(2000);
    StartTraversal();
    for (QWidget* widget : DescribedControls(*Form)) {
      QVERIFY2(!widget->isEnabled(), widget->metaObject()->className());
    }
    QVERIFY(!Form->Edit1->isEnabled());
    QVERIFY(!Form->SpeedButton7->isEnabled());
    for (QWidget* widget : PaceControls(*Form)) {
      QVERIFY2(widget->isEnabled(), widget->metaObject()->className());
    }
    // Disabling the form itself would disable its children too, the pace panel among them.
    QVERIFY(Form->isEnabled());
  }

  void pauseHoldsTheRunAndAStepMakesOneTick() {
    Open(PathOfEight());
    SetPace(20);
    StartTraversal();
    Pause();
    QVERIFY(!Form->Timer1->isActive());
    const int nodes = NodeCount(*Form);
    // A deep copy, so that later drawing cannot alter the picture being compared against.
    const QImage picture = Form->Image1->Picture().copy();
    // At most seven vertices are left to add, so an unpaused run would have moved on well within
    // this time.
    QTest::qWait(200);  // ten paces
    QCOMPARE(NodeCount(*Form), nodes);
    QCOMPARE(Form->Image1->Picture(), picture);
    QVERIFY(Form->Running());

    QTest::mouseClick(Form->SpeedButton10, Qt::LeftButton);
    QCOMPARE(NodeCount(*Form), nodes + 1);
    QVERIFY(Form->Image1->Picture() != picture);
    QTest::qWait(100);
    QCOMPARE(NodeCount(*Form), nodes + 1);
    QVERIFY(!Form->Timer1->isActive());
    QVERIFY(Form->SpeedButton9->isChecked());

    // Continuing runs on at the pace to the end.
    QTest::mouseClick(Form->SpeedButton9, Qt::LeftButton);
    QVERIFY(Form->Timer1->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!Boxes->Seen.empty(), 10000);
    // The tree is the whole path in order, so pausing and stepping neither skipped nor repeated a
    // vertex.
    QCOMPARE(test::TreeText(Form->Search()), std::string("1-2 2-3 3-4 4-5 5-6 6-7 7-8"));
  }

  // A step while the run goes on is not one: the timer keeps the pace.
  void stepWithoutPauseDoesNothing() {
    Open(PathOfEight());
    // The slow pace keeps a timer tick from adding a node between the two counts, which would look
    // like a step.
    SetPace(2000);
    StartTraversal();
    const int nodes = NodeCount(*Form);
    QTest::mouseClick(Form->SpeedButton10, Qt::LeftButton);
    QCOMPARE(NodeCount(*Form), nodes);
    QVERIFY(Form->Timer1->isActive());
  }

  void stepThatFinishesShowsTheMessageAndEndsThePause() {
    Open(test::GraphIni(test::Square({{1, 2}, {2, 3}, {3, 4}})));
    SetPace(2000);
    StartTraversal();
    Pause();
    // Steps until the end instead of a fixed number of times, so the test does not depend on how
    // many ticks the search needs. Either sign of the end stops the loop.
    while (Boxes->Seen.empty() && Form->Running()) {
      QTest::mouseClick(Form->SpeedButton10, Qt::LeftButton);
    }
    QTRY_COMPARE(Boxes->Seen.size(), std::size_t{1});
    QCOMPARE(Boxes->Seen[0].Text, QStringLiteral("Работа окончена!"));
    QVERIFY(!Form->Running());
    QVERIFY(!Form->SpeedButton9->isChecked());
    QVERIFY(!Form->SpeedButton9->isEnabled());
    QVERIFY(!Form->SpeedButton10->isEnabled());
    QVERIFY(!Form->Timer1->isActive());
    for (QWidget* widget : DescribedControls(*Form)) {
      QVERIFY(widget->isEnabled());
    }
    // Gives a stray tick time to arrive; a second message would show that the run had ended twice.
    QTest::qWait(30);
    QCOMPARE(Boxes->Seen.size(), std::size_t{1});
  }

  void finishByTheTimerEndsThePauseButtons() {
    Open(test::GraphIni(test::Square({{1, 2}})));
    StartTraversal();
    QTRY_COMPARE(Boxes->Seen.size(), std::size_t{1});
    QVERIFY(!Form->SpeedButton9->isEnabled());
    QVERIFY(!Form->SpeedButton10->isEnabled());
  }

  // Space and the right arrow are the run's only while it runs; outside
  // one they are the edit's.
  void keysPauseAndStepDuringARunOnly() {
    Open(PathOfEight());
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    Form->Edit1->setFocus();
    // The edit already holds "1", so a space typed at its end gives "1 ". Home and then Right must
    // leave the cursor at 1, showing that the arrow moves it as usual.
    QTest::keyClick(Form->Edit1, Qt::Key_End);
    QTest::keyClick(Form->Edit1, Qt::Key_Space);
    QCOMPARE(Form->Edit1->text(), QStringLiteral("1 "));
    QTest::keyClick(Form->Edit1, Qt::Key_Home);
    QTest::keyClick(Form->Edit1, Qt::Key_Right);
    QCOMPARE(Form->Edit1->cursorPosition(), 1);
    QVERIFY(!Form->SpeedButton9->isChecked());

    SetPace(2000);
    StartTraversal();
    // The run disables the edit, which can leave no widget with the focus; the keys then go to the
    // form.
    QWidget* keys = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : Form.get();
    const int nodes = NodeCount(*Form);
    // Not paused yet, so the arrow must add nothing. After Space the same key adds one node per
    // press.
    QTest::keyClick(keys, Qt::Key_Right);
    QCOMPARE(NodeCount(*Form), nodes);
    QTest::keyClick(keys, Qt::Key_Space);
    QVERIFY(Form->SpeedButton9->isChecked());
    QVERIFY(!Form->Timer1->isActive());
    QTest::keyClick(keys, Qt::Key_Right);
    QTest::keyClick(keys, Qt::Key_Right);
    QCOMPARE(NodeCount(*Form), nodes + 2);
    QTest::keyClick(keys, Qt::Key_Space);
    QVERIFY(!Form->SpeedButton9->isChecked());
    QVERIFY(Form->Timer1->isActive());
    // StartTraversal() had set the text back to "1", so a Space that reached the edit during the
    // run would show here.
    QCOMPARE(Form->Edit1->text(), QStringLiteral("1"));
  }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(PaceTest)
#include "pace_test.moc"
