/*
 * Keeps one process-wide table of hooks and wraps their use, so that callers need not test whether
 * a hook is set. Each wrapper asks its hook first and otherwise gives a neutral answer or loads
 * through AddressablesUtil.
 */
#include "framework/audio_hooks.h"

#include "framework/addressables_util.h"
#include "base/reset_registry.h"

namespace core {

using engine::media::AudioClip;
using engine::media::AudioClipPtr;
using kavro::addressable::AddressablesUtil;

AudioHooks& AudioHooks::Get() {
  static AudioHooks hooks;
  return hooks;
}

void AudioHooks::Reset() { Get() = AudioHooks{}; }

bool AudioHooks::StoryRunning() { return Get().storyRunning && Get().storyRunning(); }

// The skip hook is asked only while a story runs; without a story or a hook the answer is -1, not
// skipping.
int AudioHooks::StorySkip() { return StoryRunning() && Get().storySkip ? Get().storySkip() : -1; }

int AudioHooks::CharacterNo(const std::string& name) {
  return Get().getCharacterNo ? Get().getCharacterNo(name) : -1;
}

engine::Task<AudioClipPtr> AudioHooks::LoadSE(std::string name, bool showError) {
  if (Get().loadSE) co_return co_await Get().loadSE(std::move(name), showError);
  co_return co_await AddressablesUtil::LoadAsset<AudioClip>(std::move(name));
}

// Falls back in two steps: first to the loadBgmAudioClip hook, then to the address, where M01
// becomes Bgm/M01.wav.
engine::Task<AudioClipPtr> AudioHooks::LoadBGM(std::string name, bool showError) {
  if (Get().loadBGM) co_return co_await Get().loadBGM(std::move(name), showError);
  co_return co_await LoadBgmAudioClip(std::move(name), showError);
}

engine::Task<AudioClipPtr> AudioHooks::LoadBgmAudioClip(std::string name, bool showError) {
  if (Get().loadBgmAudioClip) co_return co_await Get().loadBgmAudioClip(std::move(name), showError);
  AudioClipPtr clip = co_await AddressablesUtil::LoadAsset<AudioClip>("Bgm/" + name + ".wav");
  AddressablesUtil::DelegateAsset(clip);
  co_return clip;
}

}  // namespace core

// Static state this file owns, reset by the test environment after each test.
namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Framework, "AudioHooks", [] { ::core::AudioHooks::Reset(); });
}  // namespace
