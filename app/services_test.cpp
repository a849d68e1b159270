// The client's own services as the client boots them: each one in the shell with its channels,
// the stored volumes applied at start, a screen change fading what it marks, and a volume set
// in the battle menu there again after a restart on the same data root.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "app/client.h"
#include "app/client_options.h"
#include "app/road.h"
#include "app/road_test_support.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/media/audio_clip.h"
#include "engine/platform/notifications.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "framework/notification_manager.h"
#include "framework/sound_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/command_buttons.h"
#include "shell/services_layout.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app {
namespace {

using core::SoundManager;
using engine::platform::PreferenceStore;
namespace game = scenes::game;

TEST(ClientServicesBootTest, TheShellHoldsEachServiceWithItsChannelsAndAppliesTheStoredVolumes) {
  engine::platform::ScopedDataRoot root;
  engine::MainLoop::Reset();
  engine::World::Reset();
  core::GameManager::Reset();
  engine::platform::LocalNotifications::Reset();
  PreferenceStore::SetInt("BGMVolume", 3);
  PreferenceStore::SetFloat("SystemSEVolume", 0.25f);
  PreferenceStore::Save();
  ClientOptions options;
  options.frames = 10;
  std::atomic<bool> quit{false};
  ASSERT_EQ(RunClient(options, quit), 0);

  ASSERT_NE(SoundManager::Instance, nullptr);
  ASSERT_NE(core::UserSettingsManager::Instance, nullptr);
  ASSERT_NE(core::notification::NotificationManager::Instance, nullptr);
  EXPECT_EQ(SoundManager::Instance->GetNode()->GetScene()->Name(), "Game");
  EXPECT_EQ(SoundManager::GetBGMs().size(), static_cast<size_t>(game::kMusicChannels));
  EXPECT_EQ(SoundManager::GetStreamSEs().size(), static_cast<size_t>(game::kStreamSoundChannels));
  EXPECT_EQ(SoundManager::GetADVSEs().size(), static_cast<size_t>(game::kStorySoundChannels));
  EXPECT_EQ(SoundManager::GetBattleSEs().size(), static_cast<size_t>(game::kBattleSoundChannels));
  EXPECT_EQ(SoundManager::GetSystemSEs().size(), static_cast<size_t>(game::kSystemSoundChannels));
  EXPECT_EQ(SoundManager::GetVoices().size(), static_cast<size_t>(game::kVoiceChannels));
  // The battle's highest channel is there.
  EXPECT_NE(SoundManager::GetBattleSE(15), nullptr);
  // The settings read the store when they started and pushed the volumes to the channels.
  EXPECT_EQ(core::UserSettingsManager::Instance->BGMVolumeImpl, 3);
  EXPECT_FLOAT_EQ(SoundManager::GetBGM(0)->Volume(), 0.3f);
  EXPECT_FLOAT_EQ(SoundManager::GetSystemSE(0)->Volume, 0.25f);
  // One channel a notification type.
  std::vector<std::string> channels;
  for (const auto& channel : engine::platform::LocalNotifications::Channels()) channels.push_back(channel.id);
  EXPECT_EQ(channels, (std::vector<std::string>{"ApAllRecover", "DockABuilding", "DockBBuilding", "DockCBuilding"}));

  engine::ui::UISystem::Reset();
  engine::MainLoop::Reset();
  engine::World::Reset();
  core::GameManager::Reset();
  EXPECT_EQ(SoundManager::Instance, nullptr);
}

class ClientServicesRoadTest : public testing::RoadTest {
 protected:
  void TearDown() override {
    Road::SetBuilder({});
    RoadTest::TearDown();
  }
};

// A voice still speaking when the title hands over to Home is faded out; a system sound (the
// tap that started the change) plays out.
TEST_F(ClientServicesRoadTest, AScreenChangeFadesTheMarkedChannels) {
  struct Seen {
    bool voiceBefore = false, voiceAfter = true, systemAfter = false;
  };
  auto seen = std::make_shared<Seen>();
  Road::SetBuilder([seen] {
    auto leg = Road::AddLeg("sounds");
    leg.Screen("Title").Do("play a voice and a system sound", [seen] {
      auto clip = std::make_shared<engine::media::AudioClip>(600.0f);
      SoundManager::PlayVoice(clip, 0);
      SoundManager::GetSystemSE(0)->Play(clip, 1, 0, {});
      seen->voiceBefore = SoundManager::GetVoice(0)->isPlaying();
    });
    AddTitleLeg();
    auto after = Road::AddLeg("after");
    after.Screen("Home").Do("listen", [seen] {
      seen->voiceAfter = SoundManager::GetVoice(0)->isPlaying();
      seen->systemAfter = SoundManager::GetSystemSE(0)->isPlaying();
    });
  });
  ASSERT_EQ(Run(), 0) << Road::Failure();
  EXPECT_TRUE(seen->voiceBefore);
  EXPECT_FALSE(seen->voiceAfter);
  EXPECT_TRUE(seen->systemAfter);
}

// The music slider of the battle menu, tapped at its middle, stores level 2 when the menu
// closes; the client started again on the same data root plays its music at that level.
TEST_F(ClientServicesRoadTest, AVolumeSetInTheBattleMenuIsThereAfterARestart) {
  using scenes::battle::BattleScene;
  auto scene = [] { return BattleScene::Instance; };
  Road::SetBuilder([scene] {
    AddTitleLeg();
    AddHomeLeg();
    AddFormationLeg();
    auto leg = Road::AddLeg("battle menu");
    // The commands show at the strategy step, after the story's cut-in.
    leg.Until("the strategy step",
              [scene] {
                BattleScene* s = scene();
                if (!s) return false;
                engine::Node* tap = s->AdvCutinWindow ? s->AdvCutinWindow->TapButton->GetNode() : nullptr;
                if (tap && tap->ActiveInHierarchy() && !core::GameManager::ActionLocked()) Road::TapCentre(tap);
                return BattleAtStrategy();
              },
              3000)
        .TapNode("the menu button",
                [scene] {
                  BattleScene* s = scene();
                  return s && s->CommandButtons && s->CommandButtons->MenuButton ? s->CommandButtons->MenuButton->GetNode()
                                                                                 : nullptr;
                })
        .Until("the menu open", [scene] { return scene()->MenuDialog->IsOpen() && !scene()->MenuDialog->IsPlayingAnimation; })
        .TapNode("the music slider", [scene] { return scene()->BgmSlider->GetNode(); })
        .TapNode("the close button", [scene] { return scene()->MenuDialog->CloseButton->GetNode(); })
        .Until("the menu closed", [scene] { return !scene()->MenuDialog->IsOpen(); });
  });
  ASSERT_EQ(Run(120), 0) << Road::Failure();
  EXPECT_EQ(PreferenceStore::GetInt("BGMVolume", -1), 2);

  auto level = std::make_shared<int>(-1);
  auto volume = std::make_shared<float>(-1);
  Road::SetBuilder([level, volume] {
    Road::AddLeg("restarted").Screen("Title").Do("read the settings", [level, volume] {
      *level = core::UserSettingsManager::Instance ? core::UserSettingsManager::Instance->BGMVolumeImpl : -1;
      *volume = SoundManager::GetBGM(0) ? SoundManager::GetBGM(0)->Volume() : -1;
    });
  });
  ASSERT_EQ(Run(), 0) << Road::Failure();
  EXPECT_EQ(*level, 2);
  EXPECT_FLOAT_EQ(*volume, 0.2f);
}

}  // namespace
}  // namespace kavro::app
