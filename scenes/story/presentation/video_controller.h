// A movie inside a story, on a full-screen image, its sound through an audio source at the
// user's voice volume. A set number of quick taps ends it; where allowed, holding fast-forwards.
// The end, by itself or by the player, is published as an event (the value 0). The player,
// image and audio source sit on the controller's own object; the input area is a child graphic
// whose presses, releases and taps reach the controller.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref_fields.h"
#include "engine/media/audio_source.h"
#include "engine/media/video_player.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "framework/observable.h"
#include "scenes/story/story_presentation.h"

namespace adv {

class VideoController : public engine::CloneableComponent<VideoController>,
                        public manager::IVideoController,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IPointerClickHandler {
 public:
  // Taps of one series must land within this window of its first tap.
  static constexpr std::int64_t kTapWindowMs = 500;
  // A hold steps this often; from the second step on each step is kSkipSeconds further on.
  static constexpr std::int64_t kFastForwardStepMs = 250;
  static constexpr double kSkipSeconds = 2.5;

  engine::Ref<engine::ui::RawImage> image;
  engine::Ref<engine::media::VideoPlayer> player;
  engine::Ref<engine::media::AudioSource> source;
  bool CanFastForward = false;
  int CanSkipTapCount = 0;
  int tapCount = 0;
  bool isPlaying = false;
  // The movie time (seconds) the last fast-forward step reached.
  double prevSkipTime = 0;

  void Update() override;
  void OnDestroy() override;

  // Completes once playback has been asked for, not at its end. A movie that cannot be loaded
  // is reported and ends on the next frame.
  engine::Task<void> Play(std::string filename, int canSkipTapCount, bool fastForward, float volume) override;
  void Stop() override;
  // Observers hear of an end in the order they subscribed, after the controller itself.
  core::Observable<int> ObserveEndOfMovie() override { return EndOfMovieSubject.AsObservable(); }
  bool IsFastForwarding() const { return FastForwardEvent != nullptr; }

  void OnDown();
  void OnUp();
  void OnClick();
  void OnPointerDown(engine::ui::PointerEventData&) override { OnDown(); }
  void OnPointerUp(engine::ui::PointerEventData&) override { OnUp(); }
  void OnPointerClick(engine::ui::PointerEventData&) override { OnClick(); }

  using RefFields = engine::RefFields<&VideoController::image, &VideoController::player, &VideoController::source>;

 private:
  void OnEnded();
  void Prepared();
  void Failed(const std::string& reason);
  engine::Task<void> FastForward(double t0, std::shared_ptr<engine::CancellationTokenSource> run);
  engine::Task<void> TapWindow(engine::CancellationToken token);
  void CancelFastForward();
  // Drops this controller's listeners from the player.
  void DetachFrom(engine::media::VideoPlayer& p);

  core::Subject<int> EndOfMovieSubject;
  std::shared_ptr<engine::CancellationTokenSource> FastForwardEvent;
  // Every tap opens its own window; destroying the controller closes them.
  engine::CancellationTokenSource _tapTimers;
  // Set for a movie played from a file address: it ends one frame earlier.
  bool _fromFile = false;
  bool _endPending = false;
  int _prepareHandler = 0;
  int _startHandler = 0;
  int _errorHandler = 0;
};

}  // namespace adv
