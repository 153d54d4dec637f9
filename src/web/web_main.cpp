// The page's host over the model, as the window is the desktop's: it owns the
// run's timer, the form's enabled state, the pace, the messages and the graph
// file kept in the browser. The page's script (main.js) hands it the person's
// actions and shows what it asks for.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/graf_model.h"
#include "picture/graf_refresh.h"
#include "platform/ini_file.h"
#include "platform/int_conv.h"
#include "model/run_pace.h"
#include "model/run_player.h"

// What the page offers, through the object main.js passes in as Module.page.
// Texts cross as UTF-8; a text coming back from the page is malloc'ed for the
// caller to free. The graph file crosses as bytes, a pointer and a length, so
// that no byte of it is ever decoded.
EM_JS(int, PageIsDown, (const char* id), {
  return Module.page.isDown(UTF8ToString(id)) ? 1 : 0;
});
EM_JS(void, PageSetDown, (const char* id, int down), {
  Module.page.setDown(UTF8ToString(id), down !== 0);
});
EM_JS(void, PageSetEnabled, (const char* id, int enabled), {
  Module.page.setEnabled(UTF8ToString(id), enabled !== 0);
});
EM_JS(char*, PageText, (const char* id), {
  return allocateUTF8(Module.page.text(UTF8ToString(id)));
});
EM_JS(void, PageSetText, (const char* id, const char* text), {
  Module.page.setText(UTF8ToString(id), UTF8ToString(text));
});
EM_JS(void, PageSetTrackPosition, (int position), {
  Module.page.setTrackPosition(position);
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
EM_JS(void, PageShowPicture, (const void* pixels, int width, int height), {
  Module.page.showPicture(pixels, width, height);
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
// Asyncify keeps the C++ caller's stack until then, so the questions of the
// editing code and the message of the run stay plain synchronous calls.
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
constexpr const char* kDownloadName = "grafwalk.ini";
constexpr const char* kApplicationName = "grafwalk";
constexpr const char* kStoredUnreadable = "Unable to read the stored graph";
constexpr const char* kNotKept =
    "Unable to keep the graph in the browser; \"Сохранить…\" still downloads it";
constexpr const char* kChangedElsewhere = "Файл изменён другой программой. Перезаписать?";

// A caution is a question whose default is Нет.
enum class DialogKind { Message = 0, Question = 1, Error = 2, Caution = 3 };
enum class DialogAnswer { Ok = 0, Yes = 1, No = 2 };
enum class PageKey { Space = 1, ArrowRight = 2 };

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

std::string EditText(const char* id) { return Adopt(PageText(id)).value_or(std::string()); }

std::optional<std::string> Stored(const char* key) {
  int size = 0;
  char* bytes = PageStored(key, &size);
  return AdoptBytes(bytes, size);
}

bool Store(const char* key, const std::string& bytes) {
  return PageStore(key, bytes.data(), static_cast<int>(bytes.size())) != 0;
}

bool IsDown(const char* id) { return PageIsDown(id) != 0; }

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

class TWebForm final : private EditBoundary {
 public:
  TWebForm() : Rgba(static_cast<std::size_t>(kPictureWidth) * kPictureHeight) { FormCreate(); }

  void Image1MouseDown(int domButton, int x, int y) {
    if (const std::optional<TMouseButton> button = MouseButton(domButton)) {
      Model.MouseDown(*button, x, y, PointerPlace::OverPicture, *this);
    }
  }

  void Image1MouseUp(int domButton, int x, int y) {
    if (const std::optional<TMouseButton> button = MouseButton(domButton)) {
      Model.MouseUp(*button, x, y, PointerPlace::OverPicture, *this);
      KeepGraph(Keeping::AfterChange);
    }
  }

  void SpeedButtonClick(int number) {
    switch (number) {
      case 1:
      case 2:
        SpeedButton1Click();
        break;
      case 7:
        SpeedButton7Click();
        break;
      case 8:
        SpeedButton8Click();
        break;
      case 9:
        SpeedButton9Click();
        break;
      case 10:
        SpeedButton10Click();
        break;
      default:
        break;
    }
  }

  void Timer1Timer() {
    if (!Model.Running()) {
      StopTimer();
      return;
    }
    Tick();
  }

  void TrackBar1Change(int position) {
    PacePosition = std::clamp(position, 0, static_cast<int>(kPaceSteps.size()) - 1);
    PageSetText("Label7", PaceLabel(PacePosition).c_str());
    Store(kPaceKey, IntToStr(Pace()));
    SyncTimer();
  }

  bool WantsKey(PageKey key) const {
    if (!Model.Running()) {
      return false;
    }
    return key == PageKey::Space || Paused();
  }

  void KeyDown(PageKey key) {
    if (!WantsKey(key)) {
      return;
    }
    if (key == PageKey::Space) {
      PageSetDown("SpeedButton9", Paused() ? 0 : 1);
      SpeedButton9Click();
    } else {
      SpeedButton10Click();
    }
  }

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
    GrafRefresh();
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
    const std::optional<std::string> stored = Stored(kIniKey);
    Model.LoadText(stored.value_or(std::string()));
    Model.Kept(stored);
    if (stored && Model.LastRead().Status != LoadStatus::Read) {
      StartedUnreadable = true;
      PutAside = stored;
      PutStoredAside();
      StoreFailed = PutAside.has_value();
    }
    KeptText = Model.SaveText();
    PageSetDown("SpeedButton2", 1);
    PageSetDown("SpeedButton1", 0);
    SpeedButton1Click();
    PacePosition = StoredPacePosition();
    PageSetTrackPosition(PacePosition);
    PageSetText("Label7", PaceLabel(PacePosition).c_str());
    SetPanel6Running(false);
    GrafRefresh();
  }

  static int StoredPacePosition() {
    const std::optional<std::string> text = Stored(kPaceKey);
    if (!text) {
      return kDefaultPacePosition;
    }
    const std::optional<std::int32_t> milliseconds = TryStrToInt(*text);
    return milliseconds ? NearestPacePosition(*milliseconds) : kDefaultPacePosition;
  }

  void SpeedButton1Click() {
    const int pathSearch = IsDown("SpeedButton2") ? 1 : 0;
    PageSetEnabled("SpeedButton5", pathSearch);
    PageSetEnabled("SpeedButton6", pathSearch);
    PageSetEnabled("Label2", pathSearch);
    PageSetEnabled("Label5", pathSearch);
    PageSetEnabled("Edit2", pathSearch);
  }

  void SpeedButton7Click() {
    RunInputs inputs;
    inputs.Task = IsDown("SpeedButton1") ? RunTask::Traversal : RunTask::PathSearch;
    inputs.Order = IsDown("SpeedButton3") ? RunOrder::DepthFirst : RunOrder::BreadthFirst;
    inputs.Criterion =
        IsDown("SpeedButton5") ? PathCriterion::ByArcLength : PathCriterion::ByVertexCount;
    inputs.StartText = EditText("Edit1");
    inputs.EndText = EditText("Edit2");
    const SetupResult result = Model.Start(inputs);
    if (result != SetupResult::Started) {
      ShowMessage(SetupMessage(result));
      return;
    }
    FirstTickDue = true;
    TimerInterval = kFirstTickInterval;
    TimerEnabled = true;
    SetPanel6Running(true);
    SyncTimer();
  }

  void SpeedButton8Click() {
    Model.Clear();
    GrafRefresh();
    KeepGraph(Keeping::AfterChange);
  }

  // The pause: its down state is the button's own, set by the page's click or
  // by Space.
  void SpeedButton9Click() { SyncTimer(); }

  void SpeedButton10Click() {
    if (Model.Running() && Paused()) {
      Tick();
    }
  }

  // One tick of the run, from the timer or from a step, in the order the
  // driver's host keeps.
  void Tick() {
    const TickRecord tick = Model.Tick();
    FirstTickDue = false;
    TimerInterval = kTickInterval;
    if (tick.Number == 1) {
      SetFormEnabled(false);
    }
    if (!tick.Finished) {
      SyncTimer();
      GrafRefresh();
      return;
    }
    SetFormEnabled(true);
    StopTimer();
    SetPanel6Running(false);
    GrafRefresh();
    ShowMessage(kDoneMessage);
    GrafRefresh();
  }

  int Pace() const { return kPaceSteps[static_cast<std::size_t>(PacePosition)]; }

  bool Paused() const { return IsDown("SpeedButton9"); }

  // The pace spaces a run's ticks after the first; the first comes when the
  // set-up asked for it.
  int TimerWait() const { return FirstTickDue ? TimerInterval : std::max(TimerInterval, Pace()); }

  void SyncTimer() {
    if (TimerEnabled && !Paused()) {
      PageSetTimer(TimerWait());
    } else {
      PageStopTimer();
    }
  }

  void StopTimer() {
    TimerEnabled = false;
    PageStopTimer();
  }

  void SetFormEnabled(bool enabled) { PageSetFormEnabled(enabled ? 1 : 0); }

  // Outside a run the pause is up and neither button takes a click.
  void SetPanel6Running(bool running) {
    if (!running) {
      PageSetDown("SpeedButton9", 0);
    }
    PageSetEnabled("SpeedButton9", running ? 1 : 0);
    PageSetEnabled("SpeedButton10", running ? 1 : 0);
  }

  void ShowMessage(const char* text) {
    PageDialog(static_cast<int>(DialogKind::Message), kApplicationName, text);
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
      return;
    }
    if (Model.ChangedElsewhere(current)) {
      if (keeping == Keeping::Silent) {
        return;
      }
      Storing = PageDialog(static_cast<int>(DialogKind::Caution), kApplicationName,
                           kChangedElsewhere) == static_cast<int>(DialogAnswer::Yes);
      if (!Storing) {
        return;
      }
    }
    Storing = true;
    if (PutStoredAside() && Store(kIniKey, text)) {
      Model.Kept(text);
      KeptText = text;
      StoreFailed = false;
      return;
    }
    // Told once until a store succeeds again, unless the person asked.
    if (keeping == Keeping::Asked || (keeping == Keeping::AfterChange && !StoreFailed)) {
      ShowError(kNotKept);
    }
    StoreFailed = true;
  }

  // EditBoundary
  void GrafRefresh() override {
    const TBitmap& bitmap = Model.Redraw();
    // The canvas takes the bytes R, G, B, A; the bitmap's words are 0xFFRRGGBB.
    const std::uint32_t* words = bitmap.Bits();
    const std::size_t count = static_cast<std::size_t>(bitmap.Width()) * bitmap.Height();
    std::transform(words, words + count, Rgba.begin(), [](std::uint32_t word) {
      return (word & 0xFF00FF00) | ((word >> 16) & 0xFF) | ((word & 0xFF) << 16);
    });
    PageShowPicture(Rgba.data(), bitmap.Width(), bitmap.Height());
  }

  bool AskYesNo(const std::string& text, const std::string& caption) override {
    return PageDialog(static_cast<int>(DialogKind::Question), caption.c_str(), text.c_str()) ==
           static_cast<int>(DialogAnswer::Yes);
  }

  GrafModel Model;
  std::vector<std::uint32_t> Rgba;
  int PacePosition = kDefaultPacePosition;
  int TimerInterval = kFirstTickInterval;
  bool TimerEnabled = false;
  bool FirstTickDue = false;
  // Whether changes go into the browser's storage; off after the person
  // declined to overwrite another page's graph.
  bool Storing = true;
  bool StoreFailed = false;
  bool StartedUnreadable = false;
  // The graph file as this page last found it in the storage or put it there,
  // so that only a change is stored.
  std::string KeptText;
  // The unreadable stored graph while it waits to be put aside.
  std::optional<std::string> PutAside;
};

}  // namespace

}  // namespace grafwalk

