/*
 * Takes one video through prepare, start and finish, each stage held by a completion source that
 * Stop cancels. Play hides the image, awaits Prepare if needed, sets the frame range and starts
 * the player; the started event then runs OnStarted, which waits for a real frame, shows the image
 * and completes the start. Update and the loop point event both end in Finish. A handler id of 0
 * means not registered. VideoClipImage turns a clip name into a frame range for this, and
 * VideoImageScene prepares and plays one clip.
 */
#include "ui/widgets/video_image.h"

#include <algorithm>

#include "engine/core/rect_transform.h"
#include "engine/core/while_alive.h"
#include "engine/loop/time.h"
#include "engine/task/when_all.h"
#include "framework/framework_services.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/user_settings_manager.h"

namespace kavro::controls::videoimage {

// Beyond the base part a copy takes just the two flags. The texture, handler ids and pending
// sources stay with the source object, and component references are looked up again on first use.
VideoImage::VideoImage(const VideoImage& other)
    : engine::CloneableComponent<VideoImage>(other), PlayOnAwake(other.PlayOnAwake), PlayOnEnable(other.PlayOnEnable) {}

VideoImage::~VideoImage() = default;

engine::RectTransform* VideoImage::RectTransform() {
  if (!_rectTransform && GetNode()) _rectTransform = engine::Ref<engine::Node>(GetNode());
  engine::Node* n = _rectTransform.Get();
  return n ? n->GetRectTransform() : nullptr;
}

engine::media::VideoPlayer* VideoImage::VideoPlayer() {
  if (!_videoPlayer && GetNode()) _videoPlayer = GetComponent<engine::media::VideoPlayer>();
  return _videoPlayer.Get();
}

engine::ui::RawImage* VideoImage::RawImage() {
  if (!_rawImage && GetNode()) _rawImage = GetComponent<engine::ui::RawImage>();
  return _rawImage.Get();
}

void VideoImage::Show() {
  if (auto* image = RawImage()) image->SetEnabled(true);
}

void VideoImage::Hide() {
  if (auto* image = RawImage()) image->SetEnabled(false);
}

void VideoImage::Start() {
  if (PlayOnAwake) engine::Forget(Play(nullptr, false));
}

void VideoImage::OnEnable() {
  // Without a settings manager nothing starts here; Start has no such condition, and Play then
  // uses volume 1.
  if (PlayOnEnable && ::core::UserSettingsManager::Instance) engine::Forget(Play(nullptr, false));
}

void VideoImage::Cancel(Source& source) {
  if (!source) return;
  // The source leaves the field before it is cancelled, so an awaiter resumed by the cancellation
  // can already put a new one there. A moved-from optional still counts as set, hence the reset.
  engine::TaskCompletionSource<int> pending = std::move(*source);
  source.reset();
  pending.TrySetCanceled();
}

engine::Task<int> VideoImage::Prepare() {
  Hide();
  engine::media::VideoPlayer* player = VideoPlayer();
  if (!player) return engine::TaskFromResult(0);
  player->SetEnabled(true);
  if (!_renderTexture) {
    engine::RectTransform* rect = RectTransform();
    engine::Vector2 size = rect ? rect->RectSize() : engine::Vector2{};
    // The video's own size wins; a player that reports 0 falls back to the rectangle, so 320.7
    // wide becomes 320. The texture is never smaller than 1 by 1.
    int width = player->width() != 0 ? player->width() : static_cast<int>(size.x);
    int height = player->height() != 0 ? player->height() : static_cast<int>(size.y);
    _renderTexture = std::make_shared<engine::media::RenderTexture>(std::max(width, 1), std::max(height, 1), 0,
                                                                    engine::media::RenderTextureFormat::ARGB32);
    player->targetTexture = _renderTexture;
    if (auto* image = RawImage()) image->texture = _renderTexture;
  } else {
    // A reused texture is cleared so that the last picture of the previous playback does not
    // remain in it.
    std::fill(_renderTexture->Pixels().begin(), _renderTexture->Pixels().end(), engine::media::Pixel{});
  }
  if (player->isPrepared()) return engine::TaskFromResult(0);
  Cancel(_prepareCompletedTask);
  if (_prepareHandler) player->RemovePrepareCompleted(_prepareHandler);
  _prepareCompletedTask.emplace();
  // The task is taken and the handler added before the player starts preparing, because the
  // handler empties the field when it completes the source.
  engine::Task<int> task = _prepareCompletedTask->GetTask();
  _prepareHandler = player->AddPrepareCompleted(engine::WhileAlive(this, [](VideoImage* image, engine::media::VideoPlayer& p) {
    p.RemovePrepareCompleted(image->_prepareHandler);
    image->_prepareHandler = 0;
    Source pending = std::move(image->_prepareCompletedTask);
    image->_prepareCompletedTask.reset();
    if (pending) pending->TrySetResult(0);
  }));
  player->Prepare();
  return task;
}

engine::Task<int> VideoImage::Play(std::int64_t startFrame, std::int64_t endFrame,
                                   std::shared_ptr<engine::media::Material> material, bool autoHide) {
  Hide();
  if (auto* image = RawImage()) image->material = material;
  engine::media::VideoPlayer* player = VideoPlayer();
  if (!player) co_return 0;
  player->SetEnabled(true);
  auto* settings = ::core::UserSettingsManager::Instance;
  player->SetDirectAudioVolume(0, settings ? settings->BGMVolume() : 1.0f);
  _autoHide = autoHide;
  // Stop also cancels the stages of the running playback, so anyone still awaiting them gets the
  // cancellation.
  if (player->isPlaying()) Stop();
  if (!player->isPrepared()) {
    try {
      co_await Prepare();
    } catch (const engine::OperationCanceledException&) {
      // A later Stop or Prepare cancelled the wait; playing goes on.
    }
  }
  // The player may have gone during the wait, so the pointer from before it is not reused.
  player = VideoPlayer();
  if (!player) co_return 0;
  Cancel(_startedTask);
  _startedTask.emplace();
  // Held locally because OnStarted moves the source out of the field before completing it.
  engine::Task<int> started = _startedTask->GetTask();
  _startFrame = startFrame;
  _endFrame = endFrame;
  player->SetFrame(startFrame);
  ListenForStart(*player);
  player->Play();
  co_await started;
  co_return 0;
}

// Lambdas are built outside coroutine bodies: GCC 12 destroys lambda temporaries there twice.
engine::Task<int> VideoImage::WaitFirstFrame(engine::Ref<engine::media::VideoPlayer> watched) {
  // A playing player at frame -1 has no picture yet. The lambda holds a reference, not a pointer,
  // so a destroyed player ends the wait, as does one that stops playing.
  return ::core::MonoBehaviourExtensions::WaitWhile(this, [watched] {
    engine::media::VideoPlayer* p = watched.Get();
    return p && p->isPlaying() && p->frame() == -1;
  });
}

engine::Task<void> VideoImage::OnStarted() {
  engine::media::VideoPlayer* player = VideoPlayer();
  if (!player) co_return;
  player->RemoveStarted(_startedHandler);
  _startedHandler = 0;
  ListenForLoopPoint(*player);
  Cancel(_finishedTask);
  // Created before the start is reported, so that WaitFinish called right after Play finds it.
  _finishedTask.emplace();
  engine::Ref<engine::media::VideoPlayer> watched(player);
  engine::Task<int> firstFrame = WaitFirstFrame(watched);
  co_await firstFrame;
  if (!watched.Get()) co_return;
  // Showing the image earlier would reveal the cleared texture.
  Show();
  Source started = std::move(_startedTask);
  _startedTask.reset();
  _isPlaying = true;
  float now = engine::Time::time();
  double frameRate = watched->frameRate();
  // The end time backs up the frame check in Update. Frames 30 to 89 at 30 per second are 60
  // frames, so it lies 2 seconds ahead; without an end frame or a usable rate it is a day ahead.
  _endTime = _endFrame < 0 || frameRate <= 0
                 ? now + 86400.0f
                 : now + static_cast<float>(static_cast<double>(_endFrame - _startFrame + 1) / frameRate);
  if (started) started->TrySetResult(0);
}

void VideoImage::ListenForStart(engine::media::VideoPlayer& player) {
  // Replacing the old handler keeps a repeated Play from running OnStarted twice for one start.
  if (_startedHandler) player.RemoveStarted(_startedHandler);
  _startedHandler = player.AddStarted(
      engine::WhileAlive(this, [](VideoImage* image, engine::media::VideoPlayer&) { engine::Forget(image->OnStarted()); }));
}

void VideoImage::ListenForLoopPoint(engine::media::VideoPlayer& player) {
  if (_loopHandler) player.RemoveLoopPointReached(_loopHandler);
  _loopHandler = player.AddLoopPointReached(
      engine::WhileAlive(this, [](VideoImage* image, engine::media::VideoPlayer&) { image->Finish(); }));
}

void VideoImage::Update() {
  if (!_isPlaying) return;
  engine::media::VideoPlayer* player = VideoPlayer();
  if (!player) return;
  // Playback can begin before the seek to the start frame has taken effect, so it is pushed
  // forward again here.
  if (player->frame() < _startFrame) player->SetFrame(_startFrame);
  // Playback goes on while the player runs, the end frame is not reached and the time is not up.
  // With an end frame of 89, reaching frame 89 ends it.
  if (player->isPlaying() && (_endFrame < 0 || player->frame() < _endFrame) && engine::Time::time() <= _endTime) {
    return;
  }
  player->SetFrame(_endFrame);
  player->Stop();
  // Must come before the flag is cleared, since Finish does nothing once _isPlaying is false.
  Finish();
  _isPlaying = false;
}

void VideoImage::Finish() {
  if (!_isPlaying) return;
  if (auto* player = VideoPlayer(); player && _loopHandler) player->RemoveLoopPointReached(_loopHandler);
  _loopHandler = 0;
  _endFrame = -1;
  if (_autoHide) Hide();
  // Emptied before completion, so that a resumed awaiter does not find the old source in the
  // field.
  Source finished = std::move(_finishedTask);
  _finishedTask.reset();
  if (finished) finished->TrySetResult(0);
}

engine::Task<int> VideoImage::WaitFinish() {
  engine::media::VideoPlayer* player = VideoPlayer();
  // The source exists from OnStarted on; a call before that gets a completed task.
  if (player && player->isPlaying() && _finishedTask) return _finishedTask->GetTask();
  return engine::TaskFromResult(0);
}

void VideoImage::CancelPending() {
  Cancel(_prepareCompletedTask);
  Cancel(_startedTask);
  Cancel(_finishedTask);
}

void VideoImage::Unlisten() {
  // Reads the stored reference directly, so that teardown does not look the component up again.
  engine::media::VideoPlayer* player = _videoPlayer.Get();
  if (player) {
    if (_prepareHandler) player->RemovePrepareCompleted(_prepareHandler);
    if (_startedHandler) player->RemoveStarted(_startedHandler);
    if (_loopHandler) player->RemoveLoopPointReached(_loopHandler);
  }
  _prepareHandler = _startedHandler = _loopHandler = 0;
}

void VideoImage::Stop() {
  Hide();
  // Makes a Finish that still arrives do nothing: those waiting for the end get the cancellation,
  // not a completion.
  _isPlaying = false;
  // A stop also stops listening, so that a later play is not told twice.
  Unlisten();
  CancelPending();
  if (auto* player = VideoPlayer()) player->Stop();
}

void VideoImage::OnDestroy() { OnDestroyHook(); }

void VideoImage::OnDestroyHook() {
  if (_renderTexture) _renderTexture->Release();
  _renderTexture.reset();
  // Pending stages are cancelled so that no awaiter waits on a destroyed image.
  Unlisten();
  CancelPending();
  _rectTransform.Reset();
  _videoPlayer.Reset();
  _rawImage.Reset();
}

engine::media::Animator* VideoClipImage::Animator() {
  if (!_animator && GetNode()) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

engine::Task<int> VideoClipImage::Play(std::string clipName, bool autoHide) {
  // Clips lie one after another in the video. If the first has 60 frames and a margin of 10, the
  // second starts at 70, and with 30 frames it plays 70 to 99. Of two clips with the same name the
  // first is played.
  std::int64_t start = 0;
  for (const Clip& clip : Clips) {
    if (clip.Name == clipName) {
      std::shared_ptr<engine::media::Material> material = clip.Material;
      std::int64_t length = clip.Frame;
      co_await VideoImage::Play(start, start + length - 1, std::move(material), autoHide);
      // The awaited Play returns once the first frame is shown, so the animation starts together
      // with the picture.
      if (auto* animator = Animator()) animator->Play(clipName, 0, 0);
      co_return 0;
    }
    start += clip.Frame + clip.Margin;
  }
  co_return 0;
}

void VideoClipImage::Hide() {
  VideoImage::Hide();
  // Play, Prepare and Stop hide the image through this override, so each of them also puts the
  // animator back to "Idle".
  if (auto* animator = Animator()) animator->Play("Idle", 0, 0);
}

void VideoClipImage::OnDestroyHook() {
  VideoImage::OnDestroyHook();
  _animator.Reset();
}

engine::Task<void> VideoImageScene::InitializeAsync() {
  co_await ::core::SceneBehaviour::InitializeAsync();
  co_await ::core::Services().SetShellMenuEnabled(false, false, false);
}

void VideoImageScene::Play(std::string clipName) { engine::Forget(PlayAsync(std::move(clipName))); }

engine::Task<void> VideoImageScene::PlayAsync(std::string clipName) {
  // The member of the same name hides the type, so the type needs the class keyword here.
  class VideoClipImage* image = VideoClipImage.Get();
  if (!image) co_return;
  co_await image->Prepare();
  // The image may have been destroyed while it prepared, so the reference is checked again.
  if (VideoClipImage.Get()) co_await VideoClipImage->Play(std::move(clipName), true);
}

VideoImage::VideoImage() = default;

}  // namespace kavro::controls::videoimage
