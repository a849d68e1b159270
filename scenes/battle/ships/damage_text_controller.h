// Small behaviours of the unit views' content: a text damage label that plays and removes
// itself, its empty animator state hook, a unit condition marker and an animation-event relay
// that fires triggers on other animators.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}
namespace kavro::battle_system {
class BattleUnit;
}
namespace kavro::api::types::master {
class SkillEffect;
}

namespace kavro::scenes::battle::ships::damagetext {

class DamageTextController : public engine::CloneableComponent<DamageTextController> {
 public:
  // Milliseconds a label stays before it destroys its object.
  static constexpr int kLifetimeMilliSeconds = 700;

  engine::media::Animator* Animator = nullptr;

  // Finds its label, animator and group; the group starts transparent.
  void Awake() override;
  void SetDamageText(const std::string& showText, int32_t damage, int32_t team, engine::Color outlineColor,
                     bool isCritical);
  // The second form sets no damage, team or critical parameter.
  void SetDamageText_(const std::string& showText, int32_t damage, int32_t team, engine::Color outlineColor,
                      bool isCritical, bool isLast, int32_t hitType, DamageTextController* damageTextController);
  // The label before moves aside; this one plays and goes after its lifetime.
  void StartDisplay();
  void StartMove();

 private:
  void SetText(const std::string& showText, engine::Color outlineColor);
  engine::Task<void> DestroyLater();

  engine::ui::Text* _textLabel = nullptr;
  engine::ui::CanvasGroup* _canvasGroup = nullptr;
  engine::Ref<DamageTextController> _beforeDamage;

 public:
  using RefFields = engine::RefFields<&DamageTextController::Animator, &DamageTextController::_textLabel,
                                      &DamageTextController::_canvasGroup, &DamageTextController::_beforeDamage>;
};

}  // namespace kavro::scenes::battle::ships::damagetext

namespace kavro::scenes::battle::game::ships::damagetext {

// A state behaviour whose state-enter hook does nothing.
class DamageTextAnimationStart : public engine::media::StateMachineBehaviour {};

}  // namespace kavro::scenes::battle::game::ships::damagetext

namespace kavro::scenes::battle::game::ships::conditions {

class UnitConditionScript : public engine::CloneableComponent<UnitConditionScript> {
 public:
  enum class ConditionTypes : int32_t { AddSub = 0 };

  engine::media::Animator* Animator = nullptr;
  engine::ui::CanvasGroup* CanvasGroup = nullptr;

  void Awake() override;
  // Remembers the unit and the effect, names its object `i` and shows it.
  void SetData(ConditionTypes ct, int32_t i, battle_system::BattleUnit* bu,
               std::shared_ptr<const api::types::master::SkillEffect> skillEffect);
  void Play() {}
  void DestroyObject() {}
  // Whether one of the unit's active effects stands for the remembered effect.
  bool CheckCount() const;

 private:
  battle_system::BattleUnit* _battleUnit = nullptr;
  std::shared_ptr<const api::types::master::SkillEffect> _skillEffect;

 public:
  using RefFields = engine::RefFields<&UnitConditionScript::Animator, &UnitConditionScript::CanvasGroup>;
};

}  // namespace kavro::scenes::battle::game::ships::conditions

namespace kavro::scenes::battle::game::ships {

// An animation event target: sets a trigger on each animator it sends to.
class TriggerRecieveScript : public engine::CloneableComponent<TriggerRecieveScript> {
 public:
  std::vector<engine::Ref<engine::media::Animator>> SendAnimators;

  void OnRecieveFire(const std::string& triggerName);
  static void RegisterReflection();

  using RefFields = engine::RefFields<&TriggerRecieveScript::SendAnimators>;
};

}  // namespace kavro::scenes::battle::game::ships
