/*
 * Turns the calls a story makes on its presentation into lines of text and keeps just enough state
 * to answer the story's questions about it. One small object per presentation interface formats
 * its arguments, updates fields of the shared RecordingPresentation and hands the text to Record.
 * Record appends the line to calls and either runs the completion callback at once or queues it in
 * pending, depending on completeAtOnce. Queued callbacks run when the owner calls FireNext or
 * FireAll, so the owner decides when a fade or a movement is over. Mask taps and the end of a
 * movie bypass that queue and are triggered through TapMaskHole and EndMovie.
 */
#include "scenes/story/recording_presentation.h"

#include <utility>

#include "base/format.h"
#include "base/text.h"

namespace adv::manager {
namespace {

// The string overload lets CallText treat ready-made text like any other argument. A bare string
// literal must not reach Arg: pointer to bool is a standard conversion and beats the one to
// std::string, so it would print as true. Wrap literals in std::string first.
std::string Arg(const std::string& s) { return s; }
std::string Arg(bool b) { return b ? "true" : "false"; }
std::string Arg(int v) { return std::to_string(v); }
std::string Arg(float v) { return base::ToString(v); }
// Uses a plus sign so that a list stays one argument among the comma-separated ones.
std::string Arg(const std::vector<std::string>& v) { return base::Join("+", v); }
// A missing value prints as null and a present but empty one as nothing, so the two stay distinct
// in the record.
std::string Arg(const std::optional<std::string>& v) { return v ? *v : "null"; }
std::string Arg(const engine::Color& c) {
  return "rgba(" + Arg(c.r) + " " + Arg(c.g) + " " + Arg(c.b) + " " + Arg(c.a) + ")";
}
std::string Arg(const engine::Vector3& v) { return "(" + Arg(v.x) + " " + Arg(v.y) + " " + Arg(v.z) + ")"; }
// A function can't be printed, so it is identified by one sample: at 0.25 a linear ease yields
// 0.25 and a quadratic one 0.0625. The ease is really invoked here, and an empty one is not.
std::string EaseArg(const EaseFunction& ease) { return ease ? "ease" + base::ToString(ease(0.25f)) : "none"; }

// Builds name(a, b, c) by folding over the arguments from left to right; message.Hide with true
// gives message.Hide(true), and no arguments give empty parentheses. The Arg overloads have to be
// declared above this template, because for types such as float or std::string lookup at
// instantiation would not find later ones.
template <class... Args>
std::string CallText(const char* name, const Args&... args) {
  std::string text = name;
  text += "(";
  bool first = true;
  ((text += (first ? "" : ", ") + Arg(args), first = false), ...);
  text += ")";
  return text;
}

}  // namespace

// Holds the implementing objects, each declared together with its type. Their constructors do no
// more than store references, as they run while the RecordingPresentation is itself under
// construction, so none of them may call Record there. Because of those references the recorder
// has to stay at the same address while they are in use.
struct RecordingPresentation::Controllers {
  explicit Controllers(RecordingPresentation& r)
      : background(r), message(r), name(r), window(r, message, name), bustshots(r), choices(r), overlay(r), dialog(r),
        film(r), zoom(r), telop(r), video(r), receiver(r), backlog(r), mask(r), scene(r) {}

  struct Background : IBackgroundController {
    explicit Background(RecordingPresentation& r) : r(r) {}
    engine::Task<void> Init() override {
      r.Record("background.Init()");
      r.backgroundImage.clear();
      return engine::CompletedTask();
    }
    // The image name is stored before Record, since with completeAtOnce the callback runs inside
    // Record and may already ask for CurrentImageName. The ease appears as its value at 0.5, or
    // none when empty; the duration is only written down and delays nothing.
    engine::Task<void> Show(std::string filename, std::string mask, float duration, Callback onNext, bool changeScene,
                            int fade, int width, int rotate, EaseFunction ease) override {
      r.backgroundImage = filename;
      r.Record(CallText("background.Show", filename, mask, duration, changeScene, fade, width, rotate,
                        ease ? base::ToString(ease(0.5f)) : std::string("none")),
               std::move(onNext));
      return engine::CompletedTask();
    }
    // Clears the image name first for the same reason, so a callback run from here already sees an
    // empty background.
    void Erase(std::string mask, float duration, Callback onNext, bool changeScene, int fade, int width, int rotate,
               EaseFunction ease) override {
      r.backgroundImage.clear();
      r.Record(CallText("background.Erase", mask, duration, changeScene, fade, width, rotate,
                        ease ? base::ToString(ease(0.5f)) : std::string("none")),
               std::move(onNext));
    }
    std::string CurrentImageName() const override { return r.backgroundImage; }
    // The callback is treated alike for endless and finite quakes; isEndless only shows up in the
    // text.
    void Quake(int level, int vector, float duration, bool isEndless, Callback onNext) override {
      r.Record(CallText("background.Quake", level, vector, duration, isEndless), std::move(onNext));
    }
    void QuakeStop() override { r.Record("background.QuakeStop()"); }
    RecordingPresentation& r;
  } background;

