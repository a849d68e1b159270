#include "shell/services_layout.h"

#include <string>

#include "engine/media/audio_source.h"
#include "framework/bgm_controller.h"
#include "framework/notification_manager.h"
#include "framework/sound_controller.h"
#include "framework/sound_manager.h"
#include "framework/user_settings_manager.h"

namespace kavro::scenes::game {
namespace {

// A group of channels; sound channels of groups that fade at a screen change are flagged.
engine::Node* Channels(const std::string& name, engine::Node* parent, int count, bool music, bool stopAtChange) {
  engine::Node* group = engine::Node::Create(name, parent);
  for (int i = 0; i < count; ++i) {
    engine::Node* node = engine::Node::Create(name + std::to_string(i), group);
    node->AddComponent<engine::media::AudioSource>();
    if (music) {
      node->AddComponent<core::BGMController>();
    } else {
      node->AddComponent<core::SoundController>()->isStopWhenSceneChanges = stopAtChange;
    }
  }
  return group;
}

}  // namespace

engine::Node* BuildServices(engine::Node* parent) {
  engine::Node* services = engine::Node::Create("Services", parent);
  engine::Node* sound = engine::Node::Create("SoundManager", services);
  // The manager finds its channels when it starts: the groups are there first.
  sound->SetActive(false);
  auto* manager = sound->AddComponent<core::SoundManager>();
  manager->Bgms = Channels("Bgms", sound, kMusicChannels, true, false);
  // A screen change fades what the screen left sounding; system sounds (the tap that started
  // the change) play out.
  manager->StreamSes = Channels("StreamSes", sound, kStreamSoundChannels, false, true);
  manager->ADVSes = Channels("ADVSes", sound, kStorySoundChannels, false, true);
  manager->BattleSes = Channels("BattleSes", sound, kBattleSoundChannels, false, true);
  manager->SystemSes = Channels("SystemSes", sound, kSystemSoundChannels, false, false);
  manager->Voices = Channels("Voices", sound, kVoiceChannels, false, true);
  sound->SetActive(true);
  engine::Node::Create("UserSettingsManager", services)->AddComponent<core::UserSettingsManager>();
  engine::Node::Create("NotificationManager", services)->AddComponent<core::notification::NotificationManager>();
  return services;
}

}  // namespace kavro::scenes::game
