/*
 * Builds the main window from a table of controls and ties it to the graph model and the playback
 * logic. Playback events go through Play, which runs a handler under an exception guard and lets
 * Carry perform the actions it returns, such as arming the timer, showing a picture or changing a
 * control. Menu entries and their shortcuts meet in Command. Controls are found by their table
 * names, so the table has to be built before Apply, IsDown or Text is called. Close requests go to
 * Closing, which calls FormCloseQuery when it is time to save.
 */
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <variant>

#include "cli/gif_file.h"
#include "cli/replay_bytes.h"
#include "cli/replay_file.h"
#include "graph/graph_file.h"
#include "model/form_zoom.h"
#include "model/graph_history.h"
#include "model/run_pace.h"
#include "model/user_settings.h"
#include "picture/graf_refresh.h"
#include "platform/int_conv.h"
#include "qtimage/bitmap_image.h"
#include "ui/dialogs.h"
#include "ui/menu_button.h"
#include "ui/speed_button_style.h"

namespace grafwalk {

namespace {

QFrame* MakePanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  return panel;
}

QSlider* MakeTrackBar(QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  // A position is an index into kPaceSteps, so n steps give the positions 0 to n - 1.
  slider->setRange(0, static_cast<int>(kPaceSteps.size()) - 1);
  slider->setPageStep(1);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  return slider;
}

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The keys of a menu item, as its table gives them.
std::vector<QKeySequence> KeysOf(const MenuItem& item) {
  std::vector<QKeySequence> keys;
  for (std::string_view text : {item.Shortcut, item.OtherShortcut}) {
    if (!text.empty()) {
      keys.push_back(QKeySequence::fromString(FromView(text), QKeySequence::PortableText));
    }
  }
  return keys;
}

bool IsHistoryKey(const QKeyEvent& key) {
  // The keypad flag is dropped so that a key pressed on the keypad matches the same key in the
  // table.
  const QKeySequence pressed(
      QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
  for (MenuCommand command : {MenuCommand::Undo, MenuCommand::Redo}) {
    const std::vector<QKeySequence> keys = KeysOf(FindMenuItem(command));
    if (std::find(keys.begin(), keys.end(), pressed) != keys.end()) {
      return true;
    }
  }
  return false;
}

// A menu takes '&' for the mark of its key; a file's name means it as it is.
QString MenuText(const MenuEntry& entry) {
  // The name a&b.ini is passed on as a&&b.ini, which the menu shows with a single sign.
  QString text = QString::fromStdString(entry.Text).replace(QLatin1Char('&'), QStringLiteral("&&"));
  if (!entry.Shortcut.empty()) {
    // A Qt menu shows what follows the tab in its shortcut column. The keys themselves work
    // through the QShortcut objects of BuildControls; setting them on the action as well would
    // make them ambiguous.
    text += QLatin1Char('\t') +
            QKeySequence::fromString(FromView(entry.Shortcut), QKeySequence::PortableText)
                .toString(QKeySequence::NativeText);
  }
  return text;
}

constexpr int kIconPixels = 16;

// The icon buttons' signs, drawn here: the style's own media icons come
// through the icon theme's lookup, which loads every image format plugin
// before the window can first be shown. They are drawn at the zoom's size
// rather than enlarged, so that their slopes stay smooth.
QIcon MediaIcon(ControlIcon icon, int zoom) {
  // At zoom 2 the pixmap is 32 by 32, while the shapes below keep their 16-unit coordinates
  // because the painter is scaled.
  QPixmap pixmap(kIconPixels * zoom, kIconPixels * zoom);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.scale(zoom, zoom);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x32, 0x32, 0x32));
  switch (icon) {
    case ControlIcon::Pause:
      painter.drawRect(4, 3, 3, 10);
      painter.drawRect(9, 3, 3, 10);
      break;
    case ControlIcon::StepBack:
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawRect(QRectF(1, 4, 2, 8));
      painter.drawPolygon(QPolygonF({QPointF(9, 4), QPointF(3, 8), QPointF(9, 12)}));
      painter.drawPolygon(QPolygonF({QPointF(15, 4), QPointF(9, 8), QPointF(15, 12)}));
      break;
    case ControlIcon::None:
    case ControlIcon::Step:
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(7, 8), QPointF(1, 12)}));
      painter.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(13, 8), QPointF(7, 12)}));
      painter.drawRect(QRectF(13, 4, 2, 8));
      break;
    case ControlIcon::Menu:
      for (int top : {3, 7, 11}) {
        painter.drawRect(2, top, 12, 2);
      }
      break;
  }
  return QIcon(pixmap);
}

