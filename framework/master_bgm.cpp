/*
 * Resolves a track name to an address through the master Bgms table and loads the clip from there.
 */
#include "framework/master_bgm.h"

#include "data/data_context.h"
#include "framework/addressables_util.h"
#include "framework/audio_hooks.h"
#include "kavro/types/master.msg.h"

namespace core {

using engine::media::AudioClip;
using engine::media::AudioClipPtr;
using kavro::addressable::AddressablesUtil;

engine::Task<AudioClipPtr> LoadMasterBgmAudioClip(std::string name, bool /*showError*/) {
  auto all = kavro::data::DataContext::Master();
  auto row = all && all->Bgms() ? all->Bgms()->FindByFile(name) : nullptr;
  // Only a missing row falls back to the folder: "M54" becomes "Bgm/M54.wav". A row with an empty
  // address stays empty and ends in null below.
  const std::string address = row ? row->Address() : "Bgm/" + name + ".wav";
  if (address.empty()) co_return nullptr;
  AudioClipPtr clip = co_await AddressablesUtil::LoadAsset<AudioClip>(address);
  AddressablesUtil::DelegateAsset(clip);
  co_return clip;
}

void InstallMasterBgmLookup() { AudioHooks::Get().loadBgmAudioClip = LoadMasterBgmAudioClip; }

}  // namespace core