  struct Message : IMessageController {
    explicit Message(RecordingPresentation& r) : r(r) {}
    bool IsActive() const override { return r.messageActive; }
    // With no text left to type the message counts as finished, so a following Skip returns true.
    void ResetText() override {
      r.Record("message.ResetText()");
      r.messageFinished = true;
    }
    void Show(Callback onNext) override {
      r.messageActive = true;
      r.Record("message.Show()", std::move(onNext));
    }
    void Hide(Callback onNext, bool force) override { r.Record(CallText("message.Hide", force), std::move(onNext)); }
    // Returns the state from before the call. After a SetMessage with textTypedAtOnce false, the
    // first Skip returns false and completes the text, and the second returns true.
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
    // Several setters are recorded without their Set prefix, so searches in calls must use the
    // recorded name, here message.AfterContinueText.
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
    std::string Text() const override { return r.nameText; }
    RecordingPresentation& r;
  } name;

  struct Window : IWindowManager {
    Window(RecordingPresentation& r, Message& m, Name& n) : r(r), m(m), n(n) {}
    // The message mode is ignored: every mode shares the one message and the one name object.
    IMessageController* messageController(int) override { return &m; }
    INameController* nameController(int) override { return &n; }
    float CanvasAlpha() const override { return r.windowAlpha; }
    bool isActive() const override { return r.windowActive; }
    // windowActive changes before the callback can run, even when completion is left pending.
    // windowAlpha is not touched by showing or hiding, so CanvasAlpha keeps reporting whatever
    // value was put there.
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
    // textTypedAtOnce decides whether the new text is finished immediately or stays unfinished
    // until Skip, SetFinish or ResetText. A missing name becomes empty text for Name::Text, while
    // the recorded line still says null.
    void SetMessage(std::optional<std::string> name, std::string message, bool isAlreadyRead, bool continueText,
                    bool clickWait, std::optional<std::string> englishName, float voiceTime) override {
      r.nameText = name.value_or("");
      r.messageFinished = r.textTypedAtOnce;
      r.afterContinueText = continueText;
      r.Record(CallText("window.SetMessage", name, message, isAlreadyRead, continueText, clickWait, englishName,
                        voiceTime));
    }
    bool IsSaveInstantSaveData() const override { return r.saveInstantSaveData; }
    void SetSaveInstantSaveData(bool value) override {
      r.saveInstantSaveData = value;
      r.Record(CallText("window.IsSaveInstantSaveData", value));
    }
    RecordingPresentation& r;
    Message& m;
    Name& n;
  } window;

