/*
 * Loads and plays a voice clip in a detached coroutine, so callers get no result, and an address
 * that yields no clip ends in silence.
 */
#include "screens/home/lounge/host_voice.h"

#include "engine/task/when_all.h"
#include "engine/media/audio_clip.h"
#include "engine/task/task.h"
#include "framework/addressables_util.h"
#include "framework/sound_manager.h"

namespace kavro::scenes::home::admiral_lounge {
namespace {

// Owns its copy of the address, since the coroutine can outlive the caller's string.
engine::Task<void> Play(std::string address) {
  auto clip = co_await addressable::AddressablesUtil::LoadAsset<engine::media::AudioClip>(address);
  if (!clip) co_return;
  core::SoundManager::PlayVoice(clip, 0);
  addressable::AddressablesUtil::ReleaseAsset(clip);
}

}  // namespace

void PlayHostVoice(std::string address) { engine::Forget(Play(std::move(address))); }

}  // namespace kavro::scenes::home::admiral_lounge
