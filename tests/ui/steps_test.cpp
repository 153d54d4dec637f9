#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "model/graf_model.h"
#include "qtimage/bitmap_image.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"
#include "ui/form_fixture.h"
#include "ui/main_window.h"
#include "ui/window_sandbox.h"

using namespace grafwalk;

namespace {

// Two ways from 1 to 6: 1 2 3 6 has the fewest arcs, 1 4 5 3 6 the least
// length, so that a breadth-first search by length finds the first.
GraphStore TwoWays() {
  return test::MakeGraph({{40, 60}, {200, 40}, {360, 60}, {120, 200}, {280, 200}, {400, 280}},
                         {{1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 3}, {3, 6}});
}

RunInputs TwoWaysSearch() {
  return test::Inputs(RunTask::PathSearch, RunOrder::BreadthFirst, "1", "6",
                      PathCriterion::ByArcLength);
}

// What a fresh model shows after ticks ticks of the same run: the picture
// (tick 0 is the graph without marks) and the three lines.
struct Tick {
  QImage Picture;
  RunTexts Texts;
};

Tick FreshTick(const GraphStore& graph, const RunInputs& inputs, int ticks) {
  GrafModel fresh;
  fresh.LoadText(test::GraphIni(graph));
  Tick tick;
  if (ticks == 0) {
    tick.Picture = BitmapImage(fresh.Redraw()).copy();
  }
  if (fresh.Start(inputs) != SetupResult::Started) {
    return tick;
  }
  for (int i = 0; i < ticks; ++i) {
    fresh.Tick();
  }
  if (ticks > 0) {
    tick.Picture = BitmapImage(fresh.Redraw()).copy();
  }
  tick.Texts = fresh.ShownTexts();
  return tick;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

class StepsTest : public test::WindowSandbox {
  Q_OBJECT

 private:
  QString File;
  // Every tick of the run, from a fresh model.
  std::vector<Tick> Expected;

  void Open(const GraphStore& graph) {
    test::WriteFile(File.toStdString(), test::GraphIni(graph));
    Form = std::make_unique<TForm1>(Dir->path().toStdString() + "/",
                                    std::vector<std::string>{File.toStdString()});
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }

  // The breadth-first search from 1 to 6 by length, started and paused at
  // once, before its first tick: nothing waits on the clock.
  void StartPaused() {
    Expected.clear();
    for (int tick = 0;; ++tick) {
      Expected.push_back(FreshTick(TwoWays(), TwoWaysSearch(), tick));
      GrafModel probe;
      probe.LoadText(test::GraphIni(TwoWays()));
      probe.Start(TwoWaysSearch());
      for (int i = 0; i < tick; ++i) {
        probe.Tick();
      }
      if (!probe.Running()) {
        break;
      }
    }
    QVERIFY(Expected.size() > 3);
    Form->SpeedButton2->click();
    Form->SpeedButton4->click();
    Form->SpeedButton5->click();
    Form->Edit1->setText("1");
    Form->Edit2->setText("6");
    Form->SpeedButton7->click();
    QVERIFY(Form->Running());
    Form->SpeedButton9->click();
    QVERIFY(Form->SpeedButton9->isChecked());
    QVERIFY(!Form->Timer1->isActive());
  }

  int Newest() const { return static_cast<int>(Expected.size()) - 1; }

  // The picture and the three lines are those of tick.
  void Shows(int tick) {
    const Tick& expected = Expected.at(static_cast<std::size_t>(tick));
    QVERIFY2(Form->Image1->Picture() == expected.Picture, qPrintable(QString::number(tick)));
    QCOMPARE(Form->Label8->text(), Q(expected.Texts.Order));
    QCOMPARE(Form->Label9->text(), Q(expected.Texts.Frontier));
    QCOMPARE(Form->Label10->text(), Q(expected.Texts.Result));
  }

  void LabelsEmpty() {
    for (QLabel* label : {Form->Label8, Form->Label9, Form->Label10}) {
      QVERIFY2(label->text().isEmpty(), qPrintable(label->objectName()));
    }
  }

  // Runs the paused search to its finish with the step button.
  void StepToTheFinish() {
    while (Form->Running()) {
      Form->SpeedButton10->click();
    }
    QTRY_COMPARE(Boxes->Seen.size(), std::size_t{1});
    QCOMPARE(Boxes->Seen[0].Text, QStringLiteral("Работа окончена!"));
    // The message box had the keyboard; the keys below are the window's.
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }

  // Where a key typed now goes.
  QWidget* KeyTarget() const {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && focus->isEnabled() ? focus : Form.get();
  }

  void FocusEdit1() {
    Form->Edit1->setFocus();
    QTRY_VERIFY(Form->Edit1->hasFocus());
  }

 private slots:
  void initTestCase() { Settings = std::make_unique<test::PrivateSettings>(); }

  void init() {
    QVERIFY(OpenSandbox());
    File = Dir->filePath("graph.ini");
  }

  void cleanup() { CloseSandbox(); }

  void stripSitsUnderThePictureAndThePanels() {
    Open(TwoWays());
    QCOMPARE(Form->size(), QSize(729, 421));
    QCOMPARE(Form->Panel7->parentWidget(), Form.get());
    QCOMPARE(Form->Panel7->geometry(), QRect(8, 353, 713, 60));
    QCOMPARE(Form->Panel7->frameShape(), Form->Panel5->frameShape());
    QCOMPARE(Form->Panel7->frameShadow(), Form->Panel5->frameShadow());
    QCOMPARE(Form->Panel7->focusPolicy(), Qt::NoFocus);
    const std::pair<QLabel*, QPoint> labels[] = {
        {Form->Label8, {8, 6}}, {Form->Label9, {8, 24}}, {Form->Label10, {8, 42}}};
    for (const auto& [label, at] : labels) {
      QCOMPARE(label->parentWidget(), Form->Panel7);
      QCOMPARE(label->pos(), at);
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
    LabelsEmpty();
    QCOMPARE(Form->SpeedButton11->parentWidget(), Form->Panel6);
    QCOMPARE(Form->SpeedButton11->geometry(), QRect(189, 6, 22, 22));
    QCOMPARE(Form->TrackBar1->geometry(), QRect(40, 6, 94, 22));
    QCOMPARE(Form->Label7->pos(), QPoint(140, 10));
    QCOMPARE(Form->SpeedButton9->geometry(), QRect(216, 6, 22, 22));
    QCOMPARE(Form->SpeedButton10->geometry(), QRect(243, 6, 22, 22));
    // Every pace's name fits before the step-back button.
    for (int position = 0; position <= Form->TrackBar1->maximum(); ++position) {
      Form->TrackBar1->setValue(position);
      QVERIFY(Form->Label7->geometry().right() < Form->SpeedButton11->x());
    }

    // A run leaves the strip legible and the longest lines fit in it.
    Form->TrackBar1->setValue(0);
    StartPaused();
    QVERIFY(Form->Panel7->isEnabled());
    QVERIFY(Form->Label8->isEnabled());
    StepToTheFinish();
    QVERIFY(Form->Label10->text().endsWith(QStringLiteral(" — наименьшее число дуг")));
    for (QLabel* label : {Form->Label8, Form->Label9, Form->Label10}) {
      QVERIFY(label->geometry().right() < Form->Panel7->width());
      QCOMPARE(label->size(), label->sizeHint());
    }
  }

  // Forward while paused, back through the whole run after its finish and
  // forward again: every picture and every line is that of its tick.
  void stepsGoThroughEveryTickBothWays() {
    Open(TwoWays());
    StartPaused();
    Shows(0);
    QVERIFY(!Form->SpeedButton11->isEnabled());
    for (int tick = 1; tick < Newest(); ++tick) {
      Form->SpeedButton10->click();
      Shows(tick);
      QVERIFY(Form->SpeedButton11->isEnabled());
    }
    // Back to tick 0 and forward again while paused, then a new tick.
    for (int tick = Newest() - 2; tick >= 0; --tick) {
      Form->SpeedButton11->click();
      Shows(tick);
    }
    QVERIFY(!Form->SpeedButton11->isEnabled());
    Form->SpeedButton11->click();
    Shows(0);
    for (int tick = 1; tick < Newest(); ++tick) {
      Form->SpeedButton10->click();
      Shows(tick);
    }
    QVERIFY(Form->Running());
    StepToTheFinish();
    Shows(Newest());
    QCOMPARE(Form->Label9->text(), QStringLiteral("Очередь пуста"));
    QCOMPARE(Form->Label10->text(),
             QStringLiteral("Путь: 1 2 3 6, длина 545, вершин 4 — наименьшее число дуг"));
    QVERIFY(Form->SpeedButton11->isEnabled());
    QVERIFY(!Form->SpeedButton10->isEnabled());

    for (int tick = Newest() - 1; tick >= 0; --tick) {
      Form->SpeedButton11->click();
      Shows(tick);
      QVERIFY(Form->SpeedButton10->isEnabled());
    }
    QVERIFY(!Form->SpeedButton11->isEnabled());
    for (int tick = 1; tick <= Newest(); ++tick) {
      Form->SpeedButton10->click();
      Shows(tick);
    }
    QVERIFY(!Form->SpeedButton10->isEnabled());
    QCOMPARE(Boxes->Seen.size(), std::size_t{1});
    for (QWidget* widget : {static_cast<QWidget*>(Form->Edit1), static_cast<QWidget*>(Form->Image1),
                            static_cast<QWidget*>(Form->SpeedButton7)}) {
      QVERIFY(widget->isEnabled());
    }
  }

  // Going on after stepping back starts from the newest tick, not the one shown.
  void goingOnAfterSteppingBackStartsFromTheNewestTick() {
    Open(TwoWays());
    StartPaused();
    Form->SpeedButton10->click();
    Form->SpeedButton10->click();
    Form->SpeedButton11->click();
    Form->SpeedButton11->click();
    Shows(0);
    // 2 s between ticks: the pictures below come from the going on itself.
    Form->TrackBar1->setValue(Form->TrackBar1->maximum());
    Form->SpeedButton9->click();
    QVERIFY(!Form->SpeedButton9->isChecked());
    QVERIFY(Form->Timer1->isActive());
    Shows(2);
    Form->SpeedButton9->click();
    Form->SpeedButton10->click();
    Shows(3);
  }

  // While paused the arrows step; Page Up and Page Down step after the finish
  // too, even in an edit, where the arrows are the edit's own again.
  void keysStepWhilePausedAndThePageKeysAlsoInAnEdit() {
    Open(TwoWays());
    StartPaused();
    // The first tick turns the edits off; until then the arrows are theirs.
    Form->SpeedButton10->click();
    QCoreApplication::processEvents();
    QTest::keyClick(KeyTarget(), Qt::Key_Right);
    Shows(2);
    QTest::keyClick(KeyTarget(), Qt::Key_Left);
    Shows(1);
    QTest::keyClick(KeyTarget(), Qt::Key_PageUp);
    Shows(0);
    QTest::keyClick(KeyTarget(), Qt::Key_PageDown);
    QTest::keyClick(KeyTarget(), Qt::Key_PageDown);
    QTest::keyClick(KeyTarget(), Qt::Key_PageDown);
    Shows(3);
    StepToTheFinish();

    FocusEdit1();
    Form->Edit1->setCursorPosition(0);
    QTest::keyClick(Form->Edit1, Qt::Key_PageUp);
    Shows(Newest() - 1);
    QTest::keyClick(Form->Edit1, Qt::Key_PageUp);
    Shows(Newest() - 2);
    QTest::keyClick(Form->Edit1, Qt::Key_PageDown);
    Shows(Newest() - 1);
    QTest::keyClick(Form->Edit1, Qt::Key_Right);
    QCOMPARE(Form->Edit1->cursorPosition(), 1);
    Shows(Newest() - 1);
    QTest::keyClick(Form->Edit1, Qt::Key_Left);
    QCOMPARE(Form->Edit1->cursorPosition(), 0);
    Shows(Newest() - 1);
    QCOMPARE(Form->Edit1->text(), QStringLiteral("1"));
  }

  // Outside a run and its history the arrows and the page keys are the
  // edit's: nothing steps.
  void keysOutsideARunAreTheEdits() {
    Open(TwoWays());
    const QImage picture = Form->Image1->Picture().copy();
    FocusEdit1();
    Form->Edit1->setText("12");
    Form->Edit1->setCursorPosition(2);
    QTest::keyClick(Form->Edit1, Qt::Key_Left);
    QCOMPARE(Form->Edit1->cursorPosition(), 1);
    QTest::keyClick(Form->Edit1, Qt::Key_Right);
    QCOMPARE(Form->Edit1->cursorPosition(), 2);
    QTest::keyClick(Form->Edit1, Qt::Key_PageUp);
    QTest::keyClick(Form->Edit1, Qt::Key_PageDown);
    QCOMPARE(Form->Image1->Picture(), picture);
    QVERIFY(!Form->Running());
    LabelsEmpty();
  }

  // The history ends with the click that clears the marks, "Очистить", the
  // undo key (which then only clears the marks too) and a new run; after all
  // but the last the lines are empty and nothing steps.
  void historyEndsWhereTheResultEnds() {
    enum class End { Click, Clear, Undo, NewRun };
    for (const End end : {End::Click, End::Clear, End::Undo, End::NewRun}) {
      Open(TwoWays());
      StartPaused();
      StepToTheFinish();
      Boxes->Seen.clear();
      Form->SpeedButton11->click();
      Form->SpeedButton11->click();
      Shows(Newest() - 2);
      switch (end) {
        case End::Click:
          QTest::mouseClick(Form->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(420, 20));
          // The graph as it stands, without the run's marks; no vertex added.
          QVERIFY(!IsVertexOccupied(Form->Graph(), 7));
          QCOMPARE(Form->Image1->Picture(), Expected[0].Picture);
          break;
        case End::Clear:
          Form->SpeedButton8->click();
          break;
        case End::Undo:
          QTest::keyClick(KeyTarget(), Qt::Key_Z, Qt::ControlModifier);
          QVERIFY(IsVertexOccupied(Form->Graph(), 6));
          QCOMPARE(Form->Image1->Picture(), Expected[0].Picture);
          break;
        case End::NewRun:
          Form->SpeedButton7->click();
          Form->SpeedButton9->click();  // held before its first tick
          QVERIFY(Form->Running());
          // Until the first tick the old picture stays, as it always did.
          QCOMPARE(Form->Label8->text(), Q(Expected[0].Texts.Order));
          QCOMPARE(Form->Label9->text(), QStringLiteral("Очередь: 1"));
          QVERIFY(Form->Label10->text().isEmpty());
          QVERIFY(!Form->SpeedButton11->isEnabled());
          Form->SpeedButton10->click();
          Shows(1);
          QCoreApplication::processEvents();
          QTest::keyClick(KeyTarget(), Qt::Key_Left);
          Shows(0);
          QTest::keyClick(KeyTarget(), Qt::Key_Right);
          Shows(1);
          Form.reset();
          continue;
      }
      LabelsEmpty();
      QVERIFY(!Form->SpeedButton10->isEnabled());
      QVERIFY(!Form->SpeedButton11->isEnabled());
      const QImage picture = Form->Image1->Picture().copy();
      Form->SpeedButton11->click();
      QTest::keyClick(KeyTarget(), Qt::Key_PageUp);
      QTest::keyClick(KeyTarget(), Qt::Key_PageDown);
      QCOMPARE(Form->Image1->Picture(), picture);
      LabelsEmpty();
      Form.reset();
    }
  }
};

QTEST_MAIN(StepsTest)
#include "steps_test.moc"