  // Has no state of its own beyond its key: everything lives in the recorder's slots under that
  // key. A slot can therefore be prepared or inspected there without going through this object.
  struct BustshotSlot : IBustshotController {
    BustshotSlot(RecordingPresentation& r, std::string key) : r(r), key(std::move(key)) {}
    // Looks the slot up on each use. As the lookup inserts missing keys, even a const getter on a
    // fresh key adds a default slot.
    Slot& S() const { return r.SlotState(key); }
    // Joins key and call with a dot, so Show on key bust0 is recorded as bust0.Show.
    std::string Name(const char* call) const { return key + "." + call; }
    bool IsActive() const override { return S().active; }
    int PosX() const override { return S().posX; }
    int PosY() const override { return S().posY; }
    int lastScale_z() const override { return S().lastScaleZ; }
    float lastRotation_z() const override { return S().lastRotation; }
    int order() const override { return S().order; }
    // Changes the slot silently; no line is added to calls.
    void SetOrder(int order) override { S().order = order; }
    int FlipType() const override { return S().flipType; }
    std::vector<std::string> GetTextureFileName() const override { return S().textures; }
    void SetAlpha(float alpha) override {
      S().alpha = alpha;
      r.Record(Name("Alpha") + "(" + Arg(alpha) + ")");
    }
    engine::Vector2 Size() const override { return S().size; }
    // With isAsync the command goes on at once and the change waits for Execute.
    void Complete(std::string call, bool isAsync, Callback onNext) {
      if (isAsync) {
        // Counts changes waiting for Execute, which adds up these counters over the slots and
        // resets them.
        ++S().held;
        r.Record(std::move(call));
        // Called directly and not through Record, so an async command never enters pending, even
        // with completeAtOnce false. The line is already in calls by now, which keeps anything the
        // callback records after it.
        if (onNext) onNext();
      } else {
        r.Record(std::move(call), std::move(onNext));
      }
    }
    // The slot takes the end state at once, also for async calls still held for Execute. The
    // target is start plus delta with any fraction dropped: ix 100 and dx -30 give posX 70.
    // Without filenames the previous textures stay.
    engine::Task<void> Show(BustshotShowArgs a) override {
      Slot& s = S();
      s.active = true;
      if (a.filenames) s.textures = *a.filenames;
      s.posX = static_cast<int>(a.ix + a.dx);
      s.posY = static_cast<int>(a.iy + a.dy);
      s.lastScaleZ = static_cast<int>(a.iz + a.dz);
      s.lastRotation = a.rotation;
      s.order = a.order;
      s.flipType = a.flipType;
      s.alpha = a.alpha;
      // One letter per set flag, capitals for position and small letters for pivot: X, Z and pivot
      // Y together give XZy. An empty result is printed as a dash below.
      const std::string flags = std::string(a.isSetX ? "X" : "") + (a.isSetY ? "Y" : "") + (a.isSetZ ? "Z" : "") +
                                (a.isSetPivotX ? "x" : "") + (a.isSetPivotY ? "y" : "");
      Complete(Name("Show") + "(" + (a.filenames ? Arg(*a.filenames) : std::string("null")) + ", i" +
                   Arg(engine::Vector3(a.ix, a.iy, a.iz)) + ", d" + Arg(engine::Vector3(a.dx, a.dy, a.dz)) + ", o(" +
                   Arg(a.ox) + " " + Arg(a.oy) + "), c(" + Arg(a.cx) + " " + Arg(a.cy) + " " + Arg(a.cz) +
                   "), rot " + Arg(a.rotation) + ", flip " + Arg(a.flipType) + ", " + Arg(a.duration) + "s, " +
                   (a.isAsync ? "async, " : "") + "order " + Arg(a.order) + ", " + EaseArg(a.ease) + ", alpha " +
                   Arg(a.alpha) + ", set " + (flags.empty() ? "-" : flags) + (a.isText ? ", text" : "") + ")",
               a.isAsync, std::move(a.onNext));
      return engine::CompletedTask();
    }
    // Only active is cleared; position, textures and order survive, so the getters still report
    // the last shown values.
    void Erase(BustshotEraseArgs a) override {
      S().active = false;
      const std::string flags = std::string(a.isSetX ? "X" : "") + (a.isSetY ? "Y" : "") + (a.isSetZ ? "Z" : "") +
                                (a.isSetPivotX ? "x" : "") + (a.isSetPivotY ? "y" : "");
      Complete(Name("Erase") + "(i" + Arg(engine::Vector3(a.ix, a.iy, a.iz)) + ", d" +
                   Arg(engine::Vector3(a.dx, a.dy, a.dz)) + ", o(" + Arg(a.ox) + " " + Arg(a.oy) + "), rot " +
                   Arg(a.rotation) + ", " + Arg(a.duration) + "s, " + (a.isAsync ? "async, " : "") + "order " +
                   Arg(a.order) + ", " + EaseArg(a.ease) + ", set " + (flags.empty() ? "-" : flags) + ")",
               a.isAsync, std::move(a.onNext));
    }
    // Shares the recorded name with the other overload. The text tells them apart: this one starts
    // with the plain x after the parenthesis, the other with i and a vector.
    void Erase(int x, int y, float duration, float rotation, bool isAsync, int order, EaseFunction ease,
               Callback onNext) override {
      S().active = false;
      Complete(Name("Erase") + "(" + Arg(x) + ", " + Arg(y) + ", " + Arg(duration) + "s, rot " + Arg(rotation) +
                   ", " + (isAsync ? "async, " : "") + "order " + Arg(order) + ", " + EaseArg(ease) + ")",
               isAsync, std::move(onNext));
    }
    // Leaves the slot's position as it was; the target is found only in the recorded text.
    void Jump(int x, int y, float duration, bool isAsync, int order, Callback onNext) override {
      Complete(Name("Jump") + "(" + Arg(x) + ", " + Arg(y) + ", " + Arg(duration) + "s, " +
                   (isAsync ? "async, " : "") + "order " + Arg(order) + ")",
               isAsync, std::move(onNext));
    }
    void Quake(int level, int vector, float duration, bool isEndless, Callback onNext) override {
      // The temporary string behind c_str lives until the end of the whole statement, so CallText
      // can read it. Don't store that pointer in a variable first.
      r.Record(CallText(Name("Quake").c_str(), level, vector, duration, isEndless), std::move(onNext));
    }
    void StopQuake() override { r.Record(Name("StopQuake()")); }
    void Float(int initSpeed, int vector, engine::Vector3 direction, float duration) override {
      r.Record(CallText(Name("Float").c_str(), initSpeed, vector, Arg(direction), duration));
    }
    void StopFloat() override { r.Record(Name("StopFloat()")); }
    // Marks the slot as moving until StopMovement; running onNext does not clear the mark.
    // AreBustShotsMovingByMovementEvent depends on it.
    void StartMovement(std::vector<adv::common::Transition::Control> routes, std::vector<float> durations, int count,
                       Callback onNext) override {
      S().moving = true;
      std::string points;
      for (size_t i = 0; i < routes.size(); ++i) {
        const auto& c = routes[i];
        // Routes and durations are paired by index. If durations is shorter, -1 is written for the
        // missing entries instead of reading past the end: two routes with one duration give the
        // second a -1 after its slash.
        points += (i ? " " : "") + Arg(c.position) + "z" + Arg(c.z) + "r" + Arg(c.rotation) + "a" + Arg(c.alpha) +
                  "s" + Arg(c.size.x) + "x" + Arg(c.size.y) + "/" + Arg(i < durations.size() ? durations[i] : -1.0f);
      }
      r.Record(Name("StartMovement") + "(" + points + ", " + Arg(count) + ")", std::move(onNext));
    }
    void StopMovement() override {
      S().moving = false;
      r.Record(Name("StopMovement()"));
    }
    void ChangeLayersAtIntervals(std::vector<std::vector<std::string>> sets, float duration, std::vector<float> times,
                                 int count, bool isSkip) override {
      std::string text;
      for (size_t i = 0; i < sets.size(); ++i) {
        // Each set is followed by @ and its time, with -1 where times has no entry for it. The
        // slot's textures are not updated by these sets.
        text += (i ? " " : "") + Arg(sets[i]) + "@" + Arg(i < times.size() ? times[i] : -1.0f);
      }
      r.Record(Name("ChangeLayersAtIntervals") + "(" + text + ", " + Arg(duration) + ", " + Arg(count) + ", " +
               Arg(isSkip) + ")");
    }
    void ScrollSpriteContinuously(int vector) override {
      r.Record(CallText(Name("ScrollSpriteContinuously").c_str(), vector));
    }
    engine::Task<void> SetAnimation(std::string directory, float duration) override {
      r.Record(CallText(Name("SetAnimation").c_str(), directory, duration));
      return engine::CompletedTask();
    }
    // Makes the slot active, whereas SetLayers below replaces the textures and leaves active
    // alone.
    engine::Task<void> SetAnimationSprite(std::string filename, int x, int y, int ox, int oy, int interval,
                                          int patternCount) override {
      S().active = true;
      r.Record(CallText(Name("SetAnimationSprite").c_str(), filename, x, y, ox, oy, interval, patternCount));
      return engine::CompletedTask();
    }
    engine::Task<void> SetLayers(std::vector<std::string> filenames, float duration, int cx, int cy, float cz,
                                 int patternNum, int patternCount, bool isText) override {
      S().textures = filenames;
      r.Record(CallText(Name("SetLayers").c_str(), Arg(filenames), duration, cx, cy, cz, patternNum, patternCount,
                        isText));
      return engine::CompletedTask();
    }
    void SetText(std::string text, int tx, int ty, int tw, int th, int ts, engine::Color color, TextAnchor align,
                 std::string effect) override {
      r.Record(CallText(Name("SetText").c_str(), text, tx, ty, tw, th, ts, Arg(color), static_cast<int>(align),
                        effect));
    }
    void StartAnimation(bool loopPlay) override { r.Record(CallText(Name("StartAnimation").c_str(), loopPlay)); }
    RecordingPresentation& r;
    std::string key;
  };

