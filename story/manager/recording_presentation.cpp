/*
 * Stands in for the story's visuals by writing each request down as text instead of drawing it.
 * The controllers handed out by Bundle keep almost no state of their own: they update fields of
 * the owning RecordingPresentation and pass a call text, with any completion callback, to Record.
 * Record then either runs the callback on the spot or queues it, and FireNext and FireAll release
 * queued ones in order. The query methods search the log by prefix or by exact text.
 */
#include "story/manager/recording_presentation.h"

#include "base/format.h"

namespace adv::manager {
namespace {

// Text must arrive as std::string. A bare string literal would pick the bool overload, because
// pointer to bool is a built-in conversion and beats the one to std::string, and would be logged
// as "true".
std::string Arg(const std::string& s) { return s; }
std::string Arg(bool b) { return b ? "true" : "false"; }
std::string Arg(int v) { return std::to_string(v); }
std::string Arg(float v) { return base::ToString(v); }

// Produces the text that log searches compare against: CallText("choices.AddChoice", 2,
// std::string("Go")) gives "choices.AddChoice(2, Go)". Strings are not quoted, so a comma inside
// one looks like a separator.
template <class... Args>
std::string CallText(const char* name, const Args&... args) {
  std::string text = name;
  text += "(";
  // The fold runs left to right, and the flag drops the separator before the first argument only.
  bool first = true;
  ((text += (first ? "" : ", ") + Arg(args), first = false), ...);
  text += ")";
  return text;
}

}  // namespace

// Holds the controllers as plain members, so they share one lifetime and their addresses stay
// fixed while the presentation exists. Window also refers to its siblings message and name.
struct RecordingPresentation::Controllers {
  explicit Controllers(RecordingPresentation& r)
      : background(r), message(r), name(r), window(r, message, name), bustshots(r), choices(r), overlay(r),
        film(r), backlog(r), mask(r), scene(r) {}

  struct Background : IBackgroundController {
    explicit Background(RecordingPresentation& r) : r(r) {}
    engine::Task<void> Init() override {
      r.Record("background.Init()");
      r.backgroundImage.clear();
      return engine::CompletedTask();
    }
    // The image name is stored before recording, so a callback that runs at once already reads the
    // new one from CurrentImageName. The callback may have finished before the task is returned.
    engine::Task<void> Show(std::string filename, std::string mask, float duration, Callback onNext, bool changeScene,
                            int fade, int width, int rotate, EaseFunction ease) override {
      r.backgroundImage = filename;
      // A function cannot be printed, so the easing curve is logged by its value at the midpoint
      // 0.5, or as "none" when it is empty. Two curves that agree at 0.5 give the same text.
      r.Record(CallText("background.Show", filename, mask, duration, changeScene, fade, width, rotate,
                        ease ? base::ToString(ease(0.5f)) : std::string("none")),
               std::move(onNext));
      return engine::CompletedTask();
    }
    void Erase(std::string mask, float duration, Callback onNext, bool changeScene, int fade, int width, int rotate,
               EaseFunction ease) override {
      r.backgroundImage.clear();
      r.Record(CallText("background.Erase", mask, duration, changeScene, fade, width, rotate,
                        ease ? base::ToString(ease(0.5f)) : std::string("none")),
               std::move(onNext));
    }
    std::string CurrentImageName() const override { return r.backgroundImage; }
    RecordingPresentation& r;
  } background;

  struct Message : IMessageController {
    explicit Message(RecordingPresentation& r) : r(r) {}
    bool IsActive() const override { return r.messageActive; }
    // No text is revealed gradually here, so the message counts as finished straight away.
    void ResetText() override {
      r.Record("message.ResetText()");
      r.messageFinished = true;
    }
    void Show(Callback onNext) override {
      r.messageActive = true;
      r.Record("message.Show()", std::move(onNext));
    }
    void Hide(Callback onNext, bool force) override { r.Record(CallText("message.Hide", force), std::move(onNext)); }
    // Returns the state from before the call: with unfinished text the first Skip gives false and
    // marks it finished, and a second gives true.
    bool Skip() override {
      bool finished = r.messageFinished;
      r.messageFinished = true;
      r.Record("message.Skip()");
      return finished;
    }
    bool IsFinish() const override { return r.messageFinished; }
    void SetFinish() override {
      r.messageFinished = true;
      r.Record("message.SetFinish()");
    }
    bool AfterContinueText() const override { return r.afterContinueText; }
    void SetAfterContinueText(bool value) override {
      r.afterContinueText = value;
      r.Record(CallText("message.AfterContinueText", value));
    }
    void SetAlpha(float alpha) override { r.Record(CallText("message.Alpha", alpha)); }
    void RegisterRubyPair(std::string word, std::string kana, int index) override {
      r.Record(CallText("message.RegisterRubyPair", word, kana, index));
    }
    RecordingPresentation& r;
  } message;

