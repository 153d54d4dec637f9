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
#include "platform/int_conv.h"
#include "model/run_pace.h"
#include "model/run_player.h"

// What the page offers, through the object main.js passes in as Module.page.
// Texts cross as UTF-8; a text coming back from the page is malloc'ed for the
// caller to free.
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
EM_JS(char*, PageStored, (const char* key), {
  const text = Module.page.stored(UTF8ToString(key));
  return text === null ? 0 : allocateUTF8(text);
});
EM_JS(int, PageStore, (const char* key, const char* text), {
  return Module.page.store(UTF8ToString(key), UTF8ToString(text)) ? 1 : 0;
});
EM_JS(void, PageDownload, (const char* name, const char* text), {
  Module.page.download(UTF8ToString(name), UTF8ToString(text));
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
constexpr const char* kPaceKey = "grafwalk/pace";
constexpr const char* kDownloadName = "grafwalk.ini";
constexpr const char* kApplicationName = "grafwalk";

enum class DialogKind { Message = 0, Question = 1, Error = 2 };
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

std::string EditText(const char* id) { return Adopt(PageText(id)).value_or(std::string()); }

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
    PageStore(kPaceKey, IntToStr(Pace()).c_str());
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

  // "Открыть…" and a dropped file: the text becomes the graph file, as if the
  // program had started on it.
  void OpenText(const std::string& text) {
    if (Model.Running()) {
      return;
    }
    Model = GrafModel();
    Model.LoadText(text);
    GrafRefresh();
  }

  // "Сохранить…": the tables go into the text as a close writes them, and the
  // text is both kept and offered as a file.
  void SaveClick() {
    const std::string text = Model.SaveText();
    PageStore(kIniKey, text.c_str());
    PageDownload(kDownloadName, text.c_str());
  }

  // The page being hidden or closed. Nothing can be shown then, so a storage
  // that refuses the text is tried again at the next chance.
  void FormCloseQuery() { PageStore(kIniKey, Model.SaveText().c_str()); }

 private:
  void FormCreate() {
    Model.LoadText(Adopt(PageStored(kIniKey)).value_or(std::string()));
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
    const std::optional<std::string> text = Adopt(PageStored(kPaceKey));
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

// The text was malloc'ed by the page; it is freed here.
EMSCRIPTEN_KEEPALIVE void OpenText(TWebForm* form, char* text) {
  form->OpenText(grafwalk::Adopt(text).value_or(std::string()));
}

EMSCRIPTEN_KEEPALIVE void SaveClick(TWebForm* form) { form->SaveClick(); }

EMSCRIPTEN_KEEPALIVE void FormCloseQuery(TWebForm* form) { form->FormCloseQuery(); }

}  // extern "C"
