/*
 * Runs the small scripts on unit views. A damage label is filled by one of two setters, then
 * StartDisplay fires its animator and starts the timer that ends in its own destruction. Labels
 * can be chained: a label filled through the second setter remembers an earlier one and pushes it
 * aside when it is displayed itself. The other two scripts check whether a remembered skill effect
 * is active on a unit, and pass one named trigger on to a list of animators.
 */
#include "scenes/battle/ships/damage_text_controller.h"

#include "battle/battle_unit.h"
#include "battle/skill/effect/battle_effect.h"
#include "engine/core/node.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/timeline/persistent_event.h"
#include "engine/ui/graphic.h"
#include "framework/mono_behaviour_extensions.h"
#include "kavro/types/master.msg.h"

namespace kavro::scenes::battle::ships::damagetext {

void DamageTextController::Awake() {
  _textLabel = GetComponent<engine::ui::Text>();
  Animator = GetComponent<engine::media::Animator>();
  _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  if (_canvasGroup) _canvasGroup->alpha = 0;
}

// Both setters pass through here. The group goes back to transparent even when there is no label
// to write to, and a label without a material gets a fresh one so that the outline colour has
// somewhere to go.
void DamageTextController::SetText(const std::string& showText, engine::Color outlineColor) {
  if (_canvasGroup) _canvasGroup->alpha = 0;
  if (!_textLabel) return;
  _textLabel->text = showText;
  if (!_textLabel->material) _textLabel->material = std::make_shared<engine::media::Material>();
  _textLabel->material->SetColor("_UnderlayColor", outlineColor);
}

void DamageTextController::SetDamageText(const std::string& showText, int32_t damage, int32_t team,
                                         engine::Color outlineColor, bool isCritical) {
  SetText(showText, outlineColor);
  if (!Animator) return;
  Animator->SetBool("isCritical", isCritical);
  Animator->SetInteger("damage", damage);
  Animator->SetInteger("team", team);
}

// The unnamed damage, team and critical arguments are dropped, so those animator parameters keep
// their earlier values.
void DamageTextController::SetDamageText_(const std::string& showText, int32_t, int32_t, engine::Color outlineColor,
                                          bool, bool isLast, int32_t hitType,
                                          DamageTextController* damageTextController) {
  SetText(showText, outlineColor);
  if (Animator) {
    Animator->SetBool("isLast", isLast);
    Animator->SetInteger("hitType", hitType);
  }
  // Held as a Ref because the earlier label runs on its own timer and may be gone before this one
  // is displayed.
  _beforeDamage = engine::Ref<DamageTextController>(damageTextController);
}

// The lifetime counts from here, not from the setters, so a label that is filled but not displayed
// starts no timer.
void DamageTextController::StartDisplay() {
  if (DamageTextController* before = _beforeDamage.Get()) before->StartMove();
  if (Animator) Animator->SetTrigger("hit");
  engine::Forget(DestroyLater());
}

void DamageTextController::StartMove() {
  if (Animator) Animator->SetTrigger("move");
}

engine::Task<void> DamageTextController::DestroyLater() {
  co_await core::MonoBehaviourExtensions::WaitMilliSeconds(this, kLifetimeMilliSeconds);
  engine::Node::Destroy(GetNode());
}

}  // namespace kavro::scenes::battle::ships::damagetext

namespace kavro::scenes::battle::game::ships::conditions {

void UnitConditionScript::Awake() { CanvasGroup = GetComponent<engine::ui::CanvasGroup>(); }

void UnitConditionScript::SetData(ConditionTypes, int32_t i, battle_system::BattleUnit* bu,
                                  std::shared_ptr<const api::types::master::SkillEffect> skillEffect) {
  _battleUnit = bu;
  _skillEffect = std::move(skillEffect);
  GetNode()->SetName(std::to_string(i));
  GetNode()->SetActive(true);
}

// Effects are matched by id, not by object. Without a unit or an effect the answer is false.
bool UnitConditionScript::CheckCount() const {
  if (!_battleUnit || !_skillEffect) return false;
  const int32_t id = static_cast<int32_t>(_skillEffect->EffectId());
  for (const battle_system::BattleEffect* effect : _battleUnit->ActiveEffects()) {
    if (effect && effect->EffectId == id) return true;
  }
  return false;
}

}  // namespace kavro::scenes::battle::game::ships::conditions

namespace kavro::scenes::battle::game::ships {

void TriggerRecieveScript::OnRecieveFire(const std::string& triggerName) {
  for (const auto& ref : SendAnimators) {
    // A Ref whose animator is gone is skipped and the rest still get the trigger.
    if (auto* animator = ref.Get()) animator->SetTrigger(triggerName);
  }
}

void TriggerRecieveScript::RegisterReflection() {
  namespace r = engine::reflect;
  engine::timeline::RegisterSceneTypes();
  // Registers the type once; later calls stop here.
  if (r::FindType("TriggerRecieveScript")) return;
  r::Register<TriggerRecieveScript>("TriggerRecieveScript")
      .Base<engine::Component>()
      .Method("OnRecieveFire", [](TriggerRecieveScript& s, std::string triggerName) { s.OnRecieveFire(triggerName); });
}

}  // namespace kavro::scenes::battle::game::ships