  struct Name : INameController {
    explicit Name(RecordingPresentation& r) : r(r) {}
    void Show() override { r.Record("name.Show()"); }
    void Hide(bool force) override { r.Record(CallText("name.Hide", force)); }
    void SetAlpha(float alpha) override { r.Record(CallText("name.Alpha", alpha)); }
    RecordingPresentation& r;
  } name;

  struct Window : IWindowManager {
    Window(RecordingPresentation& r, Message& m, Name& n) : r(r), m(m), n(n) {}
    // The index is ignored, so every index leads to the same message controller, and likewise for
    // names below.
    IMessageController* messageController(int) override { return &m; }
    INameController* nameController(int) override { return &n; }
    float CanvasAlpha() const override { return r.windowAlpha; }
    bool isActive() const override { return r.windowActive; }
    // The flag changes before the call is recorded, so a callback run at once sees the window as
    // inactive.
    void Hide(Callback onNext, bool isTemporary, float fadeOutSpeed) override {
      r.windowActive = false;
      r.Record(CallText("window.Hide", isTemporary, fadeOutSpeed), std::move(onNext));
    }
    void HideTexts(Callback onNext) override { r.Record("window.HideTexts()", std::move(onNext)); }
    void Show(Callback next, float time, bool messageShow, bool resetText) override {
      r.windowActive = true;
      r.Record(CallText("window.Show", time, messageShow, resetText), std::move(next));
    }
    void ShowTexts() override { r.Record("window.ShowTexts()"); }
    bool IsSaveInstantSaveData() const override { return r.saveInstantSaveData; }
    void SetSaveInstantSaveData(bool value) override {
      r.saveInstantSaveData = value;
      r.Record(CallText("window.IsSaveInstantSaveData", value));
    }
    RecordingPresentation& r;
    Message& m;
    Name& n;
  } window;

  struct Bustshots : IBustshotManager {
    explicit Bustshots(RecordingPresentation& r) : r(r) {}
    engine::Task<void> Execute(Callback next) override {
      r.Record("bustshots.Execute()", std::move(next));
      return engine::CompletedTask();
    }
    bool MovingByLastEvent() const override { return r.movingByLastEvent; }
    void LastEventSkip() override {
      r.movingByLastEvent = false;
      r.Record("bustshots.LastEventSkip()");
    }
    RecordingPresentation& r;
  } bustshots;

  struct Choices : IChooseManager {
    explicit Choices(RecordingPresentation& r) : r(r) {}
    int maxChooseCount() const override { return r.maxChooseCount; }
    void SetActive(bool active) override { r.Record(CallText("choices.SetActive", active)); }
    // Keeps number and text in order of arrival, without checking for duplicates or against
    // maxChooseCount, until DestroyChildren empties the list.
    void AddChoice(int chooseNum, std::string text) override {
      r.choices.emplace_back(chooseNum, text);
      r.Record(CallText("choices.AddChoice", chooseNum, text));
    }
    void DestroyChildren() override {
      r.choices.clear();
      r.Record("choices.DestroyChildren()");
    }
    RecordingPresentation& r;
  } choices;

  struct Overlay : ISystemOverlay {
    explicit Overlay(RecordingPresentation& r) : r(r) {}
    void SetColor(engine::Color c) override {
      r.Record(CallText("overlay.SetColor", c.r, c.g, c.b, c.a));
    }
    void ShowOpaque() override { r.Record("overlay.ShowOpaque()"); }
    void FadeIn(Callback next) override { r.Record("overlay.FadeIn()", std::move(next)); }
    RecordingPresentation& r;
  } overlay;

  struct Film : IFilmController {
    explicit Film(RecordingPresentation& r) : r(r) {}
    void SetTime(float strength) override { r.Record(CallText("film.Time", strength)); }
    RecordingPresentation& r;
  } film;

