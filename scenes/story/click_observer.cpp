/*
 * Turns pointer input and clicks made by code into story clicks, and a long press into skip mode.
 * A click passes the filters (a voice wait, a hidden window, an open backlog) and then goes to the
 * observers of the current stream. Pointer down starts a timer, Update turns it into a hold and
 * sets the speed, and pointer up ends it. Clear replaces the stream, which cuts off the earlier
 * subscribers at once. The manager and the settings are looked up at each use, since either may be
 * absent.
 */
#include "scenes/story/click_observer.h"

#include <algorithm>

#include "base/round.h"
#include "engine/loop/time.h"
#include "engine/platform/device_services.h"
#include "engine/ui/touch_input.h"
#include "framework/debug.h"
#include "framework/sound_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/definitions.h"

namespace adv::manager {
namespace {
using engine::platform::HapticStrength;
using engine::platform::Haptics;

// A click first ends the waits for voices, else shows the window the player hid; true when it
// did either and goes no further.
bool TakenByWaitOrHiddenWindow(ADVManager& manager) {
  // One click ends all the waits together and does nothing else; a hidden window then needs a
  // click of its own.
  if (!manager.VoiceWaitEvent.empty()) {
    for (auto& wait : manager.VoiceWaitEvent) wait.Dispose();
    manager.VoiceWaitEvent.clear();
    return true;
  }
  if (!manager.IsHideWindowByUser) return false;
  manager.ShowWindowByUser();
  return true;
}

// With voice cut on, a click on a finished line stops the story's voices.
void CutVoice(const core::UserSettingsManager* settings, IMessageController* message) {
  if (settings && settings->VoiceCut && message && message->IsFinish() && core::SoundManager::Instance) {
    core::SoundManager::StopVoices(std::string("ADV"));
  }
}

}  // namespace

// Starting a new observation drops the previous one, so clicks reach only the subscribers of the
// latest call.
core::Observable<int64_t> ClickObserver::Observe() {
  Clear();
  if (!windowManager) core::Debug::LogError("Failal Error: windowManager is not set. at ClickObserver#Observe");
  // The weak pointer lets a replaced stream die. Subscribing to it afterwards gives an empty
  // disposable and no clicks.
  std::weak_ptr<Stream> stream = _clicked;
  return core::Observable<int64_t>([stream](const core::Observable<int64_t>::Emitter& sink) {
    auto s = stream.lock();
    if (!s) return core::Disposable([] {});
    const uint64_t id = s->nextId++;
    s->observers.emplace_back(id, [sink](const int64_t& value) {
      ADVManager* manager = ADVManager::Instance();
      IMessageController* message = manager ? manager->CurrentMessageController() : nullptr;
      // A click while the text is still typing completes it and goes no further.
      if (message && !message->Skip()) return;
      sink->Next(value);
    });
    return core::Disposable([stream, id] {
      if (auto s = stream.lock()) {
        // Looked up by id, because positions in the list shift as other observers leave.
        std::erase_if(s->observers, [id](const auto& o) { return o.first == id; });
      }
    });
  });
}

// Passes on at most `n` clicks and then completes. Earlier observers are cut off when this is
// called, not when the result is subscribed to.
core::Observable<int64_t> ClickObserver::Observe(int n) {
  core::Observable<int64_t> source = Observe();
  return core::Observable<int64_t>([source, n](const core::Observable<int64_t>::Emitter& sink) {
    if (n <= 0) {
      sink->Completed();
      return core::Disposable([] {});
    }
    auto count = std::make_shared<int>(0);
    return source.Subscribe([sink, count, n](const int64_t& v) {
      // Completing does not drop the source subscription here, so later clicks still arrive. With
      // `n` 2 the third one stops at this check.
      if (*count >= n) return;
      ++*count;
      sink->Next(v);
      if (*count >= n) sink->Completed();
    });
  });
}

// Cancels a press that is still being timed, but leaves a hold already running; KillTouchEvent
// ends that too.
void ClickObserver::Clear() {
  Clickevent.Dispose();
  Clickevent = core::Disposable();
  _timerPending = false;
  _clicked = std::make_shared<Stream>();
}

void ClickObserver::KillTouchEvent() {
  Clear();
  if (_touchEvent) EndHold();
}

bool ClickObserver::hasClickEvent() const { return !_clicked->observers.empty(); }

void ClickObserver::Emit() {
  // Subscribers added or removed while a click is delivered see the next one.
  auto stream = _clicked;
  auto observers = stream->observers;
  for (auto& [id, onNext] : observers) onNext(0);
}

void ClickObserver::OnPointerClick() {
  ADVManager* manager = ADVManager::Instance();
  // `_holdSkip` outlives the release and is reset by the next pointer down, so the click that
  // comes with the end of a hold does not advance the story.
  if (_holdSkip || !manager || !manager->presentation.bustshots) return;
  if (manager->presentation.bustshots->MovingByLastEvent()) manager->presentation.bustshots->LastEventSkip();
  auto* settings = core::UserSettingsManager::Instance;
  if (settings && settings->AutoTapStop) {
    if (manager->Skip > 0) manager->Skip = -1;
    manager->AutoMode = false;
    engine::platform::Screen::SetSleepTimeout(engine::platform::Screen::kSystemSetting);
  }
  if (TakenByWaitOrHiddenWindow(*manager)) return;
  const bool backlogShown = manager->presentation.backlog && manager->presentation.backlog->IsShown();
  // A player's click counts only while the story is active and has caught up with its load point.
  // OnClick, called by code, does not ask for either.
  if (!backlogShown && canClick && manager->Active && manager->IsLoadEnd()) {
    // Set before the observers run, so that what they start already sees the normal mode.
    manager->Skip = -1;
    Emit();
    CutVoice(settings, manager->CurrentMessageController());
  }
}

// `skipCancel` ends skipping; without it Skip stays and the message is finished instead.
// `cancelAutoMode` has an effect only when the player's AutoTapStop setting is on.
void ClickObserver::OnClick(bool skipCancel, bool cancelAutoMode) {
  ADVManager* manager = ADVManager::Instance();
  if (!manager) return;
  if (manager->presentation.bustshots && manager->presentation.bustshots->MovingByLastEvent()) {
    manager->presentation.bustshots->LastEventSkip();
  }
  auto* settings = core::UserSettingsManager::Instance;
  if (settings && settings->AutoTapStop && cancelAutoMode) manager->SetAutoMode(false);
  if (TakenByWaitOrHiddenWindow(*manager)) return;
  const bool dialogShown = manager->presentation.scene && manager->presentation.scene->IsDialogShown();
  const bool backlogShown = manager->presentation.backlog && manager->presentation.backlog->IsShown();
  if (dialogShown || backlogShown || !canClick) return;
  IMessageController* message = manager->CurrentMessageController();
  if (skipCancel) {
    manager->Skip = -1;
  } else if (message) {
    message->SetFinish();
  }
  Emit();
  CutVoice(settings, message);
}

void ClickObserver::OnPointerDown() {
  _holdSkip = false;
  _pointerDown = true;
  _timerPending = true;
  // Unscaled time keeps the length of the press independent of the game's time scale.
  _pressedAt = engine::Time::unscaledTime();
}

void ClickObserver::OnPointerUp() {
  _pointerDown = false;
  // A release before the hold time just drops the timer, and the press remains a plain click.
  _timerPending = false;
  if (_touchEvent) EndHold();
}

void ClickObserver::EndHold() {
  // Cleared first, because SetSkipMode sends a click whose observers may call KillTouchEvent,
  // which would end the hold a second time.
  _touchEvent = false;
  Haptics::Impact(HapticStrength::Medium);
  if (ADVManager* manager = ADVManager::Instance()) manager->SetSkipMode(-1, false);
}

void ClickObserver::Update() {
  if (_timerPending && _pointerDown && engine::Time::unscaledTime() - _pressedAt >= kHoldSeconds) {
    // The timer fires once for a press. Without a manager or settings the press is used up and no
    // hold begins.
    _timerPending = false;
    ADVManager* manager = ADVManager::Instance();
    auto* settings = core::UserSettingsManager::Instance;
    if (manager && settings) {
      _holdSkip = true;
      manager->SetSkipMode(settings->SkipSpeed, true);
      Haptics::Impact(HapticStrength::Light);
      _touchEvent = true;
    }
  }
  if (_touchEvent && _pointerDown) SpeedUpdate();
}

// Sets the skip speed anew each frame of a hold. Without pressure support it is the player's
// setting; when no touch is reported, Skip keeps its last value.
void ClickObserver::SpeedUpdate() {
  ADVManager* manager = ADVManager::Instance();
  auto* settings = core::UserSettingsManager::Instance;
  if (!manager || !Definitions::Instance() || !settings) return;
  int speed = settings->SkipSpeed;
  if (Definitions::CanUseForceTouch()) {
    if (engine::ui::TouchInput::TouchCount() == 0) return;
    auto touch = engine::ui::TouchInput::GetTouch(0);
    // A device that reports no maximum counts as reporting no pressure.
    if (touch.maximumPossiblePressure > 0) {
      const double ratio = std::clamp(static_cast<double>(touch.pressure) / touch.maximumPossiblePressure, 0.0, 1.0);
      // Pressing harder lowers the number, down to 1. With SkipSpeed 5, no pressure gives 5, half
      // gives 5 - 2 = 3 and full gives 1. Halves round to even: SkipSpeed 6 at half pressure gives
      // 6 - 2 = 4.
      speed = settings->SkipSpeed -
              static_cast<int>(base::RoundHalfToEven(ratio * static_cast<double>(settings->SkipSpeed - 1)));
      speed = static_cast<int>(base::RoundHalfToEven(static_cast<double>(speed)));
      // Skip still holds the last frame's speed here, so the device taps on reaching or leaving 1
      // and not in each frame between.
      if (speed == 1 && manager->Skip != 1) Haptics::Impact(HapticStrength::Heavy);
      if (manager->Skip == 1 && speed > 1) Haptics::Impact(HapticStrength::Medium);
    }
  }
  manager->Skip = speed;
}

void ClickObserver::OnDestroy() {
  Clickevent.Dispose();
  // A fresh stream releases the observers and keeps the pointer non-null for hasClickEvent and
  // Emit.
  _clicked = std::make_shared<Stream>();
}

}  // namespace adv::manager
