// The shell's own layout loaded as the boot scene "Game" under the navigator's test screens.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/ui_system.h"
#include "framework/addressables_util.h"
#include "framework/navigator_test_support.h"
#include "framework/sound_test_support.h"
#include "shell/game_scene.h"
#include "shell/game_scene_layout.h"

namespace kavro::scenes::game::testing {

class ShellTest : public core::testing::NavigatorTest {
 protected:
  void SetUp() override {
    NavigatorTest::SetUp();
    engine::ui::UISystem::AttachToMainLoop();
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) { BuildGameSceneLayout(); });
    Boot();
    shell = GameScene::Instance;
    ASSERT_TRUE(shell);
  }
  void TearDown() override {
    channels.reset();
    engine::content::ContentSystem::Reset();
    NavigatorTest::TearDown();
    engine::ui::UISystem::Reset();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // The system sounds "SE/main_SE001.wav" to "SE/main_SE030.wav" (5 s each) in the content, and
  // two channels a group beside the shell, so that screen changes keep them.
  void AddSounds() {
    engine::content::ContentSystem::Reset();
    auto catalog = std::make_shared<engine::content::Catalog>("sounds");
    for (int i = 1; i <= 30; ++i) {
      char address[32];
      std::snprintf(address, sizeof address, "SE/main_SE%03d.wav", i);
      catalog->Add(address, engine::media::AssetType::AudioClip,
                   [] { return std::make_shared<engine::media::AudioClip>(5.0f); });
    }
    engine::content::ContentSystem::AddLocator(catalog);
    kavro::addressable::AddressablesUtil::Reset();
    channels = std::make_unique<kavro::testing::SoundChannels>(2);
    engine::SceneManager::MoveNodeToScene(channels->root, engine::SceneManager::GetSceneByName("Game"));
  }
  // The system sounds playing now, "<channel>:<clip>".
  static std::vector<std::string> Playing() {
    std::vector<std::string> out;
    for (int i = 0; i < 2; ++i) {
      core::SoundController* c = core::SoundManager::GetSystemSE(i);
      auto* source = c ? c->GetComponent<engine::media::AudioSource>() : nullptr;
      if (source && source->isPlaying() && source->clip) out.push_back(std::to_string(i) + ":" + source->clip->Name());
    }
    return out;
  }

  static engine::ui::testing::Pointer Pointer() {
    return engine::ui::testing::Pointer([](double) { Frame(); });
  }
  // A press and release at a screen point, then a frame.
  static void TapAt(engine::Vector2 point) { Pointer().TapAt(point); }
  // The same at the centre of the control at `path` below the shell's root; a control that
  // cannot be tapped there fails the test.
  void Tap(const std::string& path) { Pointer().Tap(path, shell->GetNode()); }

  GameScene* shell = nullptr;
  std::unique_ptr<kavro::testing::SoundChannels> channels;
};

}  // namespace kavro::scenes::game::testing