  struct Backlog : IBacklogController {
    explicit Backlog(RecordingPresentation& r) : r(r) {}
    bool IsShown() const override { return r.backlogShown; }
    void SetActive(bool active) override {
      r.backlogShown = active;
      r.Record(CallText("backlog.SetActive", active));
    }
    // Only logged: IsShown follows SetActive, not this value.
    void SetIsShowing(bool showing) override { r.Record(CallText("backlog.IsShowing", showing)); }
    void InitItemList() override { r.Record("backlog.InitItemList()"); }
    void SetItemHeight(int itemNum) override { r.Record(CallText("backlog.SetItemHeight", itemNum)); }
    RecordingPresentation& r;
  } backlog;

  struct Mask : ITutorialMask {
    explicit Mask(RecordingPresentation& r) : r(r) {}
    // Both overloads log as "mask.Show", so a search for that prefix finds either; this one has
    // two arguments in its text, the rectangle form five.
    engine::Task<void> Show(std::string image, bool hide, Callback next) override {
      r.Record(CallText("mask.Show", image, hide), std::move(next));
      return engine::CompletedTask();
    }
    engine::Task<void> Show(int x, int y, int width, int height, bool hide, Callback next) override {
      r.Record(CallText("mask.Show", x, y, width, height, hide), std::move(next));
      return engine::CompletedTask();
    }
    void Hide() override { r.Record("mask.Hide()"); }
    RecordingPresentation& r;
  } mask;

  struct Scene : IStoryScene {
    explicit Scene(RecordingPresentation& r) : r(r) {}
    void SetTapStopperActive(bool active) override { r.Record(CallText("scene.TapStopper", active)); }
    void SetBaseImageColor(engine::Color c) override {
      r.Record(CallText("scene.BaseImageColor", c.r, c.g, c.b, c.a));
    }
    void InitializeMenu() override { r.Record("scene.InitializeMenu()"); }
    bool IsDialogShown() const override { return r.dialogShown; }
    void StopVideo() override { r.Record("scene.StopVideo()"); }
    void Capture(Callback callback) override { r.Record("scene.Capture()", std::move(callback)); }
    std::shared_ptr<ScreenShotImage> CapturedImage() const override { return image; }
    RecordingPresentation& r;
    // Created with the controller, so CapturedImage is non-null even before Capture, and repeated
    // captures return the same object.
    std::shared_ptr<ScreenShotImage> image = std::make_shared<ScreenShotImage>();
  } scene;
};

// Passing *this this early is fine because the controllers' constructors only bind the reference
// and read no fields through it.
RecordingPresentation::RecordingPresentation() : _controllers(std::make_unique<Controllers>(*this)) {}
// Defaulted here, where Controllers is a complete type, as the unique_ptr needs in order to delete
// it.
RecordingPresentation::~RecordingPresentation() = default;

// The pointers do not own anything and are valid only while this object lives. They are matched by
// position, so their order must follow the fields of StoryPresentation. Message and name are left
// out because they are reached through the window.
StoryPresentation RecordingPresentation::Bundle() {
  auto& c = *_controllers;
  return StoryPresentation{&c.background, &c.window, &c.bustshots, &c.choices, &c.overlay,
                           &c.film,       &c.backlog, &c.mask,     &c.scene};
}

// Logs before running the callback, so calls made from inside it appear after this one. With
// completeAtOnce the callback runs before Record returns, and a chain of such callbacks nests on
// the stack. A call without a callback is logged but never queued.
void RecordingPresentation::Record(std::string call, Callback callback) {
  calls.push_back(call);
  if (!callback) return;
  if (completeAtOnce) {
    callback();
  } else {
    pending.push_back({std::move(call), std::move(callback)});
  }
}

// Takes the entry off the queue before running it, because the callback may record new calls or
// fire the next one itself. Returns false when nothing was waiting.
bool RecordingPresentation::FireNext() {
  if (pending.empty()) return false;
  Pending p = std::move(pending.front());
  pending.pop_front();
  p.callback();
  return true;
}

// Also fires what the callbacks queue on the way: with two waiting and the first adding a third,
// the result is 3. A callback that always queues another would keep this loop going forever.
int RecordingPresentation::FireAll() {
  int n = 0;
  while (FireNext()) ++n;
  return n;
}

std::vector<std::string> RecordingPresentation::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& c : calls) {
    // Searching backwards from position 0 can match only at the start of the text. An empty prefix
    // matches every call.
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  }
  return out;
}

// Compares the whole text with its arguments, so "message.Hide" does not find
// "message.Hide(true)".
bool RecordingPresentation::Called(const std::string& call) const {
  for (const auto& c : calls) {
    if (c == call) return true;
  }
  return false;
}

}  // namespace adv::manager
