#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/form_table.h"
#include "model/graph_history.h"
#include "support/temp_dir.h"
#include "support/test_graphs.h"
#include "ui/form_fixture.h"
#include "ui/main_window.h"
#include "ui/window_sandbox.h"

using namespace grafwalk;

namespace {

// The screens the suite runs on, each given to Qt's offscreen platform by a
// file beside this one: a projector's, with room for 2× and not 3×, and a
// wall screen's, with room for every factor.
struct TestScreen {
  const char* Name;
  QSize Size;
  std::vector<int> Fitting;
};
const TestScreen kScreens[] = {
    {"projector", {1920, 1080}, {1, 2}},
    {"wall", {3840, 2160}, {1, 2, 3}},
};

// Six vertices and six arcs, with two ways from 1 to 6.
GraphStore TwoWays() {
  return test::MakeGraph({{40, 60}, {200, 40}, {360, 60}, {120, 200}, {280, 200}, {400, 280}},
                         {{1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 3}, {3, 6}});
}

// Vertices 1..10 along a line, each joined to the next: a depth-first
// traversal from 1 takes ten ticks.
GraphStore Chain() {
  return test::MakeGraph({{20, 100}, {60, 100}, {100, 100}, {140, 100}, {180, 100}, {220, 100},
                          {260, 100}, {300, 100}, {340, 100}, {380, 100}},
                         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}});
}

// Each pixel of picture as a factor × factor square.
QImage Enlarged(const QImage& picture, int factor) {
  QImage enlarged(picture.size() * factor, QImage::Format_RGB32);
  for (int y = 0; y < enlarged.height(); ++y) {
    for (int x = 0; x < enlarged.width(); ++x) {
      enlarged.setPixel(x, y, picture.pixel(x / factor, y / factor));
    }
  }
  return enlarged;
}

// Where two images differ first, or nothing when they are the same.
QString Difference(const QImage& shown, const QImage& expected) {
  const QImage a = shown.convertToFormat(QImage::Format_RGB32);
  const QImage b = expected.convertToFormat(QImage::Format_RGB32);
  if (a.size() != b.size()) {
    return QStringLiteral("size %1 x %2, expected %3 x %4")
        .arg(a.width())
        .arg(a.height())
        .arg(b.width())
        .arg(b.height());
  }
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        return QStringLiteral("pixel %1, %2 is %3, expected %4")
            .arg(x)
            .arg(y)
            .arg(a.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
            .arg(b.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
      }
    }
  }
  return {};
}

// Every control's place, by name.
std::map<QString, QRect> Geometries(const TForm1& form) {
  std::map<QString, QRect> places;
  for (const FormControl& control : FormControls()) {
    const QString name = QString::fromUtf8(control.Name.data(), qsizetype(control.Name.size()));
    const auto* widget = form.findChild<QWidget*>(name);
    places[name] = widget != nullptr ? widget->geometry() : QRect();
  }
  return places;
}

// One of "Масштаб"'s choices as the menu showed it.
struct Choice {
  QString Text;
  bool Enabled = false;
  bool Checked = false;
  QAction* Action = nullptr;
};

}  // namespace

class ZoomTest : public test::WindowSandbox {
  Q_OBJECT

 private:
  QString File;
  const TestScreen* Screen = nullptr;

  void Open(const GraphStore& graph) {
    test::WriteFile(File.toStdString(), test::GraphIni(graph));
    Start();
  }

  void Start() {
    Form = std::make_unique<TForm1>(Dir->path().toStdString() + "/",
                                    std::vector<std::string>{File.toStdString()});
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }

  void StoreZoom(const QVariant& zoom) {
    QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
    settings.setValue(QStringLiteral("Zoom"), zoom);
  }

  QVariant StoredZoom() const {
    const QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
    return settings.value(QStringLiteral("Zoom"));
  }

