#include "ui/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QSettings>
#include <QStyle>
#include <algorithm>
#include <exception>
#include <iostream>

#include "graph/graph_file.h"
#include "picture/graf_refresh.h"
#include "qtimage/bitmap_image.h"
#include "search/run_pace.h"
#include "search/run_setup.h"
#include "ui/dialogs.h"
#include "ui/speed_button_style.h"

namespace grafwalk {

namespace {

constexpr int kClientWidth = 729;
constexpr int kClientHeight = 353;

QFrame* MakePanel(QWidget* parent, int left, int top, int width, int height) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setGeometry(left, top, width, height);
  return panel;
}

QLabel* MakeLabel(QWidget* parent, int left, int top, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QToolButton* MakeSpeedButton(QWidget* parent, int left, int top, const char* text,
                             bool checkable) {
  auto* button = new QToolButton(parent);
  button->setText(QString::fromUtf8(text));
  button->setGeometry(left, top, 121, 22);
  button->setCheckable(checkable);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

void Group(QWidget* owner, QToolButton* first, QToolButton* second) {
  auto* group = new QButtonGroup(owner);
  group->setExclusive(true);
  group->addButton(first);
  group->addButton(second);
}

QLineEdit* MakeEdit(QWidget* parent, int left, int top, const char* text) {
  auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
  edit->setGeometry(left, top, 121, 21);
  return edit;
}

// The pace panel's two signs, drawn here: the style's own media icons come
// through the icon theme's lookup, which loads every image format plugin
// before the window can first be shown.
QIcon MediaIcon(QStyle::StandardPixmap icon) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x32, 0x32, 0x32));
  if (icon == QStyle::SP_MediaPause) {
    painter.drawRect(4, 3, 3, 10);
    painter.drawRect(9, 3, 3, 10);
  } else {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(7, 8), QPointF(1, 12)}));
    painter.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(13, 8), QPointF(7, 12)}));
    painter.drawRect(QRectF(13, 4, 2, 8));
  }
  return QIcon(pixmap);
}

QToolButton* MakeIconButton(QWidget* parent, int left, int top, QStyle::StandardPixmap icon,
                            const char* tip) {
  auto* button = new QToolButton(parent);
  button->setGeometry(left, top, 22, 22);
  button->setIcon(MediaIcon(icon));
  button->setIconSize(QSize(16, 16));
  button->setToolTip(QString::fromUtf8(tip));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// The pace belongs to the user, not to the graph: it is kept in the user's
// settings, never in the graph file.
QString PaceKey() { return QStringLiteral("Pace"); }

int StoredPacePosition() {
  const QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
  if (settings.status() != QSettings::NoError) {
    return kDefaultPacePosition;
  }
  bool number = false;
  const qlonglong milliseconds = settings.value(PaceKey()).toLongLong(&number);
  return number ? NearestPacePosition(milliseconds) : kDefaultPacePosition;
}

void StorePace(int milliseconds) {
  QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
  settings.setValue(PaceKey(), milliseconds);
}

// An exception must not reach Qt's event loop: it ends only the handler and is
// shown, as the form library shows errors raised in handlers.
template <typename Handler>
void Guarded(QWidget* owner, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(owner, error.what());
  }
}

}  // namespace

TForm1::TForm1(std::string executableFolder, std::vector<std::string> arguments)
    : QWidget(nullptr), Closing(this, [this](CloseCause cause) {
        bool canClose = false;
        Guarded(this, [&] { canClose = FormCloseQuery(cause); });
        return canClose;
      }) {
  BuildControls();
  FormCreate(executableFolder, arguments);
}

// The view shows the model's own bitmap, not a copy, and the model goes
// before the view does: the view lets go of it first.
TForm1::~TForm1() { Image1->SetPicture(QImage(), QRect()); }

