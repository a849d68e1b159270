// The slot's pictures over time (sprite sheets, folder animations, timed layer changes, the
// endless scroll) and its text.
#include <algorithm>
#include "engine/task/when_all.h"
#include <cmath>

#include "base/round.h"
#include "engine/core/while_alive.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/debug_manager.h"
#include "scenes/story/presentation/bustshot_controller.h"
#include "scenes/story/resource_manager.h"

namespace adv {
namespace {

using engine::media::TexturePtr;
using kavro::addressable::AddressablesUtil;

// Runs `step` on the frames from the next one on; it answers whether to go on. The handle stops
// it.
core::Disposable EveryFrame(std::function<bool()> step) {
  // Subscribing during a frame could otherwise run the step in that same frame, so the number of
  // the starting frame is remembered and that frame is left out.
  const std::int64_t started = engine::MainLoop::FrameCount();
  // The callback has to unsubscribe itself, but its handle exists only once Subscribe has
  // returned. Sharing the handle lets the callback and the returned Disposable see the same one.
  auto handle = std::make_shared<engine::SubscriptionHandle>();
  *handle = engine::MainLoop::Subscribe(engine::Phase::Update, 0, [handle, started, step] {
    if (engine::MainLoop::FrameCount() == started) return;
    if (!step()) {
      engine::MainLoop::Unsubscribe(*handle);
      *handle = {};
    }
  });
  // The handle is emptied after use on both paths, so disposing after the step has ended by
  // itself, or disposing twice, does nothing.
  return core::Disposable([handle] {
    if (*handle) engine::MainLoop::Unsubscribe(*handle);
    *handle = {};
  });
}

// Calls `tick` every `seconds` of game time while `holds` answers true at the tick; `ended`
// runs when it does not. The handle stops it without `ended`.
core::Disposable Timer(double seconds, std::function<bool()> holds, std::function<void()> tick,
                       std::function<void()> ended = nullptr) {
  auto next = std::make_shared<double>(engine::Time::timeAsDouble() + seconds);
  return EveryFrame([=] {
    // A long frame is caught up tick by tick: with 0.1 s between ticks, a frame of 0.25 s makes
    // two ticks and leaves 0.05 s towards the next. The small tolerance keeps rounding in the time
    // sum from delaying a tick by a frame. `holds` is asked before each tick, not once per frame.
    while (engine::Time::timeAsDouble() + 1e-6 >= *next) {
      if (!holds()) {
        if (ended) ended();
        return false;
      }
      // The deadline moves on by at least a millisecond, because an interval of 0 would keep this
      // loop from ever ending.
      tick();
      *next += std::max(seconds, 1e-3);
    }
    return true;
  });
}

// True when a set leaves its first name empty, which relies on a base picture already being there,
// and there is none. An empty set answers false.
bool NoBase(const std::vector<std::string>& set, const std::optional<std::string>& base) {
  return !set.empty() && set.front().empty() && !base;
}

}  // namespace

// ---- sprite sheets and folder animations -----------------------------------------------------

void BustshotController::StopAnimation() {
  // The member is emptied before the old handle is disposed. Disposing stops the timer without its
  // `ended` callback, so the picture stays at the frame it had reached.
  std::exchange(animationEvent, core::Disposable()).Dispose();
  isAnimationPlaying = false;
  isTextureAnimationPlaying = false;
}

// Shows one pattern of a sheet whose patterns lie side by side and steps through them every
// `interval` milliseconds until StopAnimation.
engine::Task<void> BustshotController::SetAnimationSprite(std::string filename, int x, int y, int ox, int oy,
                                                          int interval, int patternCount) {
  if (patternCount <= 0) {
    core::Debug::LogWarning("a sheet of " + std::to_string(patternCount) + " patterns is shown whole");
    patternCount = 1;
  }
  StopAnimation();
  // The node's scale carries the depth in its z, see CalcScale.
  const int z = static_cast<int>(GetNode()->LocalScale().z);
  std::vector<std::string> sheet{filename};
  co_await SetLayers(std::optional<std::vector<std::string>>(sheet), 0, std::nullopt, std::nullopt, std::nullopt, 0,
                     patternCount, false);
  if (engine::RectTransform* rect = GetNode()->GetRectTransform()) {
    // The slot is as wide as one pattern: a sheet 1024 wide with 4 patterns gives 256. This has to
    // precede SetPivot, which divides by the current size, and the pivot in turn precedes the
    // position that uses it.
    rect->SetSizeDelta({static_cast<float>(GetWidth() / patternCount), static_cast<float>(GetHeight())});
  }
  SetPivot(static_cast<float>(ox), static_cast<float>(oy), z);
  SetPosition(static_cast<float>(x), static_cast<float>(y), z, Pivot());
  // Active below calls StopEvent(true), which loads the saved state. Without saving here the slot
  // would fall back to its earlier placement.
  SaveState();
  // Counts from 0, so the first tick shows pattern 0 once more; with 3 patterns the ticks show 0,
  // 1, 2, 0 and so on.
  auto tick = std::make_shared<int>(0);
  animationEvent = Timer(
      static_cast<double>(interval) / 1000.0, [this] { return isTextureAnimationPlaying; },
      [this, tick, sheet, patternCount] {
        const int n = (*tick)++ % patternCount;
        engine::Forget(SetLayers(std::optional<std::vector<std::string>>(sheet), 0, std::nullopt, std::nullopt,
                                 std::nullopt, n, patternCount, false));
      });
  co_await Active(false);
  // The timer checks this flag at each tick and ends for good when it is false. StopAnimation
  // lowered it above, so it is raised again here.
  isTextureAnimationPlaying = true;
}

engine::Task<void> BustshotController::SetAnimation(std::string directory, float duration) {
  animationCount = 0;
  animationDuration = duration;
  engine::Task<void> load = LoadAnimation(std::move(directory));
  // Only a load still under way is kept for PlayAnimation to wait on. LoadAnimation clears the
  // member when its pictures arrive, and a load that finished at once has already passed that
  // point.
  if (!load.IsCompleted()) _animationLoad = load;
  return load;
}

engine::Task<void> BustshotController::LoadAnimation(std::string directory) {
  // Strips a file ending so that the name can serve as a folder: "walk.json" becomes "walk".
  for (const std::string_view suffix : {".bm", ".json"}) {
    if (directory.size() >= suffix.size() && directory.ends_with(suffix)) directory.resize(directory.size() - suffix.size());
  }
  // The wait goes on even if the slot is destroyed meanwhile, because the loaded frames still have
  // to be released by someone.
  auto frames =
      co_await engine::EvenIfOwnerGone(manager::ResourceManager::LoadAllResources<engine::media::Texture>(directory));
  _animationLoad.reset();
  // OnDestroy has already released what `animations` held, so frames that arrive later are
  // released here instead of being stored.
  if (IsDestroyed()) {
    for (const auto& frame : frames) AddressablesUtil::ReleaseAsset(frame);
    co_return;
  }
  // The previous frames are given back only now that the new ones are here. A folder without
  // pictures leaves the list empty and the shown picture as it was.
  for (const auto& frame : animations) AddressablesUtil::ReleaseAsset(frame);
  animations = std::move(frames);
  if (animations.empty()) co_return;
  SetTexture(animations[0]);
  // Frame 0 is on show already, so playing goes on with frame 1.
  animationCount = 1;
  co_await Rebuild();
  CrossFade(0.2f);
  if (engine::ui::RawImage* image = Image.Get()) image->uvRect = {0, 0, 1, 1};
  if (engine::RectTransform* rect = GetNode()->GetRectTransform()) {
    rect->SetSizeDelta({static_cast<float>(animations[0]->width()), static_cast<float>(animations[0]->height())});
  }
}

engine::Task<void> BustshotController::ShowFrame(size_t index) {
  // Frame numbers come from a count taken when playing began, and the list may have been replaced
  // by a shorter one since.
  if (index >= animations.size()) co_return;
  SetTexture(animations[index]);
  co_await Rebuild();
  CrossFade(0.2f);
}

void BustshotController::StartAnimation(bool loopPlay) { engine::Forget(PlayAnimation(loopPlay)); }

engine::Task<void> BustshotController::PlayAnimation(bool loopPlay) {
  // A folder still loading is waited for, so that its frames play.
  if (_animationLoad) {
    // A copy of the task, since LoadAnimation resets the member while this coroutine is waiting on
    // it.
    engine::Task<void> load = *_animationLoad;
    co_await load;
  }
  StopAnimation();
  if (animations.empty()) co_return;
  isAnimationPlaying = true;
  manager::ADVManager* m = manager::ADVManager::Instance();
  const bool skipping = m && m->Skip >= 0;
  const int frames = static_cast<int>(animations.size());
  // A loop runs on its timer even while the story skips; a single pass does so only when it does
  // not, and otherwise goes straight to its last frame.
  if (loopPlay || !skipping) {
    // Runs at the first tick that finds the animation over or the slot inactive. It leaves the
    // last frame on show, and a loop is also set back to frame 0 for its next start.
    auto finish = [this, loopPlay, frames] {
      engine::Forget(ShowFrame(static_cast<size_t>(frames - 1)));
      if (loopPlay) {
        animationCount = 0;
      } else {
        isAnimationPlaying = false;
      }
    };
    animationEvent = Timer(
        animationDuration, [this] { return isAnimationPlaying && IsActive(); },
        [this, loopPlay, frames] {
          // With 3 frames and a count of 1 after loading, a single pass shows frames 1 and 2 and
          // lowers the flag; the next tick then ends the timer through `finish`. A loop goes on
          // with 0, 1, 2.
          engine::Forget(ShowFrame(static_cast<size_t>(animationCount)));
          animationCount += 1;
          if (animationCount >= frames) {
            if (loopPlay) {
              animationCount = 0;
            } else {
              isAnimationPlaying = false;
            }
          }
        },
        finish);
    co_return;
  }
  co_await ShowFrame(static_cast<size_t>(frames - 1));
  isAnimationPlaying = false;
  animationCount = frames - 1;
}

// ---- timed layer changes ---------------------------------------------------------------------

void BustshotController::ChangeLayersStep(const std::vector<std::string>& set, float duration) {
  if (NoBase(set, Textures[0])) {
    manager::DebugManager::LogWarning("no base texture", "");
    return;
  }
  engine::Forget(SetLayers(std::optional<std::vector<std::string>>(set), duration, std::nullopt, std::nullopt,
                           std::nullopt, 0, 1, false));
}

core::Disposable BustshotController::ChangeLayers(std::vector<std::vector<std::string>> filenamelist, float duration,
                                                  std::vector<float> intervallist, int, bool isSkip) {
  // Also ends an earlier series of layer changes, whose disposal applies its last set if it was
  // still running.
  StopEvent(true);
  // ShowAsync and EraseAsync lower this flag; a series that finds it lowered at its next due step
  // ends there without changing layers.
  canChangeFaceAtIntervals = true;
  struct Sequence {
    size_t step = 0;
    double start = 0;
    bool done = false;
    core::Disposable frames;
  };
  auto sequence = std::make_shared<Sequence>();
  sequence->start = engine::Time::timeAsDouble();
  // The shorter list decides the number of steps; surplus names or intervals get no step.
  const size_t steps = std::min(intervallist.size(), filenamelist.size());
  // Step i happens intervallist[i] seconds after the start (timers one after another).
  std::vector<double> due(steps);
  double at = 0;
  for (size_t i = 0; i < steps; ++i) {
    const double previous = i == 0 ? 0.0 : intervallist[i - 1];
    // A time smaller than the one before it adds no wait: intervals 1, 3, 2, 4 become due at 1, 3,
    // 3 and 5 seconds.
    at += std::max(0.0, static_cast<double>(intervallist[i]) - previous);
    due[i] = at;
  }
  // Several steps due in one frame are applied in order within that frame.
  sequence->frames = EveryFrame([this, sequence, due, filenamelist, duration] {
    while (sequence->step < due.size() &&
           engine::Time::timeAsDouble() + 1e-6 >= sequence->start + due[sequence->step]) {
      if (!canChangeFaceAtIntervals) {
        sequence->done = true;
        return false;
      }
      ChangeLayersStep(filenamelist[sequence->step], duration);
      ++sequence->step;
    }
    if (sequence->step >= due.size()) sequence->done = true;
    return !sequence->done;
  });
  std::vector<std::string> last = filenamelist.empty() ? std::vector<std::string>{} : filenamelist.back();
  const bool hasLast = steps > 0;
  // Disposing early finishes the series: the last set is applied at once with duration 0. `done`
  // makes sure this happens at most once, and not at all after the series has run to its end.
  changeLayersEvent = core::Disposable([this, sequence, last, hasLast] {
    sequence->frames.Dispose();
    if (sequence->done || !hasLast) return;
    sequence->done = true;
    ChangeLayersStep(last, 0);
  });
  // Skipping uses the same path, so only the last set is shown.
  if (isSkip) std::exchange(changeLayersEvent, core::Disposable()).Dispose();
  return lastEvent;
}

// Going on to the next message brings a running series to its final layers at once.
void BustshotController::OnMessageNext() { std::exchange(changeLayersEvent, core::Disposable()).Dispose(); }

// ---- scroll ----------------------------------------------------------------------------------

core::Disposable BustshotController::Scroll(int vector) {
  // A positive vector moves the picture left and a negative one right; its size is the speed in
  // units per second.
  const int direction = vector >= 0 ? -1 : 1;
  const double speed = vector >= 0 ? static_cast<double>(vector) : -static_cast<double>(vector);
  // One scroll at a time.
  std::exchange(scrollEvent, core::Disposable()).Dispose();
  auto remembered = std::make_shared<double>(engine::Time::timeAsDouble());
  // A bust shot gone by now ends its scroll too.
  core::Disposable frames = EveryFrame(engine::WhileAlive(this, [direction, speed, remembered](BustshotController* b) {
    if (!b->Enabled()) {
      b->scrollEvent = core::Disposable();
      return false;
    }
    if (!b->GetNode()->ActiveInHierarchy()) return true;
    // Only whole units are moved and the rest of the time is carried over. At speed 100 a frame of
    // 16 ms moves 1 unit and leaves 6 ms, so the next frame of 16 ms moves 2. At speed 0 no step
    // comes about, which also keeps the division by speed below from being reached.
    const double steps = std::floor((engine::Time::timeAsDouble() - *remembered) * speed);
    if (steps >= 1) {
      b->SetPosX(b->PosX() + static_cast<int>(steps) * direction);
      const float width = b->Size().x;
      // Jumping by the width less 1280 makes the scroll endless. For a picture 2560 wide, moving
      // left past -1920 adds 1280, and moving right to -639 or beyond takes 1280 away.
      const int wrap = static_cast<int>(width - 1280);
      if (direction > 0 && b->PosX() >= -639) b->SetPosX(b->PosX() - wrap);
      if (direction < 0 && static_cast<float>(b->PosX()) < 640 - width) b->SetPosX(b->PosX() + wrap);
      *remembered += steps / speed;
    }
    return true;
  }));
  scrollEvent = frames;
  return scrollEvent;
}

// ---- text ------------------------------------------------------------------------------------

std::string BustshotController::ConvertRelativeSizes(const std::string& text, int ts) {
  static const std::string kOpen = "<size=";
  static const std::string kClose = "</size>";
  std::string remaining = text;
  std::string tail;
  for (;;) {
    // The last opening "<size=N%>" followed by "</size>" on its own line.
    bool found = false;
    // A tag that does not fit sends the search further left. Position 0 has to end it by hand,
    // because p - 1 would wrap around and start again from the end.
    for (size_t p = remaining.rfind(kOpen); p != std::string::npos; p = p == 0 ? std::string::npos : remaining.rfind(kOpen, p - 1)) {
      size_t digits = p + kOpen.size();
      size_t q = digits;
      while (q < remaining.size() && remaining[q] >= '0' && remaining[q] <= '9') ++q;
      // Needs at least one digit and then "%>", so an absolute "<size=30>" stays as written.
      if (q == digits || remaining.compare(q, 2, "%>") != 0) continue;
      const size_t innerStart = q + 2;
      const size_t close = remaining.find(kClose, innerStart);
      if (close == std::string::npos) continue;
      // Without a line break find answers npos, which is never below `close`, so the tag is
      // accepted.
      if (remaining.find('\n', innerStart) < close) continue;
      const std::string number = remaining.substr(digits, q - digits);
      // Numbers of more than nine digits are taken as 1e9, which keeps the conversion and the
      // rounded result within range.
      const double n = number.size() > 9 ? 1e9 : std::stod(number);
      // Halves go to the even neighbour: 5% of 50 is 2.5 and becomes 2, 25% of 30 is 7.5 and
      // becomes 8.
      const double m = base::RoundHalfToEven(n * ts / 100.0);
      const std::string inner = remaining.substr(innerStart, close - innerStart);
      tail = kOpen + std::to_string(static_cast<long long>(m)) + ">" + inner + kClose +
             remaining.substr(close + kClose.size()) + tail;
      // Each round cuts the text off before the tag it converted, so the outer loop is bound to
      // end.
      remaining.resize(p);
      found = true;
      break;
    }
    if (!found) break;
  }
  return remaining + tail;
}

void BustshotController::SetText(std::string text, int tx, int ty, int tw, int th, int ts, engine::Color color,
                                 manager::TextAnchor align, std::string effect) {
  const std::string converted = ConvertRelativeSizes(text, ts);
  engine::ui::Text* current = Text.Get();
  if (!current) return;
  engine::RectTransform* currentRect = current->GetNode()->GetRectTransform();
  // The outgoing text, with its place, look and effect, is copied to PrevText before Text is
  // overwritten, so that the old and the new text can be on screen together.
  if (engine::ui::Text* prev = PrevText.Get()) {
    prev->SetText(current->text);
    if (engine::RectTransform* prevRect = prev->GetNode()->GetRectTransform(); prevRect && currentRect) {
      prevRect->SetAnchoredPosition(currentRect->AnchoredPosition());
      prevRect->SetSizeDelta(currentRect->SizeDelta());
    }
    prev->color = current->color;
    prev->fontSize = current->fontSize;
    prev->alignment = current->alignment;
    if (prev->material && current->material) {
      for (const char* name : {"isOutline", "isDrop"}) prev->material->SetFloat(name, current->material->GetFloat(name));
      prev->material->SetVector("droppos", current->material->GetVector("droppos"));
    }
    prev->SetVerticesDirty();
  }
  current->SetText(converted);
  if (currentRect) {
    // Script coordinates grow downwards and the layout's upwards, hence the minus.
    currentRect->SetAnchoredPosition({static_cast<float>(tx), static_cast<float>(-ty)});
    currentRect->SetSizeDelta({static_cast<float>(tw), static_cast<float>(th)});
  }
  current->color = color;
  current->fontSize = ts;
  current->alignment = static_cast<engine::ui::TextAnchor>(static_cast<int>(align));
  current->SetVerticesDirty();
  if (!current->material) return;
  const bool outline = effect == "OUTLINE";
  const bool drop = effect == "DROP";
  current->material->SetFloat("isOutline", outline ? 1 : 0);
  current->material->SetFloat("isDrop", drop ? 1 : 0);
  if (drop) {
    // The shadow offset is a whole number because ts / 20 divides integers: size 50 gives 2 right
    // and 2 down, and sizes below 20 give 0.
    current->material->SetVector("droppos", {static_cast<float>(ts / 20), static_cast<float>(-ts / 20), 0, 0});
  }
}

}  // namespace adv
