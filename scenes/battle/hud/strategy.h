// The in-battle strategy panel: the unit panels of both fleets with their buff displays, the
// fleets' hit point readouts, the admiral skill panel, the skill detail pop-up, the two battle
// options kept in the preference store, and the command area.
#pragma once

#include <cstdint>
#include <memory>

#include "binding/selector.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/condition.h"
#include "scenes/battle/hud/screen_effects.h"
#include "scenes/battle/hud/strategy_admirals.h"

namespace engine::media {
class Animator;
}
namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui
namespace core::selector {
class Selector;
}
namespace kavro::battle_system {
class BattleSkill;
}
namespace kavro::scenes::battle::unit {
class FleetController;
}
namespace kavro::scenes::battle::ui::damageeffect {
class DamageFlashEffect;
}
namespace kavro::scenes::battle::ui::dialogs {
class BattleSelectItem;
}
class EffectDetail;

namespace kavro::controls::battleui {

class StrategyAdmiralsController;

class Strategy : public engine::CloneableComponent<Strategy> {
 public:
  enum class ShowType : int32_t { Bottom = 0, Top = 1 };
  using DamageFlashEffect = scenes::battle::ui::damageeffect::DamageFlashEffect;
  using BattleSelectItem = scenes::battle::ui::dialogs::BattleSelectItem;

  static constexpr const char* kSkillCutInKey = "Config_Battle_SkillCutIn";
  static constexpr const char* kSkillDetailKey = "Config_Battle_SkillDetail";

  engine::Node* Items = nullptr;
  engine::ui::CanvasGroup* PlayerCanvasGroup = nullptr;
  engine::ui::CanvasGroup* EnemyCanvasGroup = nullptr;
  engine::media::Animator* SkillDetail = nullptr;
  battleui::StrategyAdmiralsController* StrategyAdmiralsController = nullptr;
  engine::media::Animator* PlayerUnitBuffs = nullptr;
  engine::media::Animator* EnemyUnitBuffs = nullptr;
  ::EffectDetail* EffectDetail = nullptr;
  core::selector::Selector* SkillCutInSelector = nullptr;
  BattleSelectItem* SkillCutInOnSelectItem = nullptr;
  BattleSelectItem* SkillCutInOffSelectItem = nullptr;
  core::selector::Selector* SkillDetailSelector = nullptr;
  BattleSelectItem* SkillDetailOnSelectItem = nullptr;
  BattleSelectItem* SkillDetailOffSelectItem = nullptr;
  engine::Node* EnemyFleetHpSlash = nullptr;
  engine::Node* EnemyFleetMaxHp = nullptr;
  DamageFlashEffect* EnemyDamageFlashEffect = nullptr;
  engine::Node* PlayerFleetHpSlash = nullptr;
  engine::Node* PlayerFleetMaxHp = nullptr;
  DamageFlashEffect* PlayerDamageFlashEffect = nullptr;
  engine::ui::Image* SwitchButtonTop = nullptr;
  engine::ui::Image* StatusButtonTop = nullptr;
  scenes::battle::unit::FleetController* FleetController = nullptr;

  // Keeps the player's fleet view and binds each admiral panel to its slot; fails when the
  // layout's panels do not match the fleet view's unit views.
  engine::Task<void> Initialize(scenes::battle::unit::FleetController* fleet);
  // Hides the hit point bars and commands, restores the two options and sets the front/rear
  // looks.
  void Start() override;
  void OnDestroy() override;

  // Stores both options' first selected ids and flushes the store.
  void ConfigSave();
  // Notifies the condition paths of both fleets, then refreshes the admiral panels.
  void ShowUpdate();
  // The animator's integer "State": 2 strategy, 1 attack ordered, 0 on a Pv stage or cleared.
  void ShowCommand(int state);
  int CommandState() const;
  void ShowPlayerItems();
  void ShowEnemyItems();
  // A fleet's rows were swapped; `isFront`: its first unit now stands in front.
  void PlayerSwapOrder(bool isFront);
  void EnemySwapOrder(bool isFront);
  void StatusDisplay(bool isStatusDisplay, bool force);
  // Publishes "Skill" and "SkillNo" (skillId + 1) and opens the pop-up.
  void ShowSkillDetail(const std::shared_ptr<battle_system::BattleSkill>& skill, int skillId, ShowType type);
  void HideSkillDetail();
  bool IsShowSkillDetail() const;
  void ShowMaxHp();
  // Hides the maximum hit points of each fleet that has broken down.
  void HideMaxHp();

  // The group of the unit panels (the first child of Items).
  engine::ui::CanvasGroup* ItemsCanvasGroup();
  engine::media::Animator* Animator();

  static void RegisterReflection();

 private:
  void SetFront(engine::media::Animator* animator, bool isFront);

  engine::media::Animator* _animator = nullptr;
  engine::ui::CanvasGroup* _itemsCanvasGroup = nullptr;

 public:
  using RefFields = engine::RefFields<
      &Strategy::Items, &Strategy::PlayerCanvasGroup, &Strategy::EnemyCanvasGroup, &Strategy::SkillDetail,
      &Strategy::StrategyAdmiralsController, &Strategy::PlayerUnitBuffs, &Strategy::EnemyUnitBuffs,
      &Strategy::EffectDetail, &Strategy::SkillCutInSelector, &Strategy::SkillCutInOnSelectItem,
      &Strategy::SkillCutInOffSelectItem, &Strategy::SkillDetailSelector, &Strategy::SkillDetailOnSelectItem,
      &Strategy::SkillDetailOffSelectItem, &Strategy::EnemyFleetHpSlash, &Strategy::EnemyFleetMaxHp,
      &Strategy::EnemyDamageFlashEffect, &Strategy::PlayerFleetHpSlash, &Strategy::PlayerFleetMaxHp,
      &Strategy::PlayerDamageFlashEffect, &Strategy::SwitchButtonTop, &Strategy::StatusButtonTop,
      &Strategy::_animator, &Strategy::_itemsCanvasGroup>;
};

// True when a selector holds a selection whose first id is 1; `emptyIsOn` decides an empty one.
bool FirstSelectedIsOn(const core::selector::Selector* selector, bool emptyIsOn);

}  // namespace kavro::controls::battleui

namespace kavro::scenes::battle::ui {
using ::kavro::controls::battleui::Strategy;
}
