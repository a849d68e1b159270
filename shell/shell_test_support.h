// The shell's own layout loaded as the boot scene "Game" under the navigator's test screens.
#pragma once

#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "framework/navigator_test_support.h"
#include "shell/game_scene.h"
#include "shell/game_scene_layout.h"

namespace kavro::scenes::game::testing {

class ShellTest : public core::testing::NavigatorTest {
 protected:
  void SetUp() override {
    NavigatorTest::SetUp();
    engine::ui::UISystem::Reset();
    engine::ui::UISystem::AttachToMainLoop();
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) { BuildGameSceneLayout(); });
    Boot();
    shell = GameScene::Instance;
    ASSERT_TRUE(shell);
  }
  void TearDown() override {
    NavigatorTest::TearDown();
    engine::ui::UISystem::Reset();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  GameScene* shell = nullptr;
};

}  // namespace kavro::scenes::game::testing
