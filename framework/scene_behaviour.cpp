/*
 * Runs a screen's initialize and load steps with a progress reporter kept in the behaviour, and
 * finds music clips and system sounds by name. Each entry point stores its reporter before
 * awaiting the overridable step, so Process calls made inside that step reach it.
 */
#include "framework/scene_behaviour.h"

#include "data/data_context.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/framework_services.h"
#include "framework/scene_state.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"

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

engine::Task<engine::media::AudioClipPtr> SceneBehaviour::LoadBgmAudioClip(std::string bgmName, bool showError) {
  using engine::media::AudioClip;
  using kavro::addressable::AddressablesUtil;
  auto master = kavro::data::DataContext::Master();
  if (master && master->Bgms() && !master->Bgms()->Items().empty()) {
    std::string address;
    bool found = false;
    for (const auto& row : master->Bgms()->Items()) {
      if (row && row->File() == bgmName) {
        // Copied out of the row so that the await below does not depend on the row.
        address = row->Address();
        // A flag rather than a test on the address: a matching row with an empty address must
        // still end the search without a fallback.
        found = true;
        break;
      }
    }
    if (found) {
      auto clip = co_await AddressablesUtil::LoadAsset<AudioClip>(address);
      if (clip) AddressablesUtil::DelegateAsset(clip);
      co_return clip;
    }
  }
  std::string fallback = "Bgm/" + bgmName + ".wav";
  auto clip = co_await AddressablesUtil::LoadAsset<AudioClip>(fallback);
  if (!clip) clip = co_await Services().LoadStoryResourceClip(bgmName, showError);
  if (clip) AddressablesUtil::DelegateAsset(clip);
  co_return clip;
}

void SceneBehaviour::PlaySystemSE(const std::string& address) {
  // The task is dropped, so a caller cannot learn whether the sound played.
  engine::Forget(SoundManager::PlaySystemSE("SE/" + address + ".wav", -1, 1, {}));
}

SceneBehaviour::~SceneBehaviour() = default;

}  // namespace core