  struct Bustshots : IBustshotManager {
    explicit Bustshots(RecordingPresentation& r) : r(r) {}
    // Reports how many async changes were waiting: two async Shows and one async Jump, on
    // whichever slots, give Execute(3), and an immediate second call gives 0. The counters are
    // reset before Record, so async calls made by the callback count towards the next Execute.
    engine::Task<void> Execute(Callback next) override {
      int held = 0;
      for (auto& [key, slot] : r.slots) held += std::exchange(slot.held, 0);
      r.Record("bustshots.Execute(" + Arg(held) + ")", std::move(next));
      return engine::CompletedTask();
    }
    bool MovingByLastEvent() const override { return r.movingByLastEvent; }
    void LastEventSkip() override {
      r.movingByLastEvent = false;
      r.Record("bustshots.LastEventSkip()");
    }
    // Creates a controller on first request and returns the same pointer for that key afterwards.
    // The map owns it, so callers must not delete it. bust3 and sprite3 are different keys and
    // share no state.
    IBustshotController* Get(const std::string& key) {
      auto& slot = controllers[key];
      if (!slot) slot = std::make_unique<BustshotSlot>(r, key);
      return slot.get();
    }
    IBustshotController* GetBustshot(int index) override { return Get("bust" + std::to_string(index)); }
    IBustshotController* GetSprite(int index) override { return Get("sprite" + std::to_string(index)); }
    void Sort() override { r.Record("bustshots.Sort()"); }
    engine::Task<void> Scene(float duration) override {
      r.Record(CallText("bustshots.Scene", duration));
      return engine::CompletedTask();
    }
    bool AreBustShotsMovingByMovementEvent() const override {
      for (const auto& [key, slot] : r.slots) {
        if (slot.moving) return true;
      }
      return false;
    }
    RecordingPresentation& r;
    std::map<std::string, std::unique_ptr<BustshotSlot>> controllers;
  } bustshots;