void TForm1::BuildControls() {
  setWindowTitle(QStringLiteral("Form1"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  move(191, 130);
  resize(kClientWidth, kClientHeight);

  Image1 = new TImageView(this);
  Image1->setGeometry(8, 8, kPictureWidth, kPictureHeight);
  Image1->OnMouseDown = [this](TMouseButton b, int x, int y) { Image1MouseDown(b, x, y); };
  Image1->OnMouseUp = [this](TMouseButton b, int x, int y) { Image1MouseUp(b, x, y); };

  Panel1 = MakePanel(this, 448, 8, 273, 57);
  Label3 = MakeLabel(Panel1, 8, 8, "Работа");
  SpeedButton1 = MakeSpeedButton(Panel1, 8, 24, "Обход графа", true);
  SpeedButton2 = MakeSpeedButton(Panel1, 144, 24, "Поиск пути", true);
  Group(this, SpeedButton1, SpeedButton2);
  SpeedButton1->setChecked(true);

  Panel2 = MakePanel(this, 448, 72, 273, 57);
  Label4 = MakeLabel(Panel2, 8, 8, "Способ");
  SpeedButton3 = MakeSpeedButton(Panel2, 8, 24, "В глубину", true);
  SpeedButton4 = MakeSpeedButton(Panel2, 144, 24, "В ширину", true);
  Group(this, SpeedButton3, SpeedButton4);
  SpeedButton3->setChecked(true);

  Panel3 = MakePanel(this, 448, 136, 273, 57);
  Label5 = MakeLabel(Panel3, 8, 8, "Поиск пути");
  SpeedButton5 = MakeSpeedButton(Panel3, 8, 24, "По длине дуг", true);
  SpeedButton6 = MakeSpeedButton(Panel3, 144, 24, "По числу вершин", true);
  Group(this, SpeedButton5, SpeedButton6);
  SpeedButton5->setChecked(true);
  Label5->setEnabled(false);
  SpeedButton5->setEnabled(false);
  SpeedButton6->setEnabled(false);
  auto* groupLook = new SpeedButtonStyle;
  groupLook->setParent(this);
  for (QToolButton* button :
       {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6}) {
    button->setStyle(groupLook);
  }

  Panel4 = MakePanel(this, 448, 200, 273, 57);
  Label1 = MakeLabel(Panel4, 8, 8, "Начальная точка");
  Label2 = MakeLabel(Panel4, 144, 8, "Конечная точка");
  Edit1 = MakeEdit(Panel4, 8, 24, "1");
  Edit2 = MakeEdit(Panel4, 144, 24, "8");
  Label2->setEnabled(false);
  Edit2->setEnabled(false);

  Panel5 = MakePanel(this, 448, 264, 273, 41);
  SpeedButton7 = MakeSpeedButton(Panel5, 8, 8, "Работа", false);
  SpeedButton8 = MakeSpeedButton(Panel5, 144, 8, "Очистить", false);

  Panel6 = MakePanel(this, 448, 312, 273, 33);
  Label6 = MakeLabel(Panel6, 8, 10, "Темп");
  TrackBar1 = new QSlider(Qt::Horizontal, Panel6);
  TrackBar1->setGeometry(40, 6, 121, 22);
  TrackBar1->setRange(0, static_cast<int>(kPaceSteps.size()) - 1);
  TrackBar1->setPageStep(1);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(1);
  TrackBar1->setValue(StoredPacePosition());
  Label7 = MakeLabel(Panel6, 167, 10, PaceLabel(TrackBar1->value()).c_str());
  SpeedButton9 = MakeIconButton(Panel6, 216, 6, QStyle::SP_MediaPause, "Пауза (пробел)");
  SpeedButton9->setCheckable(true);
  SpeedButton10 = MakeIconButton(Panel6, 243, 6, QStyle::SP_MediaSkipForward, "Шаг (→)");
  SpeedButton9->setEnabled(false);
  SpeedButton10->setEnabled(false);

  // Only the edits take the keyboard; the arrow keys must never move the
  // slider, since during a run they step.
  for (QWidget* widget : DescribedForm() + QList<QWidget*>{Panel6, TrackBar1}) {
    widget->setFocusPolicy(Qt::NoFocus);
  }
  setTabOrder(Edit1, Edit2);

  Timer1 = new QTimer(this);
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(1000);

  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
  connect(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
  connect(SpeedButton9, &QToolButton::toggled, this, [this](bool down) { SpeedButton9Toggle(down); });
  connect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });

  // What a presenter's remote sends. Live only during a run, so that outside
  // one the edits keep these keys.
  PauseKey = new QShortcut(QKeySequence(Qt::Key_Space), this);
  PauseKey->setAutoRepeat(false);
  StepKey = new QShortcut(QKeySequence(Qt::Key_Right), this);
  PauseKey->setEnabled(false);
  StepKey->setEnabled(false);
  connect(PauseKey, &QShortcut::activated, this, [this] { SpeedButton9->toggle(); });
  connect(StepKey, &QShortcut::activated, this, [this] { SpeedButton10Click(); });
}

void TForm1::FormCreate(const std::string& executableFolder,
                        const std::vector<std::string>& arguments) {
  const std::string path = ResolveIniFileName(executableFolder, arguments);
  if (Model.LoadFile(path).Status == LoadStatus::Unreadable) {
    ShowErrorBox(this, "Unable to read " + path);
  }
  SpeedButton2->setChecked(true);
  SpeedButton1Click();
  GrafRefresh();
}

void TForm1::GrafRefresh() {
  const QImage picture = BitmapImage(Model.Redraw());
  const PictureBox changed = Model.LastChange();
  Image1->SetPicture(picture, QRect(changed.Left, changed.Top, changed.Right - changed.Left,
                                    changed.Bottom - changed.Top));
}

bool TForm1::FormCloseQuery(CloseCause cause) {
  const std::optional<std::string> failure = Model.Save();
  if (!failure) {
    return true;
  }
  if (cause == CloseCause::Signal) {
    std::cerr << "grafwalk: " << *failure << std::endl;
    QCoreApplication::exit(1);
    return false;
  }
  ShowErrorBox(this, *failure);
  return AskYesNoBox(this, "Закрыть без сохранения?", QApplication::applicationName().toStdString(),
                     DefaultAnswer::No);
}

void TForm1::closeEvent(QCloseEvent* event) { Closing.Decide(event); }

void TForm1::CloseForSignal() { Closing.Request(CloseCause::Signal); }

void TForm1::Image1MouseDown(TMouseButton button, int x, int y) {
  Guarded(this, [&] { Model.MouseDown(button, x, y, *this); });
}

void TForm1::Image1MouseUp(TMouseButton button, int x, int y) {
  Guarded(this, [&] { Model.MouseUp(button, x, y, *this); });
}

void TForm1::SpeedButton1Click() {
  const bool pathSearch = SpeedButton2->isChecked();
  SpeedButton5->setEnabled(pathSearch);
  SpeedButton6->setEnabled(pathSearch);
  Label2->setEnabled(pathSearch);
  Label5->setEnabled(pathSearch);
  Edit2->setEnabled(pathSearch);
}

void TForm1::SpeedButton7Click() {
  Guarded(this, [&] {
    RunInputs inputs;
    inputs.Task = SpeedButton1->isChecked() ? RunTask::Traversal : RunTask::PathSearch;
    inputs.Order = SpeedButton3->isChecked() ? RunOrder::DepthFirst : RunOrder::BreadthFirst;
    inputs.Criterion = SpeedButton5->isChecked() ? PathCriterion::ByArcLength
                                                 : PathCriterion::ByVertexCount;
    inputs.StartText = Edit1->text().toStdString();
    inputs.EndText = Edit2->text().toStdString();
    RunButtonClick(Model, inputs, *this);
  });
  UpdatePacePanel();
}

void TForm1::Timer1Timer() {
  Ticking = true;
  Guarded(this, [&] { RunTimerTick(Model, *this); });
  Ticking = false;
}

void TForm1::SpeedButton8Click() {
  Guarded(this, [&] {
    Model.Clear();
    GrafRefresh();
  });
}

int TForm1::Pace() const { return kPaceSteps[static_cast<std::size_t>(TrackBar1->value())]; }

void TForm1::TrackBar1Change() {
  Label7->setText(QString::fromStdString(PaceLabel(TrackBar1->value())));
  Label7->adjustSize();
  StorePace(Pace());
  if (Model.Running()) {
    ApplyTimerInterval();
  }
}

void TForm1::SpeedButton9Toggle(bool paused) {
  if (paused) {
    Timer1->stop();
  } else if (Model.Running()) {
    Timer1->start();
  }
}

// The step is the very tick the timer would have run next.
void TForm1::SpeedButton10Click() {
  if (Model.Running() && SpeedButton9->isChecked()) {
    Timer1Timer();
  }
}

// Outside a run the pause is off and neither button nor key does anything.
void TForm1::UpdatePacePanel() {
  const bool running = Model.Running();
  if (!running) {
    SpeedButton9->setChecked(false);
  }
  SpeedButton9->setEnabled(running);
  SpeedButton10->setEnabled(running);
  PauseKey->setEnabled(running);
  StepKey->setEnabled(running);
}

void TForm1::ApplyTimerInterval() {
  // The pace spaces the ticks after the first: it holds from the first tick
  // on, which clears the first-tick mark.
  const bool paced = Ticking || Timer1Tag == 0;
  const int wait = paced ? std::max(DriverInterval, Pace()) : DriverInterval;
  if (Timer1->interval() != wait) {
    Timer1->setInterval(wait);
  }
}

int TForm1::TimerTag() const { return Timer1Tag; }

void TForm1::SetTimerTag(int tag) { Timer1Tag = tag; }

void TForm1::SetTimerInterval(int milliseconds) {
  DriverInterval = milliseconds;
  ApplyTimerInterval();
}

void TForm1::SetTimerEnabled(bool enabled) {
  if (enabled && !Timer1->isActive()) {
    Timer1->start();
  } else if (!enabled) {
    Timer1->stop();
  }
}

QList<QWidget*> TForm1::DescribedForm() const {
  return {Image1, Panel1, Panel2, Panel3, Panel4, Panel5};
}

// The described form goes deaf during a run, but the pace panel must not.
void TForm1::SetFormEnabled(bool enabled) {
  for (QWidget* widget : DescribedForm()) {
    widget->setEnabled(enabled);
  }
  if (enabled) {
    UpdatePacePanel();
  }
}

void TForm1::ShowMessage(const std::string& text) { ShowMessageBox(this, text); }

bool TForm1::AskYesNo(const std::string& text, const std::string& caption) {
  return AskYesNoBox(this, text, caption);
}

}  // namespace grafwalk
