/*
 * Runs one movie at a time through a chain of callbacks: Play picks the source and asks the player
 * to prepare, Prepared starts it, and the started listener sets isPlaying. From then on Update
 * watches the player every frame and calls Stop once the movie is over. Taps, a hold that runs
 * past the end, and failures lead to the same Stop, which tidies up and then publishes the end.
 * Holds and tap windows run as coroutines beside this chain; FastForwardEvent identifies the
 * current hold.
 */
#include "scenes/story/presentation/video_controller.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/loop/time.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/debug_manager.h"
#include "scenes/story/resource_manager.h"

namespace adv {

using manager::ResourceManager;

// The coroutines are cancelled first, and the listeners come off while the player reference still
// leads to the player.
void VideoController::OnDestroy() {
  CancelFastForward();
  _tapTimers.Cancel();
  if (engine::media::VideoPlayer* p = player.Get()) DetachFrom(*p);
  image = nullptr;
  player = nullptr;
  source = nullptr;
}

engine::Task<void> VideoController::Play(std::string filename, int canSkipTapCount, bool fastForward, float volume) {
  CanFastForward = fastForward;
  CanSkipTapCount = canSkipTapCount;
  tapCount = 0;
  // A new movie fast-forwards from its own start.
  prevSkipTime = 0;
  _endPending = false;
  GetNode()->SetActive(true);
  player = GetComponent<engine::media::VideoPlayer>();
  image = GetComponent<engine::ui::RawImage>();
  source = GetComponent<engine::media::AudioSource>();
  if (engine::ui::RawImage* shown = image.Get()) shown->SetEnabled(false);
  engine::media::VideoPlayer* p = player.Get();
  if (!p) {
    Failed("no video player for " + filename);
    co_return;
  }
  DetachFrom(*p);
  // A movie still playing gives way.
  CancelFastForward();
  // The replaced movie ends without an event: with isPlaying false, Update ignores the stopped
  // player until the new movie's started listener sets the flag again.
  isPlaying = false;
  p->Stop();

  const auto external = ResourceManager::ReadExternalResource() ? ResourceManager::ResolveLocationExternal(filename)
                                                                 : std::nullopt;
  // The packaged movie wins when a name exists in both places; the file address is used only if
  // the packaged lookup finds nothing.
  _fromFile = external && !ResourceManager::ResolveLocationAddressables(filename);
  if (_fromFile) {
    p->source = engine::media::VideoSource::Url;
    p->url = "file://" + *external;
    p->clip = nullptr;
  } else {
    engine::media::VideoClipPtr clip = co_await ResourceManager::LoadMovie(filename, true);
    // The load may suspend this coroutine for several frames, so the player is looked up again
    // instead of trusting the earlier pointer.
    p = player.Get();
    if (!p) co_return;
    if (!clip) {
      Failed("movie could not be loaded: " + filename);
      co_return;
    }
    p->source = engine::media::VideoSource::VideoClip;
    p->clip = std::move(clip);
    p->url.clear();
  }

  p->SetControlledAudioTrackCount(0);
  p->SetControlledAudioTrackCount(1);
  p->EnableAudioTrack(0, true);
  p->audioOutputMode = engine::media::VideoAudioOutputMode::AudioSource;
  p->SetTargetAudioSource(0, source.Get());
  if (engine::media::AudioSource* sound = source.Get()) {
    const core::UserSettingsManager* settings = core::UserSettingsManager::Instance;
    // The two volumes multiply: a voice volume of 0.6 and a movie volume of 0.5 give 0.3. Without
    // settings the movie's own volume stands.
    sound->volume = (settings ? settings->VoiceVolume() : 1.0f) * volume;
  }

  // Both listeners are in place before Prepare, so neither an early error nor an early completion
  // is missed.
  _errorHandler = p->AddErrorReceived(engine::WhileAlive(this, [](VideoController* c, engine::media::VideoPlayer& v) {
    c->Failed(v.error());
  }));
  _prepareHandler = p->AddPrepareCompleted(
      engine::WhileAlive(this, [](VideoController* c, engine::media::VideoPlayer&) { c->Prepared(); }));
  p->Prepare();
}

void VideoController::Prepared() {
  engine::media::VideoPlayer* p = player.Get();
  if (!p) return;
  p->RemovePrepareCompleted(_prepareHandler);
  _prepareHandler = 0;
  // isPlaying waits for the player's own started signal. Set any earlier, it would let Update see
  // a player that is not yet running and take that for the end.
  _startHandler = p->AddStarted(engine::WhileAlive(this, [](VideoController* c, engine::media::VideoPlayer& v) {
    v.RemoveStarted(c->_startHandler);
    c->_startHandler = 0;
    c->isPlaying = true;
  }));
  p->Play();
}

void VideoController::Failed(const std::string& reason) {
  manager::DebugManager::LogWarning(reason, "");
  // The story listens for the end once Play has completed: end on the next frame.
  _endPending = true;
}

void VideoController::Update() {
  // Tested before isPlaying, because a movie that failed to load never set that flag.
  if (_endPending) {
    _endPending = false;
    Stop();
    return;
  }
  if (!isPlaying) return;
  engine::media::VideoPlayer* p = player.Get();
  if (!p) {
    Stop();
    return;
  }
  if (p->isPlaying()) {
    // Play disabled the image; it comes on only once the player has a picture to show.
    if (engine::ui::RawImage* shown = image.Get(); shown && p->texture()) {
      shown->texture = p->texture();
      shown->SetEnabled(true);
    }
  }
  const std::int64_t count = p->frameCount();
  // Frames count from 0. With 20 frames, a file movie ends as soon as frame 19 is current (19 + 1
  // >= 20), while a packaged one stays at 19 < 20 and ends when the player stops. A frame count of
  // 0 leaves the player's stopping as the only sign.
  const std::int64_t reached = p->frame() + (_fromFile ? 1 : 0);
  if (!p->isPlaying() || (count > 0 && reached >= count)) Stop();
}

void VideoController::Stop() {
  isPlaying = false;
  // The controller tidies up before anyone hears of the end.
  OnEnded();
  // Comes last so that a listener may start the next movie at once; tidying up afterwards would
  // stop that movie and switch the node off.
  EndOfMovieSubject.Next(0);
}

void VideoController::OnEnded() {
  CancelFastForward();
  if (engine::media::VideoPlayer* p = player.Get()) {
    p->Stop();
    p->clip = nullptr;
    p->url.clear();
    DetachFrom(*p);
  }
  if (engine::ui::RawImage* shown = image.Get()) {
    shown->texture = nullptr;
    shown->SetEnabled(false);
  }
  isPlaying = false;
  _endPending = false;
  GetNode()->SetActive(false);
}

// ---- holding -------------------------------------------------------------------------------

void VideoController::OnDown() {
  // A second press during a hold leaves the running hold and its start time alone.
  if (FastForwardEvent) return;
  engine::media::VideoPlayer* p = player.Get();
  // Starts from the furthest jump, even if the player's clock is behind it: with prevSkipTime at
  // 11 and the player at 2, the first jump goes to 16.
  const double t0 = std::max(prevSkipTime, p ? p->time() : 0.0);
  if (!CanFastForward) return;
  FastForwardEvent = std::make_shared<engine::CancellationTokenSource>();
  engine::Forget(FastForward(t0, FastForwardEvent));
}

void VideoController::OnUp() { CancelFastForward(); }

void VideoController::DetachFrom(engine::media::VideoPlayer& p) {
  p.RemovePrepareCompleted(_prepareHandler);
  p.RemoveStarted(_startHandler);
  p.RemoveErrorReceived(_errorHandler);
  // Zeroed so that a later call does not remove listeners by outdated ids.
  _prepareHandler = _startHandler = _errorHandler = 0;
}

void VideoController::CancelFastForward() {
  // The field is emptied before Cancel, so a run that wakes up from it already finds itself no
  // longer current.
  if (auto run = std::exchange(FastForwardEvent, nullptr)) run->Cancel();
}

engine::Task<void> VideoController::FastForward(double t0, std::shared_ptr<engine::CancellationTokenSource> run) {
  const double start = engine::Time::timeAsDouble();
  // A run is live only while its own source is the current one; a release, a stop or a newer hold
  // ends it.
  auto live = [this, run] { return FastForwardEvent == run && isPlaying && player && player->isPlaying(); };
  try {
    for (int step = 1; live(); ++step) {
      // Due times are counted from the start of the hold, so uneven frames do not add up to a
      // drift. The small tolerance below absorbs rounding in the clock.
      const double due = start + static_cast<double>(step * kFastForwardStepMs) / 1000.0;
      co_await engine::WaitUntil([due] { return engine::Time::timeAsDouble() + 1e-6 >= due; }, run->Token());
      if (!live()) break;
      // The first 250 ms play on normally, so a short press jumps nowhere. At 500 ms step 2 lands
      // on t0 + 5 s, at 750 ms step 3 on t0 + 7.5 s.
      if (step < 2) continue;
      engine::media::VideoPlayer* p = player.Get();
      // Freezes the picture between jumps; the speed goes back to 1 after the loop, however the
      // hold ends.
      p->playbackSpeed = 0;
      const double to = t0 + step * kSkipSeconds;
      prevSkipTime = to;
      const double rate = p->frameRate();
      // 300 frames at 10 a second give 30 s. An unknown rate gives 0, so the first jump ends the
      // movie.
      const double length = rate > 0 ? static_cast<double>(p->frameCount()) / rate : 0;
      if (to >= length) {
        Stop();
        break;
      }
      p->SetTime(to);
    }
  } catch (const engine::OperationCanceledException&) {
  }
  if (engine::media::VideoPlayer* p = player.Get()) p->playbackSpeed = 1;
  // Clears the field only if it still holds this run's source, since a newer hold may have put its
  // own there.
  if (FastForwardEvent == run) FastForwardEvent = nullptr;
}

// ---- tapping -------------------------------------------------------------------------------

void VideoController::OnClick() {
  if (CanSkipTapCount == 0) return;
  ++tapCount;
  // With three taps needed, taps at 0, 0.3 and 0.6 s fail: the first tap's window closes at 0.5 s
  // and sets the count to 0, so the last tap counts as 1. Taps at 0, 0.2 and 0.45 s succeed.
  engine::Forget(TapWindow(_tapTimers.Token()));
  if (tapCount == CanSkipTapCount) Stop();
}

engine::Task<void> VideoController::TapWindow(engine::CancellationToken token) {
  try {
    co_await engine::Delay(kTapWindowMs, token);
  } catch (const engine::OperationCanceledException&) {
    // Cancelled only by OnDestroy, so it leaves without touching the controller.
    co_return;
  }
  tapCount = 0;
}

}  // namespace adv
