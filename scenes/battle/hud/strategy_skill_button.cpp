/*
 * Runs one skill button: it paints the SP or standby display, fires the skill after a confirmation
 * on a tap, and opens the skill detail on a hold. Pointer down, pointer exit and click work
 * together through _disableTap, which a press clears, an exit or a blocked hold sets, and a click
 * uses up. A confirmed skill is activated first, then handed to the scene with its admiral id, and
 * then its effect is started. The coroutines check the current scene again after their waits,
 * because the battle may have ended meanwhile.
 */
#include "scenes/battle/hud/strategy_skill_button.h"

#include <optional>
#include <string>

#include "base/format.h"
#include "battle/battle_fleet.h"
#include "battle/battle_system.h"
#include "battle/battle_unit.h"
#include "battle/skill/battle_skill.h"
#include "battle/skill/battle_skill_info.h"
#include "binding/data_binding.h"
#include "binding/selector.h"
#include "data/battle_unit_status.h"
#include "engine/core/node.h"
#include "engine/platform/device_services.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/game_shell.h"
#include "framework/message_box.h"
#include "framework/mono_behaviour_extensions.h"
#include "kavro/types/master.msg.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/effecting_guard.h"
#include "scenes/battle/hud/skill_effect_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/hud/strategy_admirals.h"

namespace kavro::controls::battleui {

using core::MonoBehaviourExtensions;
using scenes::battle::BattleScene;
using scenes::battle::ui::skilleffect::EffectingGuard;

namespace {

void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

// Input is refused without a scene, while a skill effect is running, and once the battle is being
// withdrawn from. Callers may therefore use the scene pointer after a false result.
bool Refused(const BattleScene* scene) {
  if (!scene) return true;
  if (scene->SkillEffectController && scene->SkillEffectController->Effecting) return true;
  return scene->BattleSystem && scene->BattleSystem->IsWithdraw;
}

// Opens a message box on the battle's dialog template; null without a shell.
core::ShellDialogPtr OpenBox(BattleScene* scene, std::string message, std::vector<core::ButtonActionPtr> buttons,
                             core::ButtonActionPtr closeButton) {
  // Worked out before closeButton is moved into the options below, since a moved-from pointer
  // could no longer tell whether a button was given.
  const bool hideClose = closeButton == nullptr;
  return core::OpenMessageBox(std::move(message), std::move(buttons),
                              {.closeButton = std::move(closeButton),
                               .prefab = scene->DialogPrefab,
                               .hideCloseButton = hideClose});
}

}  // namespace

StrategySkillButton::StrategyAdmiralController* StrategySkillButton::AdmiralController() {
  if (!_strategyAdmiralController) _strategyAdmiralController = GetComponentInParent<StrategyAdmiralController>(true);
  return _strategyAdmiralController;
}

Strategy* StrategySkillButton::Strategy() {
  // The type is qualified because inside this class the plain name Strategy means this method.
  if (!_strategy) _strategy = GetComponentInParent<battleui::Strategy>(true);
  return _strategy;
}

void StrategySkillButton::Initialize(std::shared_ptr<battle_system::BattleSkill> skill) {
  // The unusable look lasts as long as no skill is kept, since ShowUpdate then returns before it
  // touches these nodes.
  if (!skill || skill->SkillId == 0) {
    SkillDisplay(false);
    return;
  }
  Skill = std::move(skill);
  ShowUpdate();
}

void StrategySkillButton::SkillDisplay(bool display) {
  Show(SPText, display);
  Show(StandbyText, false);
  Show(CannotUseSkillValue, !display);
  Show(ActiveImage, display);
  Show(InactiveImage, !display);
  for (engine::ui::Text* text : {SkillNumberText, StateText}) {
    if (text) text->color = display ? ActiveColor : InactiveColor;
  }
}

void StrategySkillButton::Start() {
  IsSelected = false;
  ShowUpdate();
}

void StrategySkillButton::OnDestroy() {
  _strategyAdmiralController = nullptr;
  _strategy = nullptr;
}

// SPText and SpText are two members that differ in case: the first is a node switched on and off,
// the second is the text component that gets the number and colour. The notification goes out even
// for a button without a skill.
void StrategySkillButton::ShowUpdate() {
  core::binding::DataBinding::Notify("BattleSystem");
  if (!Skill) return;
  if (SpText) SpText->text = base::Format(Skill->SpView(), "0#");
  // Standby replaces the SP display and returns early, so the colour for insufficient SP applies
  // to unselected buttons alone.
  if (IsSelected) {
    Show(SPText, false);
    if (SpText) SpText->color = engine::Color{1, 1, 1, 1};
    Show(StandbyText, true);
    return;
  }
  Show(SPText, true);
  Show(StandbyText, false);
  if (SpText) SpText->color = Skill->IsSpEnough() ? engine::Color{1, 1, 1, 1} : engine::Color{0.7f, 0.7f, 0.7f, 1};
}

// Ends the standby that OnClick set for a direct attack skill.
void StrategySkillButton::TurnEnd() {
  IsSelected = false;
  ShowUpdate();
}

engine::Task<void> StrategySkillButton::OnClick() {
  BattleScene* scene = BattleScene::Instance;
  if (Refused(scene)) co_return;
  // The press has already been used up by a pointer exit or a blocked hold. The flag is cleared
  // here so that the next tap works again.
  if (_disableTap) {
    _disableTap = false;
    co_return;
  }
  battleui::Strategy* strategy = Strategy();
  // After a hold has opened the pop-up, releasing the button arrives here as a click; it closes
  // the pop-up and does not fire the skill.
  if (strategy && strategy->IsShowSkillDetail()) {
    strategy->HideSkillDetail();
    co_return;
  }
  if (!Skill) co_return;
  // The local copy keeps the skill alive through the waits below even if the member is replaced.
  std::shared_ptr<battle_system::BattleSkill> skill = Skill;
  // Starts out completed, so the shared ending can await it on the paths that start no effect.
  engine::Task<void> playback = engine::CompletedTask();
  std::optional<EffectingGuard> effecting;
  if (!IsSelected) {
    // There are three outcomes: an activatable skill asks for confirmation, a blocked one with
    // enough SP shows its reason, and one short of SP opens no box.
    if (skill->IsActivatable()) {
      // Declared outside this block and released after the playback, so the guard spans the
      // confirmation, the activation and the effect.
      effecting.emplace(scene->SkillEffectController);
      auto cancel = core::MakeButton("キャンセル");
      auto fire = core::MakeButton("発動する");
      // Named: a braced argument built in a coroutine body is destroyed twice by the compiler.
      std::vector<core::ButtonActionPtr> buttons{cancel, fire};
      auto box = OpenBox(scene, kConfirmText, buttons, cancel);
      core::ButtonActionPtr answer;
      if (box) answer = co_await box->Wait();
      // The answer is compared by identity, so cancelling or having no box leaves the skill
      // unfired. The scene comparison uses the pointer's value alone, which is fine even if that
      // scene is gone.
      if (answer == fire && BattleScene::Instance == scene) {
        scene->PlayBattleSe("BSE06_007", -1, 1, 0);
        if (auto info = skill->Activate()) {
          bool directAttack = false;
          // One direct attack row is enough to put the button on standby; empty rows are passed
          // over.
          for (const auto& row : skill->Rows()) {
            if (row && row->Rank() == static_cast<int32_t>(api::types::master::SkillRankType::DirectAttack)) {
              directAttack = true;
            }
          }
          // Only a skill that did act waits for the turn's attack.
          if (directAttack) IsSelected = true;
          int32_t admiralId = 0;
          const int32_t unitNo = AdmiralController() ? AdmiralController()->UnitNo : 0;
          const auto& units = scene->BattleSystem->PlayerFleet->Units;
          // The sign is tested before the cast, because -1 as size_t would become a huge number.
          // If the slot is out of range or empty, the admiral id stays 0.
          if (unitNo >= 0 && static_cast<size_t>(unitNo) < units.size() && units[static_cast<size_t>(unitNo)]) {
            admiralId = units[static_cast<size_t>(unitNo)]->Status->AdmiralId;
          }
          co_await scene->SetSkillEffect(admiralId, info, true);
          co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 300);
          // The task is kept rather than awaited here, so the button is repainted and the pop-up
          // closed before the coroutine waits for the effect to finish.
          if (BattleScene::Instance == scene) playback = scene->StartSkillEffect();
          co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 500);
        }
        ShowUpdate();
      }
    } else if (skill->IsSpEnough()) {
      auto close = core::MakeButton("閉じる");
      auto text = skill->DisableText();
      std::vector<core::ButtonActionPtr> buttons{close};
      // A skill without a reason text gives an empty message. The null close button passed next
      // makes OpenBox hide that control.
      std::string message = text ? std::string(*text) : std::string();
      auto box = OpenBox(scene, message, buttons, nullptr);
      if (box) co_await box->Wait();
    }
  }
  // Fetched again because OnDestroy may have cleared the cached panel during the waits.
  if (strategy = Strategy(); strategy) strategy->HideSkillDetail();
  co_await playback;
  if (effecting) effecting->Release();
  if (BattleScene::Instance == scene && scene->Ui) scene->Ui->alpha = 1;
}

