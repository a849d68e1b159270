/*
 * Passes the attack tap and the status flag on to the current BattleScene, if there is one.
 */
#include "battle/hud/command_buttons.h"

#include "battle/scene/battle_scene.h"
#include "engine/task/when_all.h"
#include "engine/core/while_alive.h"
#include "engine/ui/controls.h"

namespace kavro::scenes::battle::ui {

void CommandButtons::Start() {
  if (!AttackButton) return;
  AttackButton->onClick.AddListener(engine::WhileAlive(this, [](CommandButtons*) {
    if (auto* scene = BattleScene::Instance) engine::Forget(scene->BattleStart());
  }));
}

void CommandButtons::ChangeStatus(bool isShow) {
  // Stored before the scene is looked up, so IsStatus is right even without a scene.
  _status = isShow;
  if (auto* scene = BattleScene::Instance) scene->OnClickStatus(isShow, false);
}

}  // namespace kavro::scenes::battle::ui