using grafwalk::PageKey;
using grafwalk::TWebForm;

// The page's entry points. FormCreate makes the one form, which the page keeps
// for as long as it is open and hands back to every other call.
extern "C" {

EMSCRIPTEN_KEEPALIVE TWebForm* FormCreate() { return std::make_unique<TWebForm>().release(); }

EMSCRIPTEN_KEEPALIVE void Image1MouseDown(TWebForm* form, int button, int x, int y) {
  form->Image1MouseDown(button, x, y);
}

EMSCRIPTEN_KEEPALIVE void Image1MouseUp(TWebForm* form, int button, int x, int y) {
  form->Image1MouseUp(button, x, y);
}

EMSCRIPTEN_KEEPALIVE void SpeedButtonClick(TWebForm* form, int number) {
  form->SpeedButtonClick(number);
}

EMSCRIPTEN_KEEPALIVE void Timer1Timer(TWebForm* form) { form->Timer1Timer(); }

EMSCRIPTEN_KEEPALIVE void TrackBar1Change(TWebForm* form, int position) {
  form->TrackBar1Change(position);
}

EMSCRIPTEN_KEEPALIVE int WantsKey(TWebForm* form, int key) {
  return form->WantsKey(static_cast<PageKey>(key)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void KeyDown(TWebForm* form, int key) {
  form->KeyDown(static_cast<PageKey>(key));
}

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