  struct Choices : IChooseManager {
    explicit Choices(RecordingPresentation& r) : r(r) {}
    int maxChooseCount() const override { return r.maxChooseCount; }
    void SetActive(bool active) override { r.Record(CallText("choices.SetActive", active)); }
    // Entries add up in r.choices, duplicates included, until DestroyChildren empties the list;
    // SetActive does not affect it.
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
    void FadeOut(Callback next) override { r.Record("overlay.FadeOut()", std::move(next)); }
    RecordingPresentation& r;
  } overlay;

  struct Dialog : IDialogController {
    explicit Dialog(RecordingPresentation& r) : r(r) {}
    // Folds the answer and the end into one callback for Record, so a dialog counts as a single
    // pending entry even if yes, no and end are all empty. dialogAnswerYes is read when that
    // callback runs, so the answer can still be chosen after the dialog was shown. end follows
    // either answer.
    void Show(std::string messageText, Callback yes, Callback no, DialogButtonType type, Callback end) override {
      RecordingPresentation& rec = r;
      r.Record(CallText("dialog.Show", messageText, static_cast<int>(type)), [&rec, yes, no, end] {
        if (rec.dialogAnswerYes) {
          if (yes) yes();
        } else if (no) {
          no();
        }
        if (end) end();
      });
    }
    RecordingPresentation& r;
  } dialog;

  struct Film : IFilmController {
    explicit Film(RecordingPresentation& r) : r(r) {}
    void SetTime(float strength) override { r.Record(CallText("film.Time", strength)); }
    void SetFilm(engine::Color color, float duration, FilmMode mode, Callback onNext) override {
      r.Record(CallText("film.SetFilm", Arg(color), duration, static_cast<int>(mode)), std::move(onNext));
    }
    void Flash(int repeatCount, float interval, engine::Color color, FilmMode mode, Callback onNext) override {
      r.Record(CallText("film.Flash", repeatCount, interval, Arg(color), static_cast<int>(mode)), std::move(onNext));
    }
    void Erase(float duration, Callback onNext) override {
      r.Record(CallText("film.Erase", duration), std::move(onNext));
    }
    RecordingPresentation& r;
  } film;

