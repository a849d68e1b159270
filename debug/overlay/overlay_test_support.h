// Test fixture of the debug overlay: the battle screen's fixture with "KavroDebug" loaded. The
// title options forget the session when the overlay is created, so the fixture logs in again.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "debug/overlay/kavro_debug_scene.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/loop/main_loop.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_test_support.h"
#include "scenes/battle/battle_scene_test_support.h"

namespace kavro::scenes::kavro_debug::testing {

class OverlayTest : public battle::testing::BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    RegisterKavroDebugScene();
    Run(engine::SceneManager::LoadSceneTask(KavroDebugScene::kSceneName));
    overlay = KavroDebugScene::Instance;
    ASSERT_NE(overlay, nullptr);
    Run(api::DataManager::Login());
    Run(api::DataManager::SyncUserAllAsync());
    Run(api::DataManager::SyncMasterAllAsync());
    server->ClearRecords();
  }
  void TearDown() override {
    api::DataManager::SetAPI_ENV("DEV");
    BattleSceneTest::TearDown();
  }
  // Frames with the bindings' rebuild passes the shell runs.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine::MainLoop::Tick(0.016);
      Run(core::binding::DataBinding::RebuildAsync(false));
      core::binding::DataBinding::LastLateUpdate();
    }
  }
  // A press and release at the centre of `node`, then a frame.
  void Tap(engine::Node* node) {
    engine::ui::testing::Pointer([this](double) { Frames(1); }).Tap(node);
  }
  // The last message box's text, "" when none was made.
  std::string LastMessage() const { return shell->dialogs.empty() ? "" : shell->dialogs.back()->spec.message; }

  KavroDebugScene* overlay = nullptr;
};

}  // namespace kavro::scenes::kavro_debug::testing