// The pace, the arcs' lengths and the zoom belong to the user, not to the
// graph: they are kept in the user's settings, never in the graph file.
std::optional<std::string> StoredSetting(const QString& key) {
  const QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
  const QVariant value = settings.value(key);
  if (settings.status() != QSettings::NoError || !value.isValid()) {
    return std::nullopt;
  }
  return value.toString().toStdString();
}

void StoreSetting(const QString& key, std::string_view text) {
  QSettings settings(QStringLiteral("grafwalk"), QStringLiteral("grafwalk"));
  settings.setValue(key, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QString PaceKey() { return QStringLiteral("Pace"); }
QString LengthsKey() { return QStringLiteral("Lengths"); }
QString ZoomKey() { return QStringLiteral("Zoom"); }

// Until the window is first shown its frame is not known; a title bar and
// borders of this size are allowed for.
constexpr QSize kAssumedFrame(2 * 4, 30 + 2 * 4);

// A menu's font grows with the form's, so that it can be read from as far.
QFont ZoomedMenuFont(const QMenu* menu, int zoom) {
  // Starts from the application's font for menus, not from the menu's present one, so that a
  // second zoom does not multiply the first.
  QFont font = QApplication::font(menu);
  // pixelSize is -1 for a font sized in points; then the point size is the one to scale.
  if (font.pixelSize() > 0) {
    font.setPixelSize(font.pixelSize() * zoom);
  } else {
    font.setPointSizeF(font.pointSizeF() * zoom);
  }
  return font;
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

TForm1::TForm1(ProgramPlace place, std::vector<std::string> arguments,
               TerminationSignals* terminations)
    : QWidget(nullptr), Closing(this, [this](CloseCause cause) {
        // If FormCloseQuery throws, Guarded shows the error and canClose stays false, so the
        // window remains open.
        bool canClose = false;
        Guarded(this, [&] { canClose = FormCloseQuery(cause); });
        return canClose;
      }) {
  BuildControls();
  // Delivery starts before FormCreate, since that may open an error box. A signal that comes then
  // closes the box, and as the window is not visible yet, its request waits until it is.
  if (terminations != nullptr) {
    terminations->Deliver([this] { CloseForSignal(); });
  }
  FormCreate(place, arguments);
}

TForm1::TForm1(std::string executableFolder, std::vector<std::string> arguments)
    : TForm1(ProgramPlace{std::move(executableFolder), "", "", ""}, std::move(arguments)) {}

// The view shows the model's own bitmap, not a copy, and the model goes
// before the view does: the view lets go of it first.
TForm1::~TForm1() { Image1->SetPicture(QImage(), QRect()); }

// Works in a fixed order: first the controls from the table, then the member pointers to them, the
// timer and the shortcuts, the stored pace and zoom, and after these the handlers of the picture,
// the buttons, the timer and the slider.
void TForm1::BuildControls() {
  setWindowTitle(FromView(kForm1.Caption));
  QFont font(FromView(kForm1.FontFamily));
  font.setPixelSize(kForm1.FontPixels);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  move(kForm1.Left, kForm1.Top);
  resize(kForm1.ClientWidth, kForm1.ClientHeight);

  std::map<int, QButtonGroup*> groups;
  // One style object serves all buttons in groups. setStyle does not take ownership, so the form
  // is made its parent and deletes it.
  auto* groupLook = new SpeedButtonStyle;
  groupLook->setParent(this);
  QWidget* previousEdit = nullptr;
  for (const FormControl& control : FormControls()) {
    // A parent has to stand before its children in the table: at throws for a name that is not in
    // Controls yet.
    QWidget* parent = control.Parent.empty() ? this : Controls.at(control.Parent);
    QWidget* widget = MakeControl(control, parent);
    PlaceControl(control, widget, kDefaultZoom);
    widget->setObjectName(FromView(control.Name));
    widget->setEnabled(control.Enabled);
    if (control.Group != 0) {
      // The reference points into the map, so the first button with a group number creates the
      // group there and later ones find it.
      QButtonGroup*& group = groups[control.Group];
      if (group == nullptr) {
        group = new QButtonGroup(this);
        group->setExclusive(true);
      }
      auto* button = static_cast<QToolButton*>(widget);
      button->setStyle(groupLook);
      group->addButton(button);
      button->setChecked(control.Down);
    }
    // Only the edits take the keyboard; the arrow keys must never move the
    // slider, since during a run they step.
    if (control.Kind == ControlKind::Edit) {
      if (previousEdit != nullptr) {
        setTabOrder(previousEdit, widget);
      }
      previousEdit = widget;
    } else {
      widget->setFocusPolicy(Qt::NoFocus);
    }
    Controls.emplace(control.Name, widget);
  }
  Bind(Image1, "Image1");
  Bind(Panel1, "Panel1");
  Bind(SpeedButton1, "SpeedButton1");
  Bind(SpeedButton2, "SpeedButton2");
  Bind(Panel2, "Panel2");
  Bind(SpeedButton3, "SpeedButton3");
  Bind(SpeedButton4, "SpeedButton4");
  Bind(Panel3, "Panel3");
  Bind(SpeedButton5, "SpeedButton5");
  Bind(SpeedButton6, "SpeedButton6");
  Bind(Panel4, "Panel4");
  Bind(Edit1, "Edit1");
  Bind(Label1, "Label1");
  Bind(Edit2, "Edit2");
  Bind(Label2, "Label2");
  Bind(Label3, "Label3");
  Bind(Label4, "Label4");
  Bind(Label5, "Label5");
  Bind(Panel5, "Panel5");
  Bind(SpeedButton7, "SpeedButton7");
  Bind(SpeedButton8, "SpeedButton8");
  Bind(Panel6, "Panel6");
  Bind(Label6, "Label6");
  Bind(TrackBar1, "TrackBar1");
  Bind(Label7, "Label7");
  Bind(SpeedButton9, "SpeedButton9");
  Bind(SpeedButton10, "SpeedButton10");
  Bind(SpeedButton11, "SpeedButton11");
  Bind(Panel7, "Panel7");
  Bind(Label8, "Label8");
  Bind(Label9, "Label9");
  Bind(Label10, "Label10");
  Bind(SpeedButton12, "SpeedButton12");
  // The menu is made at its first opening: a Qt menu costs the window's start
  // a fifth of a megabyte, and many sessions never open it. The button's own
  // handler of that first press has already found no menu to show.
  connect(SpeedButton12, &QToolButton::pressed, this, [this] {
    if (Menu1 == nullptr) {
      MakeMenu();
      // The first press opens the new menu by hand. From then on Menu1 is set and this handler
      // does nothing.
      SpeedButton12->showMenu();
    }
  });

  Timer1 = new QTimer(this);
  // Qt's default coarse timer may be off by up to 5 percent, which would make the pace uneven.
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(kBuiltTimerInterval);

  // What a presenter's remote sends. Live only during a run, so that outside
  // one the edits keep these keys.
  PauseKey = new QShortcut(QKeySequence(Qt::Key_Space), this);
  // A space bar held down would otherwise switch the pause on and off over and over.
  PauseKey->setAutoRepeat(false);
  StepKey = new QShortcut(QKeySequence(Qt::Key_Right), this);
  StepBackKey = new QShortcut(QKeySequence(Qt::Key_Left), this);
  // An edit has no use for these keys, so they step even while one has the
  // focus after a run.
  PageBackKey = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
  PageForwardKey = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
  for (const MenuItem& item : MenuItems()) {
    for (const QKeySequence& keys : KeysOf(item)) {
      const auto* key = new QShortcut(keys, this);
      const MenuCommand command = item.Command;
      connect(key, &QShortcut::activated, this, [this, command] { Command(command); });
    }
  }
  // These filters let eventFilter take the undo and redo keys away from the edits.
  Edit1->installEventFilter(this);
  Edit2->installEventFilter(this);
  // Done before the slider and the pause button are connected, so that a control set by this first
  // step does not come back as a call of OnPace or OnPause.
  Carry(Playback.Begin(StoredNumber(StoredSetting(PaceKey()))));
  // The described form is built as it is; a stored zoom then scales it.
  if (const int zoom = StoredZoom(StoredNumber(StoredSetting(ZoomKey())), Room()); zoom != kDefaultZoom) {
    ApplyZoom(zoom);
  }

  Image1->OnMouseDown = [this](TMouseButton b, int x, int y, PointerPlace place) {
    Image1MouseDown(b, x, y, place);
  };
  Image1->OnMouseUp = [this](TMouseButton b, int x, int y, PointerPlace place) {
    Image1MouseUp(b, x, y, place);
  };
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton7, &QToolButton::clicked, this,
          [this] { Play([this] { return Playback.OnStart(*this); }); });
  connect(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Play([this] { return Playback.OnTimer(); }); });
  // valueChanged also comes when Apply moves the slider, so OnPace runs for those changes too;
  // setting the position it already has emits nothing.
  connect(TrackBar1, &QSlider::valueChanged, this,
          [this](int position) { Play([this, position] { return Playback.OnPace(position); }); });
  // toggled, unlike clicked, also comes from PauseKey's toggle and from a state set by Apply, so
  // all of them lead to OnPause.
  connect(SpeedButton9, &QToolButton::toggled, this,
          [this](bool down) { Play([this, down] { return Playback.OnPause(down); }); });
  connect(SpeedButton10, &QToolButton::clicked, this,
          [this] { Play([this] { return Playback.OnStep(); }); });
  connect(PauseKey, &QShortcut::activated, this, [this] { SpeedButton9->toggle(); });
  connect(SpeedButton11, &QToolButton::clicked, this,
          [this] { Play([this] { return Playback.OnStepBack(); }); });
  for (QShortcut* key : {StepKey, PageForwardKey}) {
    connect(key, &QShortcut::activated, this,
            [this] { Play([this] { return Playback.OnStep(); }); });
  }
  for (QShortcut* key : {StepBackKey, PageBackKey}) {
    connect(key, &QShortcut::activated, this,
            [this] { Play([this] { return Playback.OnStepBack(); }); });
  }
}

// The Qt side of each kind of control; caption and state come from the
// table, the place from PlaceControl.
QWidget* TForm1::MakeControl(const FormControl& control, QWidget* parent) {
  const QString caption = FromView(control.Caption);
  QWidget* widget = nullptr;
  switch (control.Kind) {
    case ControlKind::Picture:
      widget = new TImageView(parent);
      break;
    case ControlKind::Panel:
      widget = MakePanel(parent);
      break;
    case ControlKind::Label:
      widget = new QLabel(caption, parent);
      break;
    case ControlKind::SpeedButton: {
      auto* button = new QToolButton(parent);
      button->setText(caption);
      button->setCheckable(control.Group != 0);
      widget = button;
      break;
    }
    case ControlKind::Edit:
      widget = new QLineEdit(caption, parent);
      break;
    case ControlKind::TrackBar:
      widget = MakeTrackBar(parent);
      break;
    case ControlKind::IconButton: {
      auto* button =
          control.Icon == ControlIcon::Menu ? new MenuButton(parent) : new QToolButton(parent);
      button->setToolTip(FromView(control.Tip));
      button->setCheckable(control.Toggles);
      // setChecked has no effect on a button that is not checkable, so it has to follow
      // setCheckable.
      button->setChecked(control.Down);
      widget = button;
      break;
    }
  }
  return widget;
}

// The table's box, scaled by the zoom; the form's font is already scaled.
void TForm1::PlaceControl(const FormControl& control, QWidget* widget, int zoom) {
  const ControlBox box = ZoomedBox(control.Box, zoom);
  switch (control.Kind) {
    case ControlKind::Label:
      // A label takes its caption's size.
      widget->move(box.Left, box.Top);
      widget->adjustSize();
      return;
    case ControlKind::Panel:
      static_cast<QFrame*>(widget)->setLineWidth(zoom);
      break;
    case ControlKind::IconButton: {
      auto* button = static_cast<QToolButton*>(widget);
      button->setIcon(MediaIcon(control.Icon, zoom));
      button->setIconSize(QSize(kIconPixels, kIconPixels) * zoom);
      break;
    }
    case ControlKind::Picture:
    case ControlKind::SpeedButton:
    case ControlKind::Edit:
    case ControlKind::TrackBar:
      break;
  }
  widget->setGeometry(box.Left, box.Top, box.Width, box.Height);
}

// Scales the whole form at once: its font, then every control's box and the
// picture, then the client area.
void TForm1::ApplyZoom(int zoom) {
  // Compared before Zoom is overwritten. A window that shrinks with its corner in place cannot
  // newly leave the screen, so only growth calls KeepOnScreen.
  const bool grows = zoom > Zoom;
  Zoom = zoom;
  QFont scaled = font();
  scaled.setPixelSize(ZoomedFontPixels(zoom));
  // The controls inherit the form's font, so it has to be set before PlaceControl measures the
  // labels with adjustSize.
  setFont(scaled);
  for (const FormControl& control : FormControls()) {
    PlaceControl(control, Controls.at(control.Name), zoom);
  }
  Image1->SetZoom(zoom);
  // Menus not made yet need nothing here: MakeMenu and FillChoices scale their fonts by the
  // current Zoom.
  if (Menu1 != nullptr) {
    Menu1->setFont(ZoomedMenuFont(Menu1, zoom));
  }
  for (auto& [command, choices] : ChoiceMenus) {
    choices.Menu->setFont(ZoomedMenuFont(choices.Menu, zoom));
  }
  resize(ZoomedClientWidth(zoom), ZoomedClientHeight(zoom));
  if (grows) {
    KeepOnScreen();
  }
}

QSize TForm1::FrameSize() const {
  // frameGeometry includes the title bar and the borders, size does not; the difference is what
  // they add on both sides together. The assumed frame comes to 8 by 38.
  return isVisible() ? frameGeometry().size() - size() : kAssumedFrame;
}

ScreenRoom TForm1::Room() const {
  const QScreen* shownOn = screen();
  if (shownOn == nullptr) {
    return {};
  }
  // What is left is the largest client area that fits: a free area of 1920 by 1040 less a frame of
  // 8 by 38 gives 1912 by 1002.
  const QSize room = shownOn->availableGeometry().size() - FrameSize();
  return {room.width(), room.height()};
}

// A window that grew past the screen's free area is moved back into it, its
// title bar first.
void TForm1::KeepOnScreen() {
  const QScreen* shownOn = screen();
  if (shownOn == nullptr) {
    return;
  }
  const QRect free = shownOn->availableGeometry();
  // The pos of a top-level window is its frame's corner, so the frame's size is added to get the
  // whole outer box.
  const QRect outer(pos(), size() + FrameSize());
  if (free.contains(outer)) {
    return;
  }
  // QRect's right is the last column inside, hence the + 1. The min pulls the window in from the
  // right, and the max comes last, so a window wider than the area keeps its left edge in view.
  // With free columns 0 to 1919, a window 800 wide at 1500 moves to 1120.
  const int left = std::max(free.left(), std::min(outer.left(), free.right() + 1 - outer.width()));
  const int top = std::max(free.top(), std::min(outer.top(), free.bottom() + 1 - outer.height()));
  move(left, top);
}

void TForm1::ChooseZoom(int zoom) {
  // A factor the screen has no room for, or a choice made while the zoom item does not act, is
  // neither applied nor stored.
  if (!MenuItemActs(MenuCommand::Zoom, Model) || !ZoomFits(zoom, Room())) {
    return;
  }
  if (zoom != Zoom) {
    ApplyZoom(zoom);
  }
  // Stored even when it is the zoom in force, so that the user's choice replaces whatever value
  // the settings held.
  StoreSetting(ZoomKey(), IntToStr(zoom));
}

// Casts the widget of that name to the member's own type. An unknown name throws from at; a widget
// of another type gives null, which the assert catches in builds that keep asserts.
template <typename Widget>
void TForm1::Bind(Widget*& member, std::string_view name) {
  member = dynamic_cast<Widget*>(Controls.at(name));
  assert(member != nullptr);
}

void TForm1::FormCreate(const ProgramPlace& place, const std::vector<std::string>& arguments) {
  const IniFileChoice choice = ChooseIniFile(place, arguments);
  Model.KeepGraphHistoryIn(UserDataFolder(place));
  Model.SetShowLengths(StoredLengths(StoredSetting(LengthsKey())));
  const std::string& path = choice.Path;
  if (!choice.FolderToMake.empty()) {
    // A folder that cannot be made shows up as the failed save at the close.
    std::error_code ignored;
    std::filesystem::create_directories(choice.FolderToMake, ignored);
  }
  // An unreadable file does not end the start: once the box is closed, the form comes up with what
  // the model then holds.
  if (Model.LoadFile(path).Status == LoadStatus::Unreadable) {
    ShowErrorBox(this, "Unable to read " + path);
  }
  Apply(FormStart());
  GrafRefresh();
}

// Has the model redraw first and only then asks for LastChange, so that the box belongs to the
// drawing just made. ShowPicture, by contrast, shows the bitmap as it stands.
void TForm1::GrafRefresh() {
  const QImage picture = BitmapImage(Model.Redraw());
  const PictureBox changed = Model.LastChange();
  // Right and Bottom lie one past the box: Left 10 and Right 14 give a width of 4.
  Image1->SetPicture(picture, QRect(changed.Left, changed.Top, changed.Right - changed.Left,
                                    changed.Bottom - changed.Top));
}

bool TForm1::FormCloseQuery(CloseCause cause) {
  if (cause == CloseCause::Signal) {
    // A signal's close asks nothing. A file changed by others counts as a failure here like any
    // other, and its message goes to standard error instead of a box.
    const SaveResult result = Model.Save();
    if (result.Status == SaveStatus::Saved) {
      return true;
    }
    // <iostream> alone would cost the window's start a few hundred kilobytes.
    std::fprintf(stderr, "grafwalk: %s\n", result.Message.c_str());
    std::fflush(stderr);
    // exit only tells the event loop to return: main then destroys the form and gives 1 as the
    // program's result. The false keeps this close event from being accepted.
    QCoreApplication::exit(1);
    return false;
  }
  return SaveOrAsk("Закрыть без сохранения?");
}

// Gives true when the graph is saved or the user agrees to go on without saving; closing and
// opening proceed only then. A failure leads through the overwrite question or the error box to
// the question withoutSaving, unless a signal's close is waiting, which gives false at once.
bool TForm1::SaveOrAsk(const std::string& withoutSaving) {
  const auto leaveWithoutSaving = [&] {
    return AskYesNoBox(this, withoutSaving, QApplication::applicationName().toStdString(),
                       DefaultAnswer::No);
  };
  SaveResult result = Model.Save();
  if (result.Status == SaveStatus::Saved) {
    return true;
  }
  // A signal that comes while a box is open closes it unanswered and asks for
  // its own close; this one then asks nothing more.
  if (result.Status == SaveStatus::Changed) {
    const bool overwrite =
        AskYesNoBox(this, std::string(kOverwriteQuestion),
                    QApplication::applicationName().toStdString(), DefaultAnswer::No);
    if (Closing.SignalWaiting()) {
      return false;
    }
    if (!overwrite) {
      return leaveWithoutSaving();
    }
    result = Model.Overwrite();
    if (result.Status == SaveStatus::Saved) {
      return true;
    }
  }
  // Reached when Save failed for a reason other than a changed file, or when Overwrite failed too.
  ShowErrorBox(this, result.Message);
  if (Closing.SignalWaiting()) {
    return false;
  }
  return leaveWithoutSaving();
}

void TForm1::SetFileChooser(std::unique_ptr<FileChooser> chooser) { Chooser = std::move(chooser); }

void TForm1::MakeMenu() {
  Menu1 = new QMenu(SpeedButton12);
  Menu1->setFont(ZoomedMenuFont(Menu1, Zoom));
  SpeedButton12->setMenu(Menu1);
  // Filled at each opening, so that the entries show the model, the zoom and the screen's room as
  // they are then.
  connect(Menu1, &QMenu::aboutToShow, this, [this] { FillMenu(); });
}

void TForm1::FillMenu() {
  // Deletes the actions the menu made for itself, and their connections with them. The submenus
  // kept in ChoiceMenus stay, since their actions belong to them.
  Menu1->clear();
  for (const MenuEntry& entry : MenuEntries(Model, MenuPlace::Window, {Zoom, Room()})) {
    if (!entry.Choices.empty()) {
      FillChoices(entry);
      continue;
    }
    QAction* action = Menu1->addAction(MenuText(entry));
    action->setEnabled(entry.Enabled);
    action->setCheckable(entry.Checkable);
    action->setChecked(entry.Checked);
    action->setData(static_cast<int>(entry.Command));
    const MenuCommand command = entry.Command;
    connect(action, &QAction::triggered, this, [this, command] { Command(command); });
    if (entry.Command == MenuCommand::FileName) {
      Menu1->addSeparator();
    }
  }
}

// An item with choices opens a menu of its own, made once and refilled
// each time, so that the main menu's clear leaves nothing behind.
void TForm1::FillChoices(const MenuEntry& entry) {
  // The first use of a command makes an empty entry in the map, whose null Menu tells that the
  // submenu still has to be built.
  ChoiceMenu& choices = ChoiceMenus[entry.Command];
  if (choices.Menu == nullptr) {
    choices.Menu = new QMenu(Menu1);
    choices.Menu->setFont(ZoomedMenuFont(choices.Menu, Zoom));
    choices.Group = new QActionGroup(choices.Menu);
    choices.Group->setExclusive(true);
  }
  // Deletes the choices of the last opening, which thereby leave the action group too.
  choices.Menu->clear();
  choices.Menu->setTitle(MenuText(entry));
  QAction* opens = Menu1->addMenu(choices.Menu);
  opens->setEnabled(entry.Enabled);
  opens->setData(static_cast<int>(entry.Command));
  for (const MenuChoice& choice : entry.Choices) {
    QAction* action = choices.Menu->addAction(QString::fromStdString(choice.Text));
    action->setActionGroup(choices.Group);
    action->setCheckable(true);
    action->setChecked(choice.Checked);
    action->setEnabled(choice.Enabled);
    action->setData(choice.Value);
    const MenuCommand command = entry.Command;
    const int value = choice.Value;
    connect(action, &QAction::triggered, this, [this, command, value] { Choose(command, value); });
  }
}

void TForm1::Choose(MenuCommand command, int value) {
  if (command == MenuCommand::Zoom) {
    ChooseZoom(value);
  }
}

// Both the menu's entries and the shortcuts arrive here. Undo and redo need no Guarded of their
// own, because they go through Play, which has one.
void TForm1::Command(MenuCommand command) {
  switch (command) {
    case MenuCommand::FileName:
      break;
    case MenuCommand::Undo:
      UndoKeyPress();
      break;
    case MenuCommand::Redo:
      RedoKeyPress();
      break;
    case MenuCommand::Open:
      Guarded(this, [this] { OpenKeyPress(); });
      break;
    case MenuCommand::Save:
      Guarded(this, [this] { SaveKeyPress(); });
      break;
    case MenuCommand::SaveAs:
      Guarded(this, [this] { SaveAsKeyPress(); });
      break;
    case MenuCommand::SaveGif:
      Guarded(this, [this] { SaveReplay(MenuCommand::SaveGif, ReplayKind::Gif); });
      break;
    case MenuCommand::SaveReplay:
      Guarded(this, [this] { SaveReplay(MenuCommand::SaveReplay, ReplayKind::Page); });
      break;
    case MenuCommand::Lengths:
      Guarded(this, [this] {
        Model.SetShowLengths(!Model.ShowLengths());
        StoreSetting(LengthsKey(), LengthsSetting(Model.ShowLengths()));
        GrafRefresh();
      });
      break;
    // Zoom acts through its submenu and Choose; GraphLink does nothing in this window.
    case MenuCommand::Zoom:
    case MenuCommand::GraphLink:
      break;
  }
}

void TForm1::OpenKeyPress() {
  // Checked here as well, because a shortcut gets past the menu and its disabled entries.
  if (!MenuItemActs(MenuCommand::Open, Model)) {
    return;
  }
  const std::optional<std::string> path = Chooser->OpenName(this, Model.FileName());
  // Tested from left to right: a cancelled choice saves nothing, and a waiting signal ends the
  // opening before SaveOrAsk can ask. Only a chosen name and a settled old graph lead on to
  // OnOpen.
  if (!path || Closing.SignalWaiting() || !SaveOrAsk("Открыть без сохранения?")) {
    return;
  }
  Carry(Playback.OnOpen(*path));
  if (Model.LastRead().Status == LoadStatus::Unreadable) {
    ShowErrorBox(this, "Unable to read " + *path);
  }
}

void TForm1::SaveKeyPress() {
  if (!MenuItemActs(MenuCommand::Save, Model)) {
    return;
  }
  SaveResult result = Model.Save();
  if (result.Status == SaveStatus::Changed) {
    const bool overwrite =
        AskYesNoBox(this, std::string(kOverwriteQuestion),
                    QApplication::applicationName().toStdString(), DefaultAnswer::No);
    // A refusal leaves the file as it is and asks nothing more, since the graph stays open; a
    // waiting signal does its own saving.
    if (!overwrite || Closing.SignalWaiting()) {
      return;
    }
    result = Model.Overwrite();
  }
  if (result.Status != SaveStatus::Saved) {
    ShowErrorBox(this, result.Message);
  }
}

void TForm1::SaveAsKeyPress() {
  if (!MenuItemActs(MenuCommand::SaveAs, Model)) {
    return;
  }
  const std::optional<std::string> path = Chooser->SaveName(this, Model.FileName());
  if (!path || Closing.SignalWaiting()) {
    return;
  }
  // No overwrite question is needed here, as the chooser's SaveName has asked it already.
  const SaveResult result = Model.SaveAs(*path);
  if (result.Status != SaveStatus::Saved) {
    ShowErrorBox(this, result.Message);
  }
}

// The replay is made again from the graph and the run's inputs, so that it is
// the file grafwalk-cli writes for them.
void TForm1::SaveReplay(MenuCommand command, ReplayKind kind) {
  // Without a run's inputs there is nothing to replay, so the user is not even asked for a name.
  const std::optional<RunInputs> inputs = Model.HistoryInputs();
  if (!MenuItemActs(command, Model) || !inputs) {
    return;
  }
  const bool gif = kind == ReplayKind::Gif;
  const std::optional<std::string> path = Chooser->ReplayName(
      this, cli::ReplayFileName(Model.FileName(), gif ? ".gif" : ".html"), kind);
  if (!path || Closing.SignalWaiting()) {
    return;
  }
  const GraphTables graph = TablesOf(Model.Graph());
  const bool lengths = Model.ShowLengths();
  // The whole replay is made in memory first, so an exception while it is built comes before
  // WriteReplay and leaves the chosen file untouched.
  const cli::ReplayBytes replay = gif ? cli::ReplayGifBytes(graph, *inputs, lengths)
                                      : cli::ReplayPageBytes(graph, *inputs, lengths);
  if (const std::optional<std::string> failure =
          cli::WriteReplay(*path, replay, Model.FileName())) {
    ShowErrorBox(this, *failure);
  }
}

// The close that Closing makes itself comes back through here too, with its cause already set;
// Decide then runs FormCloseQuery or lets the request wait.
void TForm1::closeEvent(QCloseEvent* event) { Closing.Decide(event); }

void TForm1::CloseForSignal() { Closing.Request(CloseCause::Signal); }

void TForm1::Image1MouseDown(TMouseButton button, int x, int y, PointerPlace place) {
  Play([&] { return Playback.OnMouseDown(button, x, y, place, *this); });
}

void TForm1::Image1MouseUp(TMouseButton button, int x, int y, PointerPlace place) {
  Play([&] { return Playback.OnMouseUp(button, x, y, place, *this); });
}

void TForm1::SpeedButton1Click() { Apply(EnablingRule(*this)); }

void TForm1::SpeedButton8Click() {
  Play([this] { return Playback.OnClear(); });
}

void TForm1::UndoKeyPress() {
  Play([this] { return Playback.OnUndo(); });
}

void TForm1::RedoKeyPress() {
  Play([this] { return Playback.OnRedo(); });
}

// A line edit takes the undo and redo keys for its own text before any
// shortcut sees them; here they are the graph's, and never the edit's.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride first, and an edit that accepted it would get the key as input.
  // Stopped here unaccepted, it leaves the key to the form's shortcut. KeyPress is stopped as
  // well, so that a key no shortcut took still cannot change the edit's text.
  const bool keys = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
  if (keys && IsHistoryKey(*static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Runs a handler and carries out its step inside one guard, so an exception from either ends in an
// error box; actions already carried out stay done.
template <typename Event>
void TForm1::Play(Event&& event) {
  Guarded(this, [&] { Carry(event()); });
}

// The actions run in the step's order, so a message box holds up those after it until it is
// closed. A slider or button changed by Apply may call Play again, and that inner step is finished
// before this loop goes on.
void TForm1::Carry(const PlayerStep& step) {
  for (const HostAction& action : step.Actions) {
    if (const auto* arm = std::get_if<grafwalk::ArmTimer>(&action)) {
      ArmTimer(arm->Milliseconds);
    } else if (std::holds_alternative<StopTimer>(action)) {
      Timer1->stop();
    } else if (const auto* form = std::get_if<grafwalk::SetFormEnabled>(&action)) {
      SetFormEnabled(form->Enabled);
    } else if (const auto* picture = std::get_if<grafwalk::ShowPicture>(&action)) {
      ShowPicture(picture->Changed);
    } else if (const auto* message = std::get_if<ShowMessage>(&action)) {
      ShowMessageBox(this, message->Text);
    } else if (const auto* change = std::get_if<ControlChange>(&action)) {
      Apply(*change);
    } else if (const auto* pace = std::get_if<KeepPace>(&action)) {
      StoreSetting(PaceKey(), IntToStr(pace->Milliseconds));
    } else if (const auto* keys = std::get_if<SetRunKeys>(&action)) {
      // The pause and arrow keys follow Live and the page keys Pages, so the page keys can work
      // while the edits keep the others.
      PauseKey->setEnabled(keys->Live);
      StepKey->setEnabled(keys->Live);
      StepBackKey->setEnabled(keys->Live);
      PageBackKey->setEnabled(keys->Pages);
      PageForwardKey->setEnabled(keys->Pages);
    }
  }
}

void TForm1::Apply(const ControlChange& change) {
  QWidget* widget = Controls.at(change.Name);
  // An unset field leaves its property alone. The casts are unchecked, so Down has to name a
  // button, Caption a label and Position the slider.
  if (change.Down) {
    static_cast<QAbstractButton*>(widget)->setChecked(*change.Down);
  }
  if (change.Enabled) {
    widget->setEnabled(*change.Enabled);
  }
  if (change.Caption) {
    auto* label = static_cast<QLabel*>(widget);
    label->setText(QString::fromStdString(*change.Caption));
    // The label was sized for its old caption; a longer one would be cut off without this.
    label->adjustSize();
  }
  if (change.Position) {
    static_cast<QSlider*>(widget)->setValue(*change.Position);
  }
}

void TForm1::Apply(const std::vector<ControlChange>& changes) {
  for (const ControlChange& change : changes) {
    Apply(change);
  }
}

void TForm1::SetFormEnabled(bool enabled) {
  // The form itself stays enabled, since disabling a parent disables its children too; only the
  // named controls change.
  for (std::string_view name : RunDisabledControls()) {
    Controls.at(name)->setEnabled(enabled);
  }
}

// Setting the spacing a running timer already has would start its wait again.
void TForm1::ArmTimer(int milliseconds) {
  if (Timer1->interval() != milliseconds) {
    Timer1->setInterval(milliseconds);
  }
  // start would begin a running timer's wait again, so it is called only for a stopped one.
  if (!Timer1->isActive()) {
    Timer1->start();
  }
}

void TForm1::ShowPicture(const PictureBox& changed) {
  // Takes the bitmap without a redraw; when its memory is the one already shown, only the changed
  // box is repainted.
  Image1->SetPicture(BitmapImage(Model.Picture()),
                     QRect(changed.Left, changed.Top, changed.Right - changed.Left,
                           changed.Bottom - changed.Top));
}

bool TForm1::IsDown(std::string_view name) const {
  // The cast is unchecked, so the name has to be that of a button; in Text it has to be that of an
  // edit.
  return static_cast<const QAbstractButton*>(Controls.at(name))->isChecked();
}

std::string TForm1::Text(std::string_view name) const {
  return static_cast<const QLineEdit*>(Controls.at(name))->text().toStdString();
}

bool TForm1::AskYesNo(const std::string& text, const std::string& caption) {
  // No default answer is passed, so yes is preselected here, unlike in the questions about saving,
  // where it is no.
  return AskYesNoBox(this, text, caption);
}

}  // namespace grafwalk