  // The type can't share the name of its Zoom method, because C++ reserves a class's own name for
  // constructors.
  struct ZoomView : IZoomController {
    explicit ZoomView(RecordingPresentation& r) : r(r) {}
    // An async call runs onNext immediately and unqueued, as the bustshots do, but nothing is
    // counted here for a later Execute.
    void Record(const char* call, std::string args, bool isAsync, Callback onNext) {
      std::string text = std::string(call) + "(" + args + (isAsync ? ", async)" : ")");
      if (isAsync) {
        r.Record(std::move(text));
        if (onNext) onNext();
      } else {
        r.Record(std::move(text), std::move(onNext));
      }
    }
    void Zoom(float toX, float toY, float toScale, float time, EaseFunction easeX, EaseFunction easeY, Callback onNext,
              bool isAsync) override {
      Record("zoom.Zoom",
            Arg(toX) + ", " + Arg(toY) + ", " + Arg(toScale) + ", " + Arg(time) + ", " + EaseArg(easeX) + ", " +
                EaseArg(easeY),
            isAsync, std::move(onNext));
    }
    void Cancel(float time, EaseFunction easeX, EaseFunction easeY, Callback onNext, bool isAsync) override {
      Record("zoom.Cancel", Arg(time) + ", " + EaseArg(easeX) + ", " + EaseArg(easeY), isAsync, std::move(onNext));
    }
    RecordingPresentation& r;
  } zoom;

  struct Telop : ITelopController {
    explicit Telop(RecordingPresentation& r) : r(r) {}
    void Show(std::string text, TelopAlign align, float time, Callback next) override {
      r.Record(CallText("telop.Show", text, static_cast<int>(align), time), std::move(next));
    }
    void Hide(float time, Callback next) override { r.Record(CallText("telop.Hide", time), std::move(next)); }
    RecordingPresentation& r;
  } telop;

  struct Video : IVideoController {
    explicit Video(RecordingPresentation& r) : r(r) {}
    // The returned task is already complete and says nothing about the movie's end; that is
    // announced only through ObserveEndOfMovie, after Stop or EndMovie.
    engine::Task<void> Play(std::string filename, int canSkipTapCount, bool fastForward, float volume) override {
      r.Record(CallText("video.Play", filename, canSkipTapCount, fastForward, volume));
      return engine::CompletedTask();
    }
    void Stop() override {
      // Recorded before the end is signalled, so calls made by observers in response land after
      // video.Stop() in the list.
      r.Record("video.Stop()");
      End();
    }
    core::Observable<int> ObserveEndOfMovie() override { return ended.AsObservable(); }
    // Signals without recording, which lets EndMovie simulate a movie running out by itself.
    void End() { ended.Next(0); }
    RecordingPresentation& r;
    core::Subject<int> ended;
  } video;

  // Not part of the bundle; it is handed out separately by Receiver.
  struct Receiver : commands::IMessageReceiver {
    explicit Receiver(RecordingPresentation& r) : r(r) {}
    void OnMessageNext() override { r.Record("receiver.OnMessageNext()"); }
    void OnMessageShow() override { r.Record("receiver.OnMessageShow()"); }
    RecordingPresentation& r;
  } receiver;

  struct Backlog : IBacklogController {
    explicit Backlog(RecordingPresentation& r) : r(r) {}
    bool IsShown() const override { return r.backlogShown; }
    // This call decides what IsShown answers; SetIsShowing below is only recorded.
    void SetActive(bool active) override {
      r.backlogShown = active;
      r.Record(CallText("backlog.SetActive", active));
    }
    void SetIsShowing(bool showing) override { r.Record(CallText("backlog.IsShowing", showing)); }
    void InitItemList() override { r.Record("backlog.InitItemList()"); }
    void SetItemHeight(int itemNum) override { r.Record(CallText("backlog.SetItemHeight", itemNum)); }
    RecordingPresentation& r;
  } backlog;

