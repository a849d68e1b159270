// A sound manager with channel groups built in code, over the content fixture.
#pragma once

#include <functional>
#include <string>

#include "engine/media/audio_source.h"
#include "framework/asset_test_support.h"
#include "framework/framework_services.h"
#include "framework/bgm_controller.h"
#include "framework/sound_controller.h"
#include "framework/sound_manager.h"
#include "framework/user_settings_manager.h"

namespace kavro::testing {

// The sound manager's node with `channelsPerGroup` channels in each group, over whatever
// content fixture the test has.
class SoundChannels {
 public:
  explicit SoundChannels(int channelsPerGroup = 3) {
    core::SoundManager::ResetStatics();
    root = engine::Node::Create("Sound");
    root->SetActive(false);
    manager = root->AddComponent<core::SoundManager>();
    manager->Bgms = Group("Bgms", channelsPerGroup, true);
    manager->StreamSes = Group("StreamSes", channelsPerGroup, false);
    manager->ADVSes = Group("ADVSes", channelsPerGroup, false);
    manager->BattleSes = Group("BattleSes", channelsPerGroup, false);
    manager->SystemSes = Group("SystemSes", channelsPerGroup, false);
    manager->Voices = Group("Voices", channelsPerGroup, false);
    root->SetActive(true);
  }
  ~SoundChannels() {
    core::SoundManager::ResetStatics();
    core::SoundManager::Instance = nullptr;
    core::UserSettingsManager::Instance = nullptr;
  }

  engine::Node* root = nullptr;
  core::SoundManager* manager = nullptr;

 private:
  engine::Node* Group(const std::string& name, int count, bool music) {
    auto* group = engine::Node::Create(name, root);
    for (int i = 0; i < count; ++i) {
      auto* node = engine::Node::Create(name + std::to_string(i), group);
      node->AddComponent<engine::media::AudioSource>();
      if (music) {
        node->AddComponent<core::BGMController>();
      } else {
        node->AddComponent<core::SoundController>();
      }
    }
    return group;
  }
};

// A story for the sound channels and the settings to see: running or not, its skip state, its
// volume tables, its character numbers, its error hook and time text. Install it with
// core::ScopedFrameworkServices.
struct StoryStandIn : core::FrameworkServices {
  bool running = true;
  int skip = -1;
  std::function<float(int level)> bgmVolume;
  std::function<int(const std::string& name)> characterNo;
  std::function<void(const std::string& message, const std::string& detail)> onError;
  std::function<std::string(float seconds)> timeText;

  bool StoryRunning() override { return running; }
  int StorySkip() override { return skip; }
  float StoryBgmVolume(int level) override { return bgmVolume ? bgmVolume(level) : 0; }
  int CharacterNo(const std::string& name) override { return characterNo ? characterNo(name) : -1; }
  engine::Task<void> StoryOnError(std::string message, std::string detail) override {
    if (onError) onError(message, detail);
    return engine::CompletedTask();
  }
  std::string SecondsToTimeString(float seconds) override {
    return timeText ? timeText(seconds) : FrameworkServices::SecondsToTimeString(seconds);
  }
};

class SoundFixture : public ContentFixture, public SoundChannels {
 public:
  explicit SoundFixture(int channelsPerGroup = 3) : SoundChannels(channelsPerGroup) {}

  static void Frames(int n, double dt = 0.05) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(dt);
  }
  // Runs frames for `seconds` of game time.
  static void Run(double seconds, double dt = 0.05) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }
};

}  // namespace kavro::testing