  // Opens the menu with a click on its button, as the user does, reads
  // "Масштаб" and its choices, and closes the menu again.
  std::vector<Choice> ZoomChoices(bool* itemEnabled = nullptr, QAction** lengths = nullptr,
                                  QFont* menuFont = nullptr) {
    std::vector<Choice> choices;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !menu->isVisible()) {
        return;
      }
      poll.stop();
      if (menuFont != nullptr) {
        *menuFont = menu->font();
      }
      for (QAction* action : menu->actions()) {
        if (lengths != nullptr && action->text() == QStringLiteral("Длины дуг")) {
          *lengths = action;
        }
        if (action->text() != QStringLiteral("Масштаб") || action->menu() == nullptr) {
          continue;
        }
        if (itemEnabled != nullptr) {
          *itemEnabled = action->isEnabled();
        }
        for (QAction* factor : action->menu()->actions()) {
          choices.push_back({factor->text(), factor->isEnabled(), factor->isChecked(), factor});
        }
      }
      menu->hide();
    });
    poll.start();
    QTest::mouseClick(Form->SpeedButton12, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !poll.isActive(); }, 10000)) {
      qWarning("the menu did not open");
    }
    return choices;
  }

  // Chooses factor in the menu, as the user does.
  void ChooseZoom(int factor) {
    const std::vector<Choice> choices = ZoomChoices();
    const auto found = std::find_if(choices.begin(), choices.end(), [factor](const Choice& c) {
      return c.Text == QString::number(factor) + QStringLiteral("×");
    });
    QVERIFY(found != choices.end());
    const Choice& choice = *found;
    QVERIFY(choice.Enabled);
    choice.Action->trigger();
    QCOMPARE(Form->ZoomFactor(), factor);
  }

  // What the window's backing store holds of the picture: every repaint
  // so far, the partial ones included.
  QImage ShownOnScreen() const {
    const QRect at = Form->Image1->geometry();
    return Form->screen()
        ->grabWindow(Form->winId(), at.x(), at.y(), at.width(), at.height())
        .toImage();
  }

  // Whether the picture shown equals the model's, enlarged by the zoom.
  QString ShownDifference() const {
    const QImage expected = Enlarged(Form->Image1->Picture(), Form->ZoomFactor());
    const QString drawn = Difference(Form->Image1->grab().toImage(), expected);
    if (!drawn.isEmpty()) {
      return QStringLiteral("drawn: ") + drawn;
    }
    const QString kept = Difference(ShownOnScreen(), expected);
    return kept.isEmpty() ? QString() : QStringLiteral("on screen: ") + kept;
  }

  void Activate() {
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }

  // Keys go to the active window, and a menu or a box takes the activation.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    Activate();
    QTest::keyClick(Form.get(), key, modifiers);
  }

  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Form->Image1, button, {}, at);
  }

  void FinishTraversal() {
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    Form->Edit1->setText(QStringLiteral("1"));
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Form->Running() && Form->Image1->isEnabled(), 10000);
  }

 private slots:
  void initTestCase() {
    const QByteArray wanted = qgetenv("GRAFWALK_TEST_SCREEN");
    for (const TestScreen& screen : kScreens) {
      if (wanted == screen.Name) {
        Screen = &screen;
      }
    }
    if (Screen == nullptr) {
      QSKIP("needs one of the suite's screens: run it through CTest");
    }
    QCOMPARE(QGuiApplication::primaryScreen()->name(), QString::fromLatin1(Screen->Name));
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), Screen->Size);
    Settings = std::make_unique<test::PrivateSettings>();
  }

  void init() {
    QVERIFY(OpenSandbox());
    File = Dir->filePath("graph.ini");
  }

  void cleanup() { CloseSandbox(); }

  // "Масштаб" lists only the factors at which the window fits the screen,
  // the one in use checked.
  void menuOffersTheFactorsThatFit() {
    Open(TwoWays());
    for (const int current : Screen->Fitting) {
      ChooseZoom(current);
      bool enabled = false;
      const std::vector<Choice> choices = ZoomChoices(&enabled);
      QVERIFY(enabled);
      QCOMPARE(choices.size(), Screen->Fitting.size());
      for (std::size_t i = 0; i < choices.size(); ++i) {
        const int factor = Screen->Fitting[i];
        QCOMPARE(choices[i].Text, QString::number(factor) + QStringLiteral("×"));
        QVERIFY(choices[i].Enabled);
        QCOMPARE(choices[i].Checked, factor == current);
      }
    }
  }

  // Every control's box and font scale with the form; the form as built
  // comes back exactly at 1×.
  void everyControlScalesAtOnce() {
    Open(TwoWays());
    const std::map<QString, QRect> built = Geometries(*Form);
    const QSize labelSize = Form->Label1->size();
    for (const int factor : Screen->Fitting) {
      ChooseZoom(factor);
      QCOMPARE(Form->size(), QSize(729, 421) * factor);
      struct Box {
        QWidget* Widget;
        QRect At;  // at 1×
      };
      const Box boxes[] = {
          {Form->Image1, {8, 8, 433, 337}},         {Form->Panel1, {448, 8, 273, 57}},
          {Form->SpeedButton2, {144, 24, 121, 22}}, {Form->Edit1, {8, 24, 121, 21}},
          {Form->TrackBar1, {40, 6, 94, 22}},       {Form->SpeedButton9, {216, 6, 22, 22}},
          {Form->Panel7, {8, 353, 713, 60}},        {Form->SpeedButton12, {683, 19, 22, 22}},
      };
      for (const Box& box : boxes) {
        QCOMPARE(box.Widget->geometry(), QRect(box.At.topLeft() * factor, box.At.size() * factor));
      }
      const QWidget* const texts[] = {Form->Label1, Form->Edit1, Form->SpeedButton7};
      for (const QWidget* widget : texts) {
        QCOMPARE(widget->font().pixelSize(), 11 * factor);
      }
      // A label keeps to its caption in the larger font.
      QCOMPARE(Form->Label1->pos(), QPoint(8, 8) * factor);
      QCOMPARE(Form->Label1->size(), Form->Label1->sizeHint());
      QCOMPARE(Form->SpeedButton9->iconSize(), QSize(16, 16) * factor);
      if (factor > 1) {
        QVERIFY(Form->Label1->width() > labelSize.width());
      }
    }
    ChooseZoom(1);
    QCOMPARE(Geometries(*Form), built);
    QCOMPARE(Form->Label1->size(), labelSize);
    QCOMPARE(Form->font().pixelSize(), 11);
    QCOMPARE(Form->size(), QSize(729, 421));
  }

  // Each pixel of the picture becomes a square, as drawn from nothing and as
  // kept on screen after the partial repaints of edits and of a run.
  void zoomedPictureIsTheUnzoomedEnlarged() {
    Open(TwoWays());
    const QImage unzoomed = Form->Image1->grab().toImage();
    QCOMPARE(Difference(unzoomed, Form->Image1->Picture()), QString());
    for (const int factor : Screen->Fitting) {
      ChooseZoom(factor);
      QCOMPARE(Difference(Form->Image1->grab().toImage(), Enlarged(unzoomed, factor)), QString());
      QTRY_COMPARE(ShownDifference(), QString());
    }
    const GraphStore graph = TwoWays();
    for (const int factor : Screen->Fitting) {
      ChooseZoom(factor);
      // A vertex added, one moved, a run's marks: each repaints only its box.
      Click(QPoint(300, 300) * factor);
      QTRY_COMPARE(ShownDifference(), QString());
      QTest::mousePress(Form->Image1, Qt::LeftButton, {}, QPoint(300, 300) * factor);
      QTest::mouseRelease(Form->Image1, Qt::LeftButton, {}, QPoint(310, 250) * factor);
      QTRY_COMPARE(ShownDifference(), QString());
      FinishTraversal();
      QTRY_COMPARE(ShownDifference(), QString());
      // The arcs' labels widen to their lengths and back.
      Activate();
      for (int toggle = 0; toggle < 2; ++toggle) {
        QAction* lengths = nullptr;
        ZoomChoices(nullptr, &lengths);
        QVERIFY(lengths != nullptr);
        lengths->trigger();
        QTRY_COMPARE(ShownDifference(), QString());
      }
      Click(QPoint(5, 5) * factor);
      QTRY_COMPARE(ShownDifference(), QString());
      Form->SpeedButton8->click();
      QTRY_COMPARE(ShownDifference(), QString());
      Key(Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(Form->Graph().Top[6], graph.Top[6]);
      QTRY_COMPARE(ShownDifference(), QString());
      Key(Qt::Key_Z, Qt::ControlModifier);
      Key(Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(TablesOf(Form->Graph()), TablesOf(graph));
      QTRY_COMPARE(ShownDifference(), QString());
    }
  }

  // A part to repaint that cuts through squares still gets every pixel of
  // them it holds.
  void partialRepaintCoversCutSquares() {
    Open(TwoWays());
    for (const int factor : Screen->Fitting) {
      ChooseZoom(factor);
      const QImage expected = Enlarged(Form->Image1->Picture(), factor);
      for (const QRect part :
           {QRect(1, 1, 1, 1), QRect(41, 59, 37, 5), QRect(5, 7, 200, 3), QRect(0, 0, 866, 674)}) {
        QPixmap canvas(Form->Image1->size());
        canvas.fill(Qt::magenta);
        Form->Image1->render(&canvas, QPoint(), QRegion(part));
        // The part is put at the canvas's corner.
        const QRect inside = part & Form->Image1->rect();
        const QImage painted = canvas.toImage().copy(QRect(QPoint(0, 0), inside.size()));
        QCOMPARE(Difference(painted, expected.copy(inside)), QString());
      }
    }
  }

  // A click anywhere in a pixel's square edits at that pixel; the right
  // button's drags and a left drag ending outside the picture map alike.
  void clickAtAZoomedPointEditsTheRightPixel() {
    for (const int factor : Screen->Fitting) {
      Open(GraphStore{});
      ChooseZoom(factor);
      const int last = factor - 1;
      struct Case {
        QPoint At;  // on the enlarged picture
        TPair Vertex;
      };
      const Case cases[] = {
          {QPoint(50, 60) * factor, {50, 60}},
          {QPoint(300, 200) * factor + QPoint(last, last), {300, 200}},
          {QPoint(1, 336) * factor + QPoint(last, 0), {1, 336}},
          {QPoint(432, 1) * factor + QPoint(0, last), {432, 1}},
      };
      int slot = 0;
      for (const Case& c : cases) {
        Click(c.At);
        ++slot;
        QCOMPARE(Form->Graph().Top[slot], c.Vertex);
      }
      // Right drag from vertex 1 to vertex 2: an arc.
      QTest::mousePress(Form->Image1, Qt::RightButton, {}, QPoint(50, 60) * factor);
      QTest::mouseRelease(Form->Image1, Qt::RightButton, {}, QPoint(300, 200) * factor);
      QCOMPARE(Form->Graph().Arc[1], (TPair{1, 2}));
      // A left drag that ends left of and above the picture.
      QTest::mousePress(Form->Image1, Qt::LeftButton, {}, QPoint(300, 200) * factor);
      QTest::mouseRelease(Form->Image1, Qt::LeftButton, {}, QPoint(-1, -factor - 1));
      QCOMPARE(Form->Graph().Top[2], (TPair{-1, -2}));
      // Just past the picture's last square a right release counts as outside.
      QTest::mousePress(Form->Image1, Qt::RightButton, {}, QPoint(50, 60) * factor);
      QTest::mouseRelease(Form->Image1, Qt::RightButton, {}, QPoint(433, 100) * factor);
      QCOMPARE(Form->Graph().Arc[2], TPair{});
      QVERIFY(Boxes->Seen.empty());
      Form.reset();
    }
  }

  // The factor chosen is the user's setting, taken back at the next start;
  // one the screen has no room for falls back to the largest that fits,
  // and is kept for a larger screen.
  void zoomIsStoredAndTakenBackAtStart() {
    Open(TwoWays());
    QVERIFY(!StoredZoom().isValid());
    QCOMPARE(Form->ZoomFactor(), 1);
    const int largest = Screen->Fitting.back();
    ChooseZoom(largest);
    QCOMPARE(StoredZoom().toInt(), largest);
    QVERIFY(QFile::exists(Settings->File()));
    Form->close();
    Form.reset();
    Start();
    QCOMPARE(Form->ZoomFactor(), largest);
    QCOMPARE(Form->size(), QSize(729, 421) * largest);
    QCOMPARE(Form->Image1->geometry(), QRect(QPoint(8, 8) * largest, QSize(433, 337) * largest));
    QCOMPARE(Form->Label1->font().pixelSize(), 11 * largest);
    QTRY_COMPARE(ShownDifference(), QString());
    Form->close();
    Form.reset();

    struct Case {
      QVariant Stored;
      int Zoom;
    };
    const Case cases[] = {
        {1, 1},
        {2, 2},
        {3, largest},
        {0, 1},
        {4, 1},
        {-2, 1},
        {QStringLiteral("2"), 2},
        {QStringLiteral("большой"), 1},
        {QStringLiteral("2.5"), 1},
    };
    for (const Case& c : cases) {
      StoreZoom(c.Stored);
      Start();
      QCOMPARE(Form->ZoomFactor(), c.Zoom);
      QCOMPARE(Form->size(), QSize(729, 421) * c.Zoom);
      Form.reset();
      // Only a choice in the menu writes the setting.
      QCOMPARE(StoredZoom(), c.Stored);
    }
  }

  // The menu is made at its first opening, and its font grows with the
  // form's however the zoom came: stored before the start, or chosen once the
  // menu was made.
  void menuFontGrowsWithTheForm() {
    const int largest = Screen->Fitting.back();
    const auto size = [](const QFont& font) {
      return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    };
    const double base = size(QApplication::font("QMenu"));
    QFont font;
    for (const int stored : {1, largest}) {
      Settings->Clear();
      StoreZoom(stored);
      Open(TwoWays());
      ZoomChoices(nullptr, nullptr, &font);
      QCOMPARE(size(font), base * stored);
      const int other = stored == 1 ? largest : 1;
      ChooseZoom(other);
      ZoomChoices(nullptr, nullptr, &font);
      QCOMPARE(size(font), base * other);
      Form.reset();
    }
  }

  // A window that would grow past the screen moves back onto it.
  void grownWindowStaysOnTheScreen() {
    Open(TwoWays());
    const QRect free = Form->screen()->availableGeometry();
    Form->move(free.right() - 800, free.bottom() - 500);
    QTRY_COMPARE(Form->pos(), QPoint(free.right() - 800, free.bottom() - 500));
    const int largest = Screen->Fitting.back();
    ChooseZoom(largest);
    QTRY_VERIFY(free.contains(Form->frameGeometry()));
    QCOMPARE(Form->size(), QSize(729, 421) * largest);
  }

  // During a run only what changes how things are shown acts: the zoom does,
  // and the run, its steps and keys go on at the new factor.
  void zoomActsDuringARunAndTheRunGoesOn() {
    Open(Chain());
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    Form->Edit1->setText(QStringLiteral("1"));
    QTest::mouseClick(Form->SpeedButton7, Qt::LeftButton);
    QVERIFY(Form->Running());
    QTRY_VERIFY_WITH_TIMEOUT(!Form->Player().FirstTickDue(), 10000);
    QTest::mouseClick(Form->SpeedButton9, Qt::LeftButton);
    QVERIFY(Form->SpeedButton9->isChecked());
    for (const int factor : Screen->Fitting) {
      bool enabled = false;
      ZoomChoices(&enabled);
      QVERIFY(enabled);
      ChooseZoom(factor);
      QVERIFY(Form->Running());
      QVERIFY(!Form->Image1->isEnabled());
      const QImage before = Form->Image1->Picture().copy();
      Key(Qt::Key_Right);
      QVERIFY(Form->Image1->Picture() != before);
      QTRY_COMPARE(ShownDifference(), QString());
      Key(Qt::Key_PageUp);
      QCOMPARE(Form->Image1->Picture(), before);
      QTRY_COMPARE(ShownDifference(), QString());
      Key(Qt::Key_PageDown);
    }
    QTest::mouseClick(Form->SpeedButton9, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Form->Running(), 10000);
    QTRY_COMPARE(ShownDifference(), QString());
    // A click after the run only clears its marks, at every factor.
    Click(QPoint(300, 300) * Form->ZoomFactor());
    QCOMPARE(Form->Graph().Top[11], TPair{});
    QTRY_COMPARE(ShownDifference(), QString());
  }
};

QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
