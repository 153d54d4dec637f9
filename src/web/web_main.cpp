// The page's host over the model, as the window is the desktop's: it carries
// out what the run's player asks (the timer, the form, the picture, the
// messages, the pace) and keeps the graph file in the browser. The page's
// script (main.js) hands it the person's actions and shows what it asks for.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/replay_bytes.h"
#include "editing/touch_press.h"
#include "model/form_table.h"
#include "model/form_zoom.h"
#include "model/graf_model.h"
#include "model/graph_link.h"
#include "model/graph_menu.h"
#include "model/run_pace.h"
#include "model/run_player.h"
#include "model/user_settings.h"
#include "picture/graf_refresh.h"
#include "platform/ini_file.h"
#include "platform/int_conv.h"

// What the page offers, through the object main.js passes in as Module.page.
// Texts cross as UTF-8; a text coming back from the page is malloc'ed for the
// caller to free. The graph file crosses as bytes, a pointer and a length, so
// that no byte of it is ever decoded.
EM_JS(int, PageIsDown, (const char* id), {
  return Module.page.isDown(UTF8ToString(id)) ? 1 : 0;
});
EM_JS(char*, PageText, (const char* id), {
  return allocateUTF8(Module.page.text(UTF8ToString(id)));
});
// One control's change; -1 (or a null caption) leaves that part as it is.
EM_JS(void, PageChange, (const char* id, int enabled, int down, const char* caption, int position), {
  Module.page.change(UTF8ToString(id), enabled, down, caption ? UTF8ToString(caption) : null,
                     position);
});
EM_JS(void, PageSetFormEnabled, (int enabled), {
  Module.page.setFormEnabled(enabled !== 0);
});
EM_JS(void, PageSetTimer, (int milliseconds), {
  Module.page.setTimer(milliseconds);
});
EM_JS(void, PageStopTimer, (), {
  Module.page.stopTimer();
});
EM_JS(void, PageSetRunKeys, (int live, int pages), {
  Module.page.setRunKeys(live !== 0, pages !== 0);
});
// The box left..right-1, top..bottom-1 of the picture, already in the
// canvas's byte order, changed in pixels (the whole picture's buffer).
EM_JS(void, PageShowPicture, (const void* pixels, int width, int height, int left, int top,
                              int right, int bottom), {
  Module.page.showPicture(pixels, width, height, left, top, right - left, bottom - top);
});
// A run's message: the page shows it once the call has returned and calls
// Continue when it is closed.
EM_JS(void, PageMessage, (const char* caption, const char* text), {
  Module.page.message(UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(char*, PageStored, (const char* key, int* size), {
  const bytes = Module.page.stored(UTF8ToString(key));
  if (bytes === null) return 0;
  const copy = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, copy);
  HEAP32[size >> 2] = bytes.length;
  return copy;
});
EM_JS(int, PageStore, (const char* key, const char* bytes, int size), {
  return Module.page.store(UTF8ToString(key), HEAPU8.slice(bytes, bytes + size)) ? 1 : 0;
});
EM_JS(void, PageDownload, (const char* name, const char* bytes, int size), {
  Module.page.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
// The one call that waits: the modal box resolves when it is closed, and
// Asyncify keeps the C++ caller's stack until then, so that the questions of
// the editing code and the graph's storage stay plain synchronous calls. The
// run never comes here: its ticks are plain calls.
EM_ASYNC_JS(int, PageDialog, (int kind, const char* caption, const char* text), {
  return await Module.page.dialog(kind, UTF8ToString(caption), UTF8ToString(text));
});

namespace grafwalk {

namespace {

constexpr const char* kIniKey = "grafwalk/default.ini";
// Where a stored graph that could not be read is put aside, so that the
// graph that takes its place loses nothing.
constexpr const char* kUnreadableKey = "grafwalk/unreadable.ini";
constexpr const char* kPaceKey = "grafwalk/pace";
// The person's own choices of how the picture and the form are shown.
constexpr const char* kLengthsKey = "grafwalk/lengths";
constexpr const char* kZoomKey = "grafwalk/zoom";
// The graph's history of changes, kept beside it under the graph's own key.
constexpr const char* kHistoryKey = "grafwalk/history";
constexpr std::string_view kHistoryOwner = "grafwalk/default.ini";
constexpr const char* kDownloadName = "grafwalk.ini";
constexpr const char* kApplicationName = "grafwalk";
constexpr const char* kStoredUnreadable = "Unable to read the stored graph";
constexpr const char* kLinkQuestion = "Заменить текущий граф графом из ссылки?";
constexpr const char* kNotKept =
    "Unable to keep the graph in the browser; \"Сохранить…\" still downloads it";

// A caution is a question whose default is Нет.
enum class DialogKind { Message = 0, Question = 1, Error = 2, Caution = 3 };
enum class DialogAnswer { Ok = 0, Yes = 1, No = 2 };

// Takes over a text the page allocated.
std::optional<std::string> Adopt(char* text) {
  if (text == nullptr) {
    return std::nullopt;
  }
  std::string copy(text);
  std::free(text);
  return copy;
}

std::optional<std::string> AdoptBytes(char* bytes, int size) {
  if (bytes == nullptr || size < 0) {
    std::free(bytes);
    return std::nullopt;
  }
  std::string copy(bytes, static_cast<std::size_t>(size));
  std::free(bytes);
  return copy;
}

// A text for the page, malloc'ed for it to free.
char* ForPage(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) {
    std::memcpy(copy, text.c_str(), text.size() + 1);
  }
  return copy;
}

std::optional<std::string> Stored(const char* key) {
  int size = 0;
  char* bytes = PageStored(key, &size);
  return AdoptBytes(bytes, size);
}

bool Store(const char* key, std::string_view bytes) {
  return PageStore(key, bytes.data(), static_cast<int>(bytes.size())) != 0;
}

// A name from the form's table, which lives for the whole program.
std::string NameText(std::string_view name) { return std::string(name); }

int Flag(const std::optional<bool>& value) { return value ? (*value ? 1 : 0) : -1; }

std::optional<TMouseButton> MouseButton(int domButton) {
  switch (domButton) {
    case 0:
      return TMouseButton::mbLeft;
    case 1:
      return TMouseButton::mbMiddle;
    case 2:
      return TMouseButton::mbRight;
    default:
      return std::nullopt;
  }
}

PointerPlace PlaceOf(int overPicture) {
  return overPicture != 0 ? PointerPlace::OverPicture : PointerPlace::Outside;
}

class TWebForm final : private EditBoundary, private FormReader {
 public:
  TWebForm() : Rgba(static_cast<std::size_t>(kPictureWidth) * kPictureHeight) {
    for (const FormControl& control : FormControls()) {
      Captions.emplace(control.Name, control.Caption);
    }
    FormCreate();
  }

  // Every press and release the page saw, with whether it was over the
  // picture; the model decides which of them count.
  bool Image1MouseDown(int domButton, int x, int y, int overPicture) {
    const std::optional<TMouseButton> button = MouseButton(domButton);
    return button && Carry(Player.OnMouseDown(*button, x, y, PlaceOf(overPicture), *this));
  }

  bool Image1MouseUp(int domButton, int x, int y, int overPicture) {
    const std::optional<TMouseButton> button = MouseButton(domButton);
    if (!button) {
      return false;
    }
    const bool message = Carry(Player.OnMouseUp(*button, x, y, PlaceOf(overPicture), *this));
    KeepGraph(Keeping::AfterChange);
    return message;
  }

  // Ctrl+Z and its redo keys, and their items in the menu.
  bool UndoKeyPress() {
    const bool message = Carry(Player.OnUndo());
    KeepGraph(Keeping::AfterChange);
    return message;
  }

  bool RedoKeyPress() {
    const bool message = Carry(Player.OnRedo());
    KeepGraph(Keeping::AfterChange);
    return message;
  }

  // The page's menu as it opens now, in a browser window that leaves room
  // for the form.
  std::string Menu(ScreenRoom room) const {
    return MenuJson(Model, MenuPlace::Page, {Zoom, room});
  }

  // "Длины дуг": during a run too; the choice is kept for the next visit.
  void LengthsClick() {
    if (!MenuItemActs(MenuCommand::Lengths, Model)) {
      return;
    }
    Model.SetShowLengths(!Model.ShowLengths());
    Store(kLengthsKey, LengthsSetting(Model.ShowLengths()));
    GrafRefresh();
  }

  // The factor the page starts at, from the stored one and the room there is.
  int StartZoom(ScreenRoom room) {
    Zoom = StoredZoom(StoredNumber(Stored(kZoomKey)), room);
    return Zoom;
  }

  // A factor chosen in "Масштаб"; the one in use when the choice does not
  // act or the form would not fit.
  int ChooseZoom(int factor, ScreenRoom room) {
    if (!MenuItemActs(MenuCommand::Zoom, Model) || !IsZoomFactor(factor) ||
        !ZoomFits(factor, room)) {
      return Zoom;
    }
    Zoom = factor;
    Store(kZoomKey, IntToStr(factor));
    return Zoom;
  }

  int CurrentZoom() const { return Zoom; }

  // "Сохранить страницу повтора…": the page grafwalk-cli --html writes for a
  // file holding the graph as it is now, made again from the run's inputs.
  void SaveReplayClick() {
    const std::optional<RunInputs> inputs = Model.HistoryInputs();
    if (!MenuItemActs(MenuCommand::SaveReplay, Model) || !inputs) {
      return;
    }
    const cli::ReplayBytes replay =
        cli::ReplayPageBytes(TablesOf(Model.Graph()), *inputs, Model.ShowLengths());
    if (!replay.Made()) {
      ShowError(replay.Failure.value_or("Unable to make the replay page"));
      return;
    }
    // The page's graph lives in no file.
    const std::string name = cli::ReplayFileName(std::string(), ".html");
    PageDownload(name.c_str(), replay.Bytes.data(), static_cast<int>(replay.Bytes.size()));
  }

  // "Ссылка на граф": the fragment that holds the graph; nullopt when the
  // item does not act now.
  std::optional<std::string> LinkFragment() const {
    if (!MenuItemActs(MenuCommand::GraphLink, Model)) {
      return std::nullopt;
    }
    return GraphLinkFragment(TablesOf(Model.Graph()));
  }

  // A link's fragment (without the '#'): its graph takes the place of this
  // one, as a change to undo, once the person agrees to lose a graph that
  // holds anything. False during a run, when the link waits.
  bool OpenLink(const std::string& fragment) {
    if (Model.Running()) {
      return false;
    }
    const LinkedGraph linked = ReadGraphLink(fragment);
    if (linked.Problem != LinkProblem::None) {
      ShowError(std::string(LinkProblemText(linked.Problem)));
      return true;
    }
    if (!HoldsNothing(Model.Graph()) &&
        PageDialog(static_cast<int>(DialogKind::Caution), kApplicationName, kLinkQuestion) !=
            static_cast<int>(DialogAnswer::Yes)) {
      return true;
    }
    Carry(Player.OnTakeGraph(linked.Tables));
    KeepGraph(Keeping::AfterChange);
    return true;
  }

  // The work-kind buttons: the enabling rule.
  void SpeedButton1Click() { Apply(EnablingRule(*this)); }

  bool SpeedButton7Click() { return Carry(Player.OnStart(*this)); }

  bool SpeedButton8Click() {
    const bool message = Carry(Player.OnClear());
    KeepGraph(Keeping::AfterChange);
    return message;
  }

  bool SpeedButton9Click(bool down) { return Carry(Player.OnPause(down)); }

  bool SpeedButton10Click() { return Carry(Player.OnStep()); }

  bool SpeedButton11Click() { return Carry(Player.OnStepBack()); }

  bool Timer1Timer() { return Carry(Player.OnTimer()); }

  bool TrackBar1Change(int position) { return Carry(Player.OnPace(position)); }

  // The rest of a step whose message the page has just closed; true when it
  // shows another.
  bool Continue() { return Proceed(); }

  // "Открыть…" and a dropped file: the file's bytes (nullopt: the browser
  // could not read them) become the graph file, as if the program had started
  // on it, and take the place of the stored graph. A file the core cannot read
  // leaves the graph as it was.
  void OpenFile(const std::optional<std::string>& bytes, const std::string& name) {
    if (Model.Running()) {
      return;
    }
    GrafModel opened;
    if (bytes) {
      opened.LoadText(*bytes);
    }
    if (!bytes || opened.LastRead().Status != LoadStatus::Read) {
      ShowError("Unable to read " + name);
      return;
    }
    // Whether someone else changed the stored graph is this page's question,
    // asked against what it last found or put there.
    const std::optional<std::string> current = Stored(kIniKey);
    const bool changed = Model.ChangedElsewhere(current);
    Model = std::move(opened);
    if (!changed) {
      Model.Kept(current);
    }
    Carry(Player.OnLoad());
    KeepGraph(Keeping::Asked);
  }

  // "Сохранить…": the tables go into the text as a close writes them, and the
  // text is both offered as a file and kept.
  void SaveClick() {
    const std::string text = Model.SaveText();
    PageDownload(kDownloadName, text.data(), static_cast<int>(text.size()));
    KeepGraph(Keeping::Asked);
  }

  // The page being hidden or closed. Nothing can be shown then: a stored
  // graph someone else changed stays as it is, and a storage that refuses the
  // text is tried again at the next change.
  void FormCloseQuery() { KeepGraph(Keeping::Silent); }

  // What the start found to tell, once the page can show it.
  void FormShow() {
    if (StartedUnreadable) {
      StartedUnreadable = false;
      ShowError(kStoredUnreadable);
      if (PutAside) {
        ShowError(kNotKept);
      }
    }
  }

 private:
  // When the graph goes into the browser's storage: after a change (not
  // again after the person declined to overwrite another page's graph), at
  // the person's request (asking again), or as the page goes (asking nothing).
  enum class Keeping { AfterChange, Asked, Silent };

  void FormCreate() {
    Carry(Player.Begin(StoredNumber(Stored(kPaceKey))));
    Model.SetShowLengths(StoredLengths(Stored(kLengthsKey)));
    const std::optional<std::string> stored = Stored(kIniKey);
    Model.LoadText(stored.value_or(std::string()));
    Model.Kept(stored);
    if (stored && Model.LastRead().Status != LoadStatus::Read) {
      StartedUnreadable = true;
      PutAside = stored;
      PutStoredAside();
      StoreFailed = PutAside.has_value();
    }
    if (const std::optional<std::string> history = Stored(kHistoryKey)) {
      Model.AdoptGraphHistory(*history, kHistoryOwner);
    }
    KeptText = Model.SaveText();
    Apply(FormStart());
    GrafRefresh();
  }

  // Carries out a step of the player in order. A message ends the call: the
  // page shows it once the call has returned and then asks for the rest, so
  // that a tick is always a plain call, never one that waits.
  bool Carry(PlayerStep step) {
    for (HostAction& action : step.Actions) {
      Waiting.push_back(std::move(action));
    }
    return Proceed();
  }

  bool Proceed() {
    while (!Waiting.empty()) {
      const HostAction action = std::move(Waiting.front());
      Waiting.pop_front();
      if (const auto* arm = std::get_if<ArmTimer>(&action)) {
        PageSetTimer(arm->Milliseconds);
      } else if (std::holds_alternative<StopTimer>(action)) {
        PageStopTimer();
      } else if (const auto* form = std::get_if<SetFormEnabled>(&action)) {
        PageSetFormEnabled(form->Enabled ? 1 : 0);
      } else if (const auto* picture = std::get_if<ShowPicture>(&action)) {
        ShowBox(picture->Changed);
      } else if (const auto* message = std::get_if<ShowMessage>(&action)) {
        PageMessage(kApplicationName, message->Text.c_str());
        return true;
      } else if (const auto* change = std::get_if<ControlChange>(&action)) {
        Apply(*change);
      } else if (const auto* pace = std::get_if<KeepPace>(&action)) {
        Store(kPaceKey, IntToStr(pace->Milliseconds));
      } else if (const auto* keys = std::get_if<SetRunKeys>(&action)) {
        PageSetRunKeys(keys->Live ? 1 : 0, keys->Pages ? 1 : 0);
      }
    }
    return false;
  }

  // A caption the control already shows is not sent again: the run's lines
  // are given at every tick, and most ticks leave most of them as they were.
  void Apply(const ControlChange& change) {
    const char* caption = nullptr;
    if (change.Caption) {
      std::string& shown = Captions[std::string(change.Name)];
      if (shown != *change.Caption) {
        shown = *change.Caption;
        caption = shown.c_str();
      }
    }
    if (!change.Enabled && !change.Down && caption == nullptr && !change.Position) {
      return;
    }
    const std::string name = NameText(change.Name);
    PageChange(name.c_str(), Flag(change.Enabled), Flag(change.Down), caption,
               change.Position.value_or(-1));
  }

  void Apply(const std::vector<ControlChange>& changes) {
    for (const ControlChange& change : changes) {
      Apply(change);
    }
  }

  // Only the box that changed is converted and put on the canvas.
  void ShowBox(const PictureBox& box) {
    if (box.Empty()) {
      return;
    }
    const TBitmap& bitmap = Model.Picture();
    const int width = bitmap.Width();
    // The canvas takes the bytes R, G, B, A; the bitmap's words are 0xFFRRGGBB.
    const std::uint32_t* words = bitmap.Bits();
    for (int y = box.Top; y < box.Bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (int x = box.Left; x < box.Right; ++x) {
        const std::uint32_t word = words[row + static_cast<std::size_t>(x)];
        Rgba[row + static_cast<std::size_t>(x)] =
            (word & 0xFF00FF00) | ((word >> 16) & 0xFF) | ((word & 0xFF) << 16);
      }
    }
    PageShowPicture(Rgba.data(), width, bitmap.Height(), box.Left, box.Top, box.Right,
                    box.Bottom);
  }

  void ShowError(const std::string& text) {
    PageDialog(static_cast<int>(DialogKind::Error), kApplicationName, text.c_str());
  }

  // An unreadable stored graph goes under a key of its own before anything
  // takes its place.
  bool PutStoredAside() {
    if (PutAside && Store(kUnreadableKey, *PutAside)) {
      PutAside.reset();
    }
    return !PutAside;
  }

  // Puts the graph file into the browser's storage, so that a failure is told
  // while the person is there; the graph stays in the page either way. The
  // stored graph is another page's, changed since this one last found or put
  // it there, only when the person says so.
  void KeepGraph(Keeping keeping) {
    if (keeping != Keeping::Asked && !Storing) {
      return;
    }
    const std::string text = Model.SaveText();
    if (keeping != Keeping::Asked && text == KeptText) {
      return;
    }
    const std::optional<std::string> current = Stored(kIniKey);
    if (current == text) {
      Model.Kept(text);
      KeptText = text;
      StoreFailed = false;
      KeepHistory();
      return;
    }
    if (Model.ChangedElsewhere(current)) {
      if (keeping == Keeping::Silent) {
        return;
      }
      const std::string question(kOverwriteQuestion);
      Storing = PageDialog(static_cast<int>(DialogKind::Caution), kApplicationName,
                           question.c_str()) == static_cast<int>(DialogAnswer::Yes);
      if (!Storing) {
        return;
      }
    }
    Storing = true;
    if (PutStoredAside() && Store(kIniKey, text)) {
      Model.Kept(text);
      KeptText = text;
      StoreFailed = false;
      KeepHistory();
      return;
    }
    // Told once until a store succeeds again, unless the person asked.
    if (keeping == Keeping::Asked || (keeping == Keeping::AfterChange && !StoreFailed)) {
      ShowError(kNotKept);
    }
    StoreFailed = true;
  }

  // The history goes where the graph went; one the storage refuses is lost
  // with no harm to the graph.
  void KeepHistory() { Store(kHistoryKey, Model.GraphHistoryText(kHistoryOwner)); }

  // EditBoundary
  void GrafRefresh() override {
    Model.Redraw();
    ShowBox(Model.LastChange());
  }

  bool AskYesNo(const std::string& text, const std::string& caption) override {
    return PageDialog(static_cast<int>(DialogKind::Question), caption.c_str(), text.c_str()) ==
           static_cast<int>(DialogAnswer::Yes);
  }

  // FormReader
  bool IsDown(std::string_view name) const override {
    return PageIsDown(NameText(name).c_str()) != 0;
  }

  std::string Text(std::string_view name) const override {
    return Adopt(PageText(NameText(name).c_str())).value_or(std::string());
  }

  GrafModel Model;
  RunPlayer Player{Model};
  // The captions this host has put on the page, by control.
  std::map<std::string, std::string, std::less<>> Captions;
  // What is left of the player's steps after a message the page shows.
  std::deque<HostAction> Waiting;
  // The picture in the canvas's byte order; only changed boxes are kept up
  // to date, and only those are put on the canvas.
  std::vector<std::uint32_t> Rgba;
  // Whether changes go into the browser's storage; off after the person
  // declined to overwrite another page's graph.
  bool Storing = true;
  bool StoreFailed = false;
  int Zoom = kDefaultZoom;
  bool StartedUnreadable = false;
  // The graph file as this page last found it in the storage or put it there,
  // so that only a change is stored.
  std::string KeptText;
  // The unreadable stored graph while it waits to be put aside.
  std::optional<std::string> PutAside;
};

}  // namespace

}  // namespace grafwalk

using grafwalk::TWebForm;

// The page's entry points. FormCreate makes the one form, which the page keeps
// for as long as it is open and hands back to every other call. The calls
// that may ask a question (the mouse, "Очистить", undo and redo, a link, the
// graph file's opening and saving, FormShow) are made through Asyncify; every
// other one is a plain call, and one that returns 1 has left a message for
// the page to show before it calls Continue.
extern "C" {

EMSCRIPTEN_KEEPALIVE TWebForm* FormCreate() { return std::make_unique<TWebForm>().release(); }

// The form's table, for the page to build its controls from; the text lives
// as long as the page.
EMSCRIPTEN_KEEPALIVE const char* FormTable() {
  static const std::string table = grafwalk::FormTableJson();
  return table.c_str();
}

// The track bar's last position.
EMSCRIPTEN_KEEPALIVE int TrackBarMax() { return static_cast<int>(grafwalk::kPaceSteps.size()) - 1; }

EMSCRIPTEN_KEEPALIVE int Image1MouseDown(TWebForm* form, int button, int x, int y, int over) {
  return form->Image1MouseDown(button, x, y, over);
}

EMSCRIPTEN_KEEPALIVE int Image1MouseUp(TWebForm* form, int button, int x, int y, int over) {
  return form->Image1MouseUp(button, x, y, over);
}

EMSCRIPTEN_KEEPALIVE int UndoKeyPress(TWebForm* form) { return form->UndoKeyPress(); }

EMSCRIPTEN_KEEPALIVE int RedoKeyPress(TWebForm* form) { return form->RedoKeyPress(); }

// The menu's items as they are now, as JSON, malloc'ed for the page to free;
// the room is what the browser's window leaves for the form.
EMSCRIPTEN_KEEPALIVE char* MenuJson(TWebForm* form, int roomWidth, int roomHeight) {
  return grafwalk::ForPage(form->Menu({roomWidth, roomHeight}));
}

EMSCRIPTEN_KEEPALIVE void LengthsClick(TWebForm* form) { form->LengthsClick(); }

EMSCRIPTEN_KEEPALIVE void SaveReplayClick(TWebForm* form) { form->SaveReplayClick(); }

// The zoom's factor at the start and after a choice; the page lays the form
// out at whatever factor these give.
EMSCRIPTEN_KEEPALIVE int StartZoom(TWebForm* form, int roomWidth, int roomHeight) {
  return form->StartZoom({roomWidth, roomHeight});
}

EMSCRIPTEN_KEEPALIVE int ChooseZoom(TWebForm* form, int factor, int roomWidth, int roomHeight) {
  return form->ChooseZoom(factor, {roomWidth, roomHeight});
}

// The form at a factor, for the page to lay out; the text lives as long as
// the page.
EMSCRIPTEN_KEEPALIVE const char* ZoomedForm(int factor) {
  static const std::vector<std::string> forms = [] {
    std::vector<std::string> all;
    for (const int zoom : grafwalk::kZoomFactors) {
      all.push_back(grafwalk::ZoomedFormJson(zoom));
    }
    return all;
  }();
  for (std::size_t i = 0; i < grafwalk::kZoomFactors.size(); ++i) {
    if (grafwalk::kZoomFactors[i] == factor) {
      return forms[i].c_str();
    }
  }
  return forms.front().c_str();
}

// The picture's own pixel under a point of the picture shown at a factor.
EMSCRIPTEN_KEEPALIVE int PicturePointX(int x, int y, int factor) {
  return grafwalk::IsZoomFactor(factor) ? grafwalk::PicturePointAt(x, y, factor).X : x;
}

EMSCRIPTEN_KEEPALIVE int PicturePointY(int x, int y, int factor) {
  return grafwalk::IsZoomFactor(factor) ? grafwalk::PicturePointAt(x, y, factor).Y : y;
}

// The graph link's fragment, malloc'ed for the page to free; null when the
// item does not act now.
EMSCRIPTEN_KEEPALIVE char* GraphLinkFragment(TWebForm* form) {
  const std::optional<std::string> fragment = form->LinkFragment();
  return fragment ? grafwalk::ForPage(*fragment) : nullptr;
}

// The fragment was malloc'ed by the page; it is freed here. 1 once the link
// is dealt with, so that the page takes it off the address.
EMSCRIPTEN_KEEPALIVE int OpenLink(TWebForm* form, char* fragment) {
  return form->OpenLink(grafwalk::Adopt(fragment).value_or(std::string())) ? 1 : 0;
}

// A touch so far (how long it has been held, how far from where it came
// down, whether it has been lifted): the mouse button it stands for (0 left,
// 2 right), or -1 while that is not known yet.
EMSCRIPTEN_KEEPALIVE int TouchButtonFor(double heldMilliseconds, int offsetX, int offsetY,
                                        int lifted) {
  const grafwalk::TouchSoFar touch{static_cast<std::int64_t>(heldMilliseconds), offsetX, offsetY,
                                   lifted != 0};
  switch (grafwalk::TouchPressButton(touch)) {
    case grafwalk::TouchButton::Left:
      return 0;
    case grafwalk::TouchButton::Right:
      return 2;
    case grafwalk::TouchButton::Undecided:
      break;
  }
  return -1;
}

// When the page should ask again about a finger held still.
EMSCRIPTEN_KEEPALIVE int LongPressMilliseconds() { return grafwalk::kLongPressMilliseconds; }

EMSCRIPTEN_KEEPALIVE void SpeedButton1Click(TWebForm* form) { form->SpeedButton1Click(); }

EMSCRIPTEN_KEEPALIVE int SpeedButton7Click(TWebForm* form) { return form->SpeedButton7Click(); }

EMSCRIPTEN_KEEPALIVE int SpeedButton8Click(TWebForm* form) { return form->SpeedButton8Click(); }

EMSCRIPTEN_KEEPALIVE int SpeedButton9Click(TWebForm* form, int down) {
  return form->SpeedButton9Click(down != 0);
}

EMSCRIPTEN_KEEPALIVE int SpeedButton10Click(TWebForm* form) { return form->SpeedButton10Click(); }

EMSCRIPTEN_KEEPALIVE int SpeedButton11Click(TWebForm* form) { return form->SpeedButton11Click(); }

EMSCRIPTEN_KEEPALIVE int Timer1Timer(TWebForm* form) { return form->Timer1Timer(); }

EMSCRIPTEN_KEEPALIVE int TrackBar1Change(TWebForm* form, int position) {
  return form->TrackBar1Change(position);
}

EMSCRIPTEN_KEEPALIVE int Continue(TWebForm* form) { return form->Continue(); }

// The most of a file the page hands over: one byte beyond what the core
// reads, so that a larger file is known as such without being read whole.
EMSCRIPTEN_KEEPALIVE int OpenLimit() {
  return static_cast<int>(grafwalk::TIniFile::MaxFileSize + 1);
}

// The bytes (null when the browser could not read the file) and the name
// were malloc'ed by the page; they are freed here.
EMSCRIPTEN_KEEPALIVE void OpenFile(TWebForm* form, char* bytes, int size, char* name) {
  form->OpenFile(grafwalk::AdoptBytes(bytes, size), grafwalk::Adopt(name).value_or(std::string()));
}

EMSCRIPTEN_KEEPALIVE void FormShow(TWebForm* form) { form->FormShow(); }

EMSCRIPTEN_KEEPALIVE void SaveClick(TWebForm* form) { form->SaveClick(); }

EMSCRIPTEN_KEEPALIVE void FormCloseQuery(TWebForm* form) { form->FormCloseQuery(); }

}  // extern "C"
