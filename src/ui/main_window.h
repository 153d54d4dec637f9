#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <string>
#include <vector>

#include "editing/mouse_editing.h"
#include "graph/graph_file.h"
#include "graph/graph_store.h"
#include "model/graf_model.h"
#include "search/search_tree.h"
#include "ui/close_requests.h"
#include "ui/close_signals.h"
#include "ui/image_view.h"
#include "ui/run_host.h"

class QButtonGroup;

namespace grafwalk {

// The program's one window. It owns the model (graph, run, mouse points and
// picture) and the timer, and turns Qt's events into calls on the model.
class TForm1 : public QWidget, private RunHost, private EditBoundary {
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
  QTimer* Timer1;
  int Timer1Tag = 0;

  void GrafRefresh() override;

  const GraphStore& Graph() const { return Model.Graph(); }
  const SearchState& Search() const { return Model.Search(); }
  const std::string& IniFileName() const { return Model.FileName(); }
  bool Running() const { return Model.Running(); }
  // The chosen spacing of a run's ticks after the first, in milliseconds.
  int Pace() const;

  // A termination signal's close request. It closes any open box unanswered
  // and saves as every close does, but a save that fails or that would write
  // over a file someone else changed ends the program with status 1 and a
  // line on standard error: there may be nobody left to answer a box.
  void CloseForSignal();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void FormCreate(const ProgramPlace& place, const std::vector<std::string>& arguments);
  bool FormCloseQuery(CloseCause cause);
  bool AskCloseWithoutSaving();
  void Image1MouseDown(TMouseButton button, int x, int y);
  void Image1MouseUp(TMouseButton button, int x, int y);
  void SpeedButton1Click();
  void SpeedButton7Click();
  void Timer1Timer();
  void SpeedButton8Click();
  void TrackBar1Change();
  void SpeedButton9Toggle(bool paused);
  void SpeedButton10Click();
  void UpdatePacePanel();
  void ApplyTimerInterval();
  // Image1 and Panel1 to Panel5: what the run makes deaf.
  QList<QWidget*> DescribedForm() const;

  // RunHost
  int TimerTag() const override;
  void SetTimerTag(int tag) override;
  void SetTimerInterval(int milliseconds) override;
  void SetTimerEnabled(bool enabled) override;
  void SetFormEnabled(bool enabled) override;
  void ShowMessage(const std::string& text) override;
  // EditBoundary
  bool AskYesNo(const std::string& text, const std::string& caption) override;

  GrafModel Model;
  CloseRequests Closing;
  QShortcut* PauseKey;
  QShortcut* StepKey;
  // The spacing the run asked for last; the pace only ever lengthens it.
  int DriverInterval = 0;
  bool Ticking = false;
};

}  // namespace grafwalk