engine::Task<void> StrategySkillButton::OnPointerDownAsync() {
  BattleScene* scene = BattleScene::Instance;
  if (Refused(scene)) co_return;
  // Cleared before the hold time starts, so that a pointer exit during the wait can set it and
  // cancel the hold.
  _disableTap = false;
  battleui::Strategy* strategy = Strategy();
  if (!strategy || !FirstSelectedIsOn(strategy->SkillDetailSelector, false)) co_return;
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, kHoldMilliSeconds);
  scene = BattleScene::Instance;
  if (!scene) co_return;
  // The state is read after the wait, since an effect may have started or the unit panels may have
  // faded while the button was held. Either case also blocks the click that follows.
  const bool effectPlays = scene->SkillEffectController && scene->SkillEffectController->GetNode()->ActiveSelf();
  engine::ui::CanvasGroup* items = strategy->ItemsCanvasGroup();
  if (effectPlays || (items && items->alpha < 1)) {
    _disableTap = true;
    co_return;
  }
  if (_disableTap) co_return;
  if (Skill) {
    scene->PlayBattleSe("BSE06_006", -1, 1, 0);
    engine::platform::Haptics::Impact(engine::platform::HapticStrength::Light);
    battle_system::BattleUnit* owner = Skill->TriggerUnit();
    // A unit in the Down column gets the pop-up at the top; the other columns, and a skill without
    // an owner, get it at the bottom.
    const bool bottom = owner && owner->Column() == battle_system::PositionColumn::Down;
    strategy->ShowSkillDetail(Skill, SkillId, bottom ? Strategy::ShowType::Top : Strategy::ShowType::Bottom);
  } else {
    scene->PlayBattleSe("main_SE008", -1, 1, 0);
  }
}

void StrategySkillButton::OnPointerDown(engine::ui::PointerEventData&) { engine::Forget(OnPointerDownAsync()); }

void StrategySkillButton::OnPointerExit(engine::ui::PointerEventData&) {
  // Stops a hold still waiting from opening the pop-up and swallows a click that follows, until
  // the next accepted press clears the flag.
  _disableTap = true;
  if (auto* strategy = Strategy()) strategy->HideSkillDetail();
}

}  // namespace kavro::controls::battleui
