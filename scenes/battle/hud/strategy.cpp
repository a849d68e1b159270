/*
 * Drives the panel's animators, canvas groups and readout nodes, and passes the changes that
 * concern the player's side on to the admiral panels. Initialize has to come before Start if the
 * front and rear looks are to be set, because Start reads the units through the fleet view that
 * Initialize keeps. ShowUpdate is the shared refresh at the end of both row swaps. The two battle
 * options make a round trip: Start turns the stored numbers into selected items, and ConfigSave
 * writes the selectors' first ids back under the same keys.
 */
#include "scenes/battle/hud/strategy.h"

#include <string>

#include "battle/battle_fleet.h"
#include "battle/battle_system.h"
#include "battle/battle_unit.h"
#include "battle/skill/battle_skill.h"
#include "binding/data_binding.h"
#include "binding/selector.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/platform/preference_store.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/storage_failure.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/condition_paths.h"
#include "scenes/battle/hud/screen_effects.h"
#include "scenes/battle/hud/strategy_admirals.h"
#include "scenes/battle/unit/fleet_controller.h"

namespace kavro::controls::battleui {

using core::binding::DataBinding;
using engine::platform::PreferenceStore;

// Sends 2 fleets x 2 leaves x 6 slots = 24 notifications, for example
// "Scene.BattleSystem.EnemyFleet.Units.3.DisplayEffects". The slot count is fixed at six and does
// not depend on how many units a fleet holds.
void NotifyConditionPaths() {
  for (const char* fleet : {"Scene.BattleSystem.PlayerFleet.Units.", "Scene.BattleSystem.EnemyFleet.Units."}) {
    for (const char* leaf : {".DisplayEffects", ".IsShowExpandButton"}) {
      for (int n = 0; n < 6; ++n) DataBinding::Notify(fleet + std::to_string(n) + leaf);
    }
  }
}

// A missing selector is treated like an empty selection, so both give emptyIsOn. Later ids do not
// count: {2, 1} is off and {1, 2} is on.
bool FirstSelectedIsOn(const core::selector::Selector* selector, bool emptyIsOn) {
  if (!selector || selector->SelectedIds.empty()) return emptyIsOn;
  return selector->SelectedIds.front() == 1;
}

engine::Task<void> Strategy::Initialize(scenes::battle::unit::FleetController* fleet) {
  // Kept before the await, so the fleet view is set even when the admiral panels throw over a
  // count mismatch; that exception passes through to the caller.
  FleetController = fleet;
  if (StrategyAdmiralsController) co_await StrategyAdmiralsController->Initialize(fleet);
}

// Looked up on first use and then cached. A failed lookup leaves the cache null, so the next call
// tries again, and callers have to test the result.
engine::media::Animator* Strategy::Animator() {
  if (!_animator) _animator = GetNode()->GetComponent<engine::media::Animator>();
  return _animator;
}

// Stays null while Items has no child and is looked up again on the next call. The skill buttons
// read this group's alpha to decide whether a hold may open the detail pop-up.
engine::ui::CanvasGroup* Strategy::ItemsCanvasGroup() {
  if (!_itemsCanvasGroup && Items && !Items->Children().empty()) {
    _itemsCanvasGroup = Items->Children().front()->GetComponent<engine::ui::CanvasGroup>();
  }
  return _itemsCanvasGroup;
}

void Strategy::SetFront(engine::media::Animator* animator, bool isFront) {
  if (animator) animator->SetBool("IsFront", isFront);
}

void Strategy::Start() {
  if (auto* animator = Animator()) {
    for (auto [layer, state] : {std::pair{"HPBar", "HPBarHide"}, std::pair{"CommandButtons", "CommandHide"},
                                std::pair{"AutoMode", "Off"}}) {
      // The index is tested before playing, so a layer whose lookup gives a negative number is
      // passed over.
      const int index = animator->GetLayerIndex(layer);
      if (index >= 0) animator->Play(state, index, 1);
    }
  }
  // The default of 1 means that both options start switched on when nothing has been stored.
  // Another stored number, say 2, picks the off item.
  const bool cutIn = PreferenceStore::GetInt(kSkillCutInKey, 1) == 1;
  const bool detail = PreferenceStore::GetInt(kSkillDetailKey, 1) == 1;
  if (auto* item = cutIn ? SkillCutInOnSelectItem : SkillCutInOffSelectItem) engine::Forget(item->Select(false));
  if (auto* item = detail ? SkillDetailOnSelectItem : SkillDetailOffSelectItem) engine::Forget(item->Select(false));
  // Without a fleet view or a first unit the looks stay as they are. The row of the first unit
  // stands for its whole fleet, and the player's row sets two animators, the admiral panels' and
  // the buffs'.
  if (FleetController && FleetController->BattleFleet) {
    const auto& fleet = *FleetController->BattleFleet;
    if (!fleet.Units.empty() && fleet.Units.front()) {
      const bool front = fleet.Units.front()->Row() == battle_system::PositionRow::Front;
      if (StrategyAdmiralsController) SetFront(StrategyAdmiralsController->Animator(), front);
      SetFront(PlayerUnitBuffs, front);
    }
    // The opposing fleet is reached through the player's fleet model and judged by its own first
    // unit, so the two sides can differ.
    if (const battle_system::BattleFleet* enemy = fleet.EnemyFleet(); enemy && !enemy->Units.empty() && enemy->Units.front()) {
      SetFront(EnemyUnitBuffs, enemy->Units.front()->Row() == battle_system::PositionRow::Front);
    }
  }
}

// Clears the cached lookups so that a later call searches again instead of using a pointer to a
// destroyed component.
void Strategy::OnDestroy() {
  _animator = nullptr;
  _itemsCanvasGroup = nullptr;
}

void Strategy::ConfigSave() {
  for (auto [selector, key] : {std::pair{SkillCutInSelector, kSkillCutInKey}, std::pair{SkillDetailSelector, kSkillDetailKey}}) {
    // An empty selection has no id to store, so the value saved earlier stays in place.
    if (!selector || selector->SelectedIds.empty()) continue;
    const auto id = static_cast<int32_t>(selector->SelectedIds.front());
    const char* name = key;  // a structured binding is no variable a lambda can capture
    // Each choice holds for this run even when the device cannot store it.
    core::StorageFailure::Write(name, [name, id] {
      PreferenceStore::SetInt(name, id, PreferenceStore::IfNotStored::KeepForThisRun);
      PreferenceStore::Save();
    });
  }
}

void Strategy::ShowUpdate() {
  NotifyConditionPaths();
  if (StrategyAdmiralsController) StrategyAdmiralsController->ShowUpdate();
}

void Strategy::ShowCommand(int state) {
  if (auto* animator = Animator()) animator->SetInteger("State", state);
}

// Being const, this cannot go through Animator(), which fills the cache, so it looks the component
// up on each call. A missing animator reads as 0, the same as a cleared state.
int Strategy::CommandState() const {
  auto* animator = GetNode()->GetComponent<engine::media::Animator>();
  return animator ? animator->GetInteger("State") : 0;
}

namespace {

// Alpha alone would leave an invisible group still taking input, so the two input flags change
// together with it.
void ShowGroup(engine::ui::CanvasGroup* group, bool shown) {
  if (!group) return;
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

void Tint(engine::ui::Image* image, float alpha) {
  if (image) image->color = engine::Color{1, 1, 1, alpha};
}

}  // namespace

void Strategy::ShowPlayerItems() {
  ShowGroup(PlayerCanvasGroup, true);
  ShowGroup(EnemyCanvasGroup, false);
  auto* scene = scenes::battle::BattleScene::Instance;
  // Without a scene or a battle system this counts as no switch, and the button gets full alpha.
  // Tint changes the picture's colour and does not stop the button from reacting.
  const bool hasSwitch = scene && scene->BattleSystem && scene->BattleSystem->DisplayEnvironmentHasSwitch();
  Tint(SwitchButtonTop, hasSwitch ? 0.5f : 1.0f);
  Tint(StatusButtonTop, 1.0f);
}

void Strategy::ShowEnemyItems() {
  ShowGroup(EnemyCanvasGroup, true);
  ShowGroup(PlayerCanvasGroup, false);
  Tint(SwitchButtonTop, 0.5f);
  Tint(StatusButtonTop, 0.5f);
}

void Strategy::PlayerSwapOrder(bool isFront) {
  if (StrategyAdmiralsController) SetFront(StrategyAdmiralsController->Animator(), isFront);
  SetFront(PlayerUnitBuffs, isFront);
  ShowUpdate();
}

void Strategy::EnemySwapOrder(bool isFront) {
  SetFront(EnemyUnitBuffs, isFront);
  ShowUpdate();
}

// A forced change puts the admiral panels straight into the open or closed state on layer 1.
// Otherwise they just get the flag, after this panel's own animator has been stepped with no time
// passing so that it takes up its new flag first.
void Strategy::StatusDisplay(bool isStatusDisplay, bool force) {
  auto* animator = Animator();
  if (animator) animator->SetBool("IsStatusDisplay", isStatusDisplay);
  engine::media::Animator* admirals = StrategyAdmiralsController ? StrategyAdmiralsController->Animator() : nullptr;
  if (force) {
    if (admirals) {
      admirals->SetBool("IsStatusDisplay", isStatusDisplay);
      admirals->Play(isStatusDisplay ? "OpenStatus" : "CloseStatus", 1, 1);
    }
    return;
  }
  if (animator) animator->Update(0);
  if (admirals) admirals->SetBool("IsStatusDisplay", isStatusDisplay);
}

// Both values are published before the pop-up opens, so its bindings find the new skill when it
// shows. They are published even when no pop-up is assigned.
void Strategy::ShowSkillDetail(const std::shared_ptr<battle_system::BattleSkill>& skill, int skillId, ShowType type) {
  DataBinding::Set("Skill", skill);
  DataBinding::Set("SkillNo", engine::reflect::Value(static_cast<int64_t>(skillId) + 1));
  if (!SkillDetail) return;
  SkillDetail->SetInteger("Type", static_cast<int>(type));
  SkillDetail->SetBool("IsShow", true);
}

void Strategy::HideSkillDetail() {
  if (SkillDetail) SkillDetail->SetBool("IsShow", false);
}

// Reads the animator's own flag, so there is no second copy to keep in step with ShowSkillDetail
// and HideSkillDetail.
bool Strategy::IsShowSkillDetail() const { return SkillDetail && SkillDetail->GetBool("IsShow"); }

void Strategy::ShowMaxHp() {
  for (engine::Node* node : {EnemyFleetHpSlash, EnemyFleetMaxHp, PlayerFleetHpSlash, PlayerFleetMaxHp}) {
    if (node) node->SetActive(true);
  }
}

void Strategy::HideMaxHp() {
  auto* scene = scenes::battle::BattleScene::Instance;
  if (!scene || !scene->BattleSystem) return;
  const auto& battle = *scene->BattleSystem;
  // A fleet that is still alive is left untouched and not shown again; bringing the nodes back is
  // up to ShowMaxHp, which does so for both fleets without looking at their state.
  auto hide = [](const std::shared_ptr<battle_system::BattleFleet>& fleet, engine::Node* slash, engine::Node* maxHp) {
    if (!fleet || !fleet->IsDead()) return;
    if (slash) slash->SetActive(false);
    if (maxHp) maxHp->SetActive(false);
  };
  hide(battle.EnemyFleet, EnemyFleetHpSlash, EnemyFleetMaxHp);
  hide(battle.PlayerFleet, PlayerFleetHpSlash, PlayerFleetMaxHp);
}

void Strategy::RegisterReflection() {
  namespace r = engine::reflect;
  // The lookup by name makes a second call return without registering the type twice.
  if (r::FindType("Strategy")) return;
  r::Register<Strategy>("Strategy")
      .Base<engine::Component>()
      .Method("ConfigSave", &Strategy::ConfigSave)
      .Method("ShowUpdate", &Strategy::ShowUpdate)
      .Method("HideSkillDetail", &Strategy::HideSkillDetail)
      .Method("ShowMaxHp", &Strategy::ShowMaxHp)
      .Method("HideMaxHp", [](Strategy& s) { s.HideMaxHp(); });
}

}  // namespace kavro::controls::battleui
