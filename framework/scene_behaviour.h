// Base of every screen behaviour: awaitable lifecycle steps, progress and consent.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"
#include "engine/task/progress.h"
#include "engine/task/task.h"

namespace core {

class SceneState;

enum class ChangeSceneType { Change = 0, Next = 1, Back = 2 };

using ProgressReporter = engine::IProgress<float>;

class SceneBehaviour : public engine::Component {
 public:
  ~SceneBehaviour() override;
  using ChangeSceneType = core::ChangeSceneType;

  // Steps run by the screen state; the defaults complete at once.
  virtual engine::Task<void> InitializeAsync() { return engine::CompletedTask(); }
  virtual engine::Task<void> ReleaseAsync() { return engine::CompletedTask(); }
  virtual engine::Task<void> LoadAsync(SceneState& state) {
    (void)state;
    return engine::CompletedTask();
  }
  virtual engine::Task<void> UnloadAsync() { return engine::CompletedTask(); }
  // False vetoes the change away from this screen.
  virtual engine::Task<bool> PrepareChangeScene(ChangeSceneType type, std::string address) {
    (void)type;
    (void)address;
    return engine::TaskFromResult(true);
  }

  // Framework entry points: keep the step's reporter, then run the step. Load ends by
  // reporting 100.
  engine::Task<void> _InitializeAsync(std::shared_ptr<ProgressReporter> progress);
  engine::Task<void> _LoadAsync(SceneState& state, std::shared_ptr<ProgressReporter> progress);

  // Reports this screen's percentage of the running step (to the last step's reporter).
  engine::Task<void> Process(float percentage);

  // A music clip by name: the master music row whose File is `bgmName` (its address, no other
  // fallback), else "Bgm/<name>.wav", else the story engine's resource loader. The clip is
  // handed over (no longer counted); null when nothing was found.
  static engine::Task<engine::media::AudioClipPtr> LoadBgmAudioClip(std::string bgmName, bool showError = true);
  // Plays "SE/<address>.wav" once on a system sound channel; does not wait.
  void PlaySystemSE(const std::string& address);

 private:
  std::shared_ptr<ProgressReporter> _progress;
};

}  // namespace core
