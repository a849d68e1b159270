// The home widgets on an overlay canvas, with a shell scene that has a tap effector.
#pragma once

#include "base/reset_registry.h"
#include "engine/core/scene.h"
#include "framework/navigator_test_support.h"
#include "shell/shell_frames_test_support.h"
#include "ui/effects/tap_effector.h"
#include "ui/widgets/widget_test_support.h"

namespace kavro::scenes::home::testing {

class HomeWidgetTest : public kavro::testing::WidgetTest {
 protected:
  // A clean world for the next case of a table.
  void Fresh() {
    TearDown();
    base::ResetAll();
    SetUp();
  }
  game::TapEffector* LoadShell() {
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {
      engine::Node* shell = engine::Node::Create("GameScene");
      shell->AddComponent<core::testing::TestShell>();
      engine::Node::Create("TapEffector", shell)->AddComponent<game::TapEffector>();
      game::testing::AddShellFrames();
    });
    auto load = engine::SceneManager::LoadSceneTask("Game");
    Frames(2);
    return game::TapEffector::OfShell();
  }
};

}  // namespace kavro::scenes::home::testing
