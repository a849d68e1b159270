#include "framework/scene_behaviour.h"

#include "framework/scene_state.h"

namespace core {

engine::Task<void> SceneBehaviour::_InitializeAsync(std::shared_ptr<ProgressReporter> progress) {
  _progress = std::move(progress);
  co_await InitializeAsync();
}

engine::Task<void> SceneBehaviour::_LoadAsync(SceneState& state, std::shared_ptr<ProgressReporter> progress) {
  _progress = std::move(progress);
  co_await LoadAsync(state);
  if (_progress) _progress->Report(100);
}

engine::Task<void> SceneBehaviour::Process(float percentage) {
  if (_progress) _progress->Report(percentage);
  return engine::CompletedTask();
}

}  // namespace core