  struct Mask : ITutorialMask {
    explicit Mask(RecordingPresentation& r) : r(r) {}
    // next is not given to Record, because it waits for a tap and not for completion. FireAll and
    // completeAtOnce therefore never run it; TapMaskHole does.
    engine::Task<void> Show(std::string image, bool hide, Callback next) override {
      r.Record(CallText("mask.Show", image, hide));
      Keep(hide, std::move(next));
      return engine::CompletedTask();
    }
    engine::Task<void> Show(int x, int y, int width, int height, bool hide, Callback next) override {
      r.Record(CallText("mask.Show", x, y, width, height, hide));
      Keep(hide, std::move(next));
      return engine::CompletedTask();
    }
    void Hide() override {
      r.Record("mask.Hide()");
      // Drops the waiting tap callback without running it, after which TapMaskHole returns false.
      r.maskHoleTap = nullptr;
    }
    // Shared by both Show overloads. A second Show replaces the callback of the first, which is
    // then never run.
    void Keep(bool hide, Callback next) {
      r.maskHidesOnTap = hide;
      r.maskHoleTap = std::move(next);
    }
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
    // Exists from the start, so CapturedImage is non-null even before Capture, and each call
    // shares this same object.
    std::shared_ptr<ScreenShotImage> image = std::make_shared<ScreenShotImage>();
  } scene;
};

RecordingPresentation::RecordingPresentation() : _controllers(std::make_unique<Controllers>(*this)) {}
// Defined here, where Controllers is a complete type, since unique_ptr needs that to destroy it.
RecordingPresentation::~RecordingPresentation() = default;

// The bundle holds plain pointers into _controllers, so it must not outlive the recorder, and
// repeated calls give the same objects. The braces are filled by position and have to follow the
// field order of StoryPresentation. The message and name objects are reached through the window.
StoryPresentation RecordingPresentation::Bundle() {
  auto& c = *_controllers;
  StoryPresentation bundle{&c.background, &c.window, &c.bustshots, &c.choices, &c.overlay,
                           &c.film,       &c.backlog, &c.mask,     &c.scene};
  bundle.zoom = &c.zoom;
  bundle.telop = &c.telop;
  bundle.video = &c.video;
  bundle.dialog = &c.dialog;
  return bundle;
}

commands::IMessageReceiver* RecordingPresentation::Receiver() { return &_controllers->receiver; }

RecordingPresentation::Slot& RecordingPresentation::SlotState(const std::string& key) { return slots[key]; }

void RecordingPresentation::EndMovie() { _controllers->video.End(); }

// Each recorded line passes through here. It is stored before the callback runs, so whatever the
// callback triggers appears later in calls. With completeAtOnce a chain of commands nests one call
// inside another. Switching the flag affects later calls only; entries already pending stay
// queued. An empty callback leaves nothing to fire.
void RecordingPresentation::Record(std::string call, Callback callback) {
  calls.push_back(call);
  if (!callback) return;
  if (completeAtOnce) {
    callback();
  } else {
    pending.push_back({std::move(call), std::move(callback)});
  }
}

bool RecordingPresentation::TapMaskHole() {
  if (!maskHoleTap) return false;
  // Works on a copy, because the callback may show or hide the mask and so overwrite maskHoleTap
  // while it is running.
  Callback tap = maskHoleTap;
  // Cleared before the tap, so that a new mask shown by the callback keeps its own callback.
  // Without maskHidesOnTap the hole can be tapped again.
  if (maskHidesOnTap) maskHoleTap = nullptr;
  tap();
  return true;
}

bool RecordingPresentation::FireNext() {
  if (pending.empty()) return false;
  // The oldest entry is taken out of the queue before it runs, as its callback may record calls
  // that append to pending or may fire further entries itself.
  Pending p = std::move(pending.front());
  pending.pop_front();
  p.callback();
  return true;
}

// Goes on until the queue is empty, including entries added meanwhile: two pending callbacks, one
// of which queues a third, give 3. A callback that always queues another would keep this from
// returning.
int RecordingPresentation::FireAll() {
  int n = 0;
  while (FireNext()) ++n;
  return n;
}

std::vector<std::string> RecordingPresentation::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& c : calls) {
    // Searching backwards from position 0 can match only at the start of the line. The prefix
    // bust1 also finds bust10.Show, while bust1. with the dot does not; an empty prefix returns
    // every line.
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  }
  return out;
}

// Compares the whole line with its arguments, so message.Hide alone does not match
// message.Hide(true).
bool RecordingPresentation::Called(const std::string& call) const {
  for (const auto& c : calls) {
    if (c == call) return true;
  }
  return false;
}

}  // namespace adv::manager
