#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editing/mouse_editing.h"
#include "graph/graph_file.h"
#include "graph/graph_store.h"
#include "model/form_table.h"
#include "model/form_zoom.h"
#include "model/graf_model.h"
#include "model/graph_menu.h"
#include "model/run_player.h"
#include "search/search_tree.h"
#include "ui/close_requests.h"
#include "ui/close_signals.h"
#include "ui/file_chooser.h"
#include "ui/image_view.h"

class QActionGroup;
class QButtonGroup;

namespace grafwalk {

// The program's one window. It owns the model (graph, run, mouse points and
// picture), the run's player and the timer, builds its controls from the
// form's table, turns Qt's events into calls on the model and the player, and
// carries out what they answer.
class TForm1 : public QWidget, private FormReader, private EditBoundary {
 public:
  // place and arguments (those left after Qt took its own) choose the graph
  // file. The terminations, when given, are handed to the window before its
  // start, so that one that comes while a box of the start is open closes it.
  TForm1(ProgramPlace place, std::vector<std::string> arguments,
         TerminationSignals* terminations = nullptr);
  // The same, as run from executableFolder outside the install folder.
  TForm1(std::string executableFolder, std::vector<std::string> arguments);
  ~TForm1() override;

  TImageView* Image1;
  QFrame* Panel1;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  QFrame* Panel2;
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton4;
  QFrame* Panel3;
  QToolButton* SpeedButton5;
  QToolButton* SpeedButton6;
  QFrame* Panel4;
  QLineEdit* Edit1;
  QLabel* Label1;
  QLineEdit* Edit2;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QFrame* Panel5;
  QToolButton* SpeedButton7;
  QToolButton* SpeedButton8;
  QFrame* Panel6;
  QLabel* Label6;
  QSlider* TrackBar1;
  QLabel* Label7;
  QToolButton* SpeedButton9;
  QToolButton* SpeedButton10;
  QToolButton* SpeedButton11;
  QFrame* Panel7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QToolButton* SpeedButton12;
  // SpeedButton12's menu, made at its first opening and filled from the
  // menu's table each time it opens.
  QMenu* Menu1 = nullptr;
  QTimer* Timer1;

  void GrafRefresh() override;

  const GraphStore& Graph() const { return Model.Graph(); }
  const SearchState& Search() const { return Model.Search(); }
  const std::string& IniFileName() const { return Model.FileName(); }
  bool Running() const { return Model.Running(); }
  const RunPlayer& Player() const { return Playback; }
  // The chosen spacing of a run's ticks after the first, in milliseconds.
  int Pace() const { return Playback.Pace(); }
  // The factor the whole form is shown at.
  int ZoomFactor() const { return Zoom; }

  // A termination signal's close request. It closes any open box unanswered
  // and saves as every close does, but a save that fails or that would write
  // over a file someone else changed ends the program with status 1 and a
  // line on standard error: there may be nobody left to answer a box.
  void CloseForSignal();

  // Who asks for the files to open and to save into; Qt's file dialogs
  // unless replaced.
  void SetFileChooser(std::unique_ptr<FileChooser> chooser);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FormCreate(const ProgramPlace& place, const std::vector<std::string>& arguments);
  bool FormCloseQuery(CloseCause cause);
  // Saves by the close's rules, asking withoutSaving when the save fails or
  // is refused; whether the window may go on to leave the graph.
  bool SaveOrAsk(const std::string& withoutSaving);
  void MakeMenu();
  void FillMenu();
  void FillChoices(const MenuEntry& entry);
  void Command(MenuCommand command);
  void Choose(MenuCommand command, int value);
  // Ctrl+O, Ctrl+S and Ctrl+Shift+S.
  void OpenKeyPress();
  void SaveKeyPress();
  void SaveAsKeyPress();
  // "Сохранить GIF…" and "Сохранить страницу повтора…".
  void SaveReplay(MenuCommand command, ReplayKind kind);
  QWidget* MakeControl(const FormControl& control, QWidget* parent);
  void PlaceControl(const FormControl& control, QWidget* widget, int zoom);
  void ApplyZoom(int zoom);
  void ChooseZoom(int zoom);
  // The window's frame as the window system draws it, or as assumed before
  // the window is first shown.
  QSize FrameSize() const;
  // The room for the client area on the screen the window is on.
  ScreenRoom Room() const;
  void KeepOnScreen();
  template <typename Widget>
  void Bind(Widget*& member, std::string_view name);
  void Image1MouseDown(TMouseButton button, int x, int y, PointerPlace place);
  void Image1MouseUp(TMouseButton button, int x, int y, PointerPlace place);
  void SpeedButton1Click();
  void SpeedButton8Click();
  // Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y.
  void UndoKeyPress();
  void RedoKeyPress();
  // Asks the player for a step, and carries it out.
  template <typename Event>
  void Play(Event&& event);
  void Carry(const PlayerStep& step);
  void Apply(const ControlChange& change);
  void Apply(const std::vector<ControlChange>& changes);
  void SetFormEnabled(bool enabled);
  void ArmTimer(int milliseconds);
  void ShowPicture(const PictureBox& changed);

  // FormReader
  bool IsDown(std::string_view name) const override;
  std::string Text(std::string_view name) const override;
  // EditBoundary
  bool AskYesNo(const std::string& text, const std::string& caption) override;

  GrafModel Model;
  RunPlayer Playback{Model};
  CloseRequests Closing;
  std::unique_ptr<FileChooser> Chooser = DialogFileChooser();
  // Every control of the form's table, by its name there.
  std::unordered_map<std::string_view, QWidget*> Controls;
  int Zoom = kDefaultZoom;
  struct ChoiceMenu {
    QMenu* Menu = nullptr;
    QActionGroup* Group = nullptr;
  };
  std::map<MenuCommand, ChoiceMenu> ChoiceMenus;
  QShortcut* PauseKey;
  QShortcut* StepKey;
  QShortcut* StepBackKey;
  QShortcut* PageBackKey;
  QShortcut* PageForwardKey;
};

}  // namespace grafwalk
