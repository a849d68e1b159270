// A video shown in the UI: the player decodes into a render texture that a raw image shows.
// Playing is awaitable in three stages (prepared, first frame shown, finished), a frame range
// of one video file can be played, and named clips packed in one video play with an animator
// state of the same name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"
#include "engine/media/video_player.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "framework/scene_behaviour.h"

namespace kavro::controls::videoimage {

// Needs a UI rectangle, a video player and a raw image on its object.
class VideoImage : public engine::CloneableComponent<VideoImage> {
 public:
  bool PlayOnAwake = false;
  bool PlayOnEnable = false;

  VideoImage();
  VideoImage(const VideoImage& other);
  ~VideoImage() override;

  engine::RectTransform* RectTransform();
  engine::media::VideoPlayer* VideoPlayer();
  engine::ui::RawImage* RawImage();
  const engine::media::RenderTexturePtr& RenderTexture() const { return _renderTexture; }
  bool IsPlaying() const { return _isPlaying; }

  virtual void Hide();
  virtual void Show();
  // Completes when the player is prepared; a later Prepare or Stop cancels it.
  virtual engine::Task<int> Prepare();
  // Completes when frame `startFrame` is shown; fails with the cancellation when stopped before.
  // An end frame of -1 plays to the end of the video.
  engine::Task<int> Play(std::int64_t startFrame, std::int64_t endFrame,
                         std::shared_ptr<engine::media::Material> material, bool autoHide);
  engine::Task<int> Play(std::shared_ptr<engine::media::Material> material, bool autoHide) {
    return Play(0, -1, std::move(material), autoHide);
  }
  // The pending finish while the player plays, else completed.
  virtual engine::Task<int> WaitFinish();
  // Stops at once and cancels every pending stage.
  virtual void Stop();

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  virtual void OnDestroyHook();

 private:
  using Source = std::optional<engine::TaskCompletionSource<int>>;
  engine::Task<void> OnStarted();
  engine::Task<int> WaitFirstFrame(engine::Ref<engine::media::VideoPlayer> watched);
  void ListenForStart(engine::media::VideoPlayer& player);
  void ListenForLoopPoint(engine::media::VideoPlayer& player);
  void Finish();
  void CancelPending();
  void Unlisten();
  static void Cancel(Source& source);

  engine::Ref<engine::Node> _rectTransform;
  engine::Ref<engine::media::VideoPlayer> _videoPlayer;
  engine::Ref<engine::ui::RawImage> _rawImage;
  engine::media::RenderTexturePtr _renderTexture;
  Source _prepareCompletedTask, _startedTask, _finishedTask;
  int _prepareHandler = 0, _startedHandler = 0, _loopHandler = 0;
  bool _isPlaying = false;
  std::int64_t _startFrame = -1;
  std::int64_t _endFrame = -1;
  bool _autoHide = false;
  float _endTime = 0;
 public:
  using RefFields = engine::RefFields<&VideoImage::_rectTransform,
                                      &VideoImage::_videoPlayer,
                                      &VideoImage::_rawImage>;
};

class VideoClipImage : public engine::CloneableComponent<VideoClipImage, VideoImage> {
 public:
  struct Clip {
    std::string Name;
    std::int64_t Frame = 0;   // length in frames
    std::int64_t Margin = 0;  // frames before the next clip
    std::shared_ptr<engine::media::Material> Material;
  };
  std::vector<Clip> Clips;

  // Plays the named clip's frames, then its animator state; an unknown name plays nothing.
  engine::Task<int> Play(std::string clipName, bool autoHide);
  void Hide() override;

 protected:
  void OnDestroyHook() override;

 private:
  engine::media::Animator* Animator();
  engine::Ref<engine::media::Animator> _animator;
 public:
  using RefFields = engine::RefFields<&VideoClipImage::_animator>;
};

// A minimal screen that plays one named clip.
class VideoImageScene : public ::core::SceneBehaviour {
 public:
  engine::Ref<class VideoClipImage> VideoClipImage;

  // Hides the header menu after the base initialisation.
  engine::Task<void> InitializeAsync() override;
  // Fire and forget: prepares, then plays the clip with auto-hide.
  void Play(std::string clipName);

 private:
  engine::Task<void> PlayAsync(std::string clipName);
};

}  // namespace kavro::controls::videoimage
