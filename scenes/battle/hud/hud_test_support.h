// The battle with its HUD taking taps: the shared fixture of the HUD's tests, which open a
// battle and tap through its cut-in to the first strategy step.
#pragma once

#include "api/data_manager.h"
#include "engine/core/node.h"
#include "engine/loop/main_loop.h"
#include "engine/timeline/director.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/ui_system.h"
#include "kavro/types/user.msg.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene_test_support.h"
#include "scenes/battle/hud/strategy.h"

namespace kavro::scenes::battle::testing {

class HudTest : public BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    engine::ui::UISystem::AttachToMainLoop();
    api::DataManager::User()->Config()->Items().insert_or_assign("System_Tutorial_Main", "210");
  }

  void Tap(engine::Node* node) { engine::ui::testing::Pointer([](double) { Frames(2); }).Tap(node); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(0.016);
  }
  // The strategy step: the commands up and nothing playing.
  static bool AtStrategy(BattleScene* scene) {
    return scene->Strategy->CommandState() == 2 && !scene->PlayableDirector()->IsPlaying() && !scene->Busy() &&
           !scene->Attack;
  }
  // Stage 101 opened and its cut-in tapped through to the first strategy step.
  BattleScene* OpenAtStrategy() {
    BattleScene* scene = Open(NewBattle(101));
    if (!scene) return nullptr;
    RunUntil([&] {
      engine::Node* tap = scene->AdvCutinWindow->TapButton->GetNode();
      if (tap->ActiveInHierarchy()) Tap(tap);
      return AtStrategy(scene) && !tap->ActiveInHierarchy();
    });
    return AtStrategy(scene) ? scene : nullptr;
  }
};

}  // namespace kavro::scenes::battle::testing
