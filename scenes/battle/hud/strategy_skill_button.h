// One skill button of an admiral panel: the skill's SP, the activation with its confirmation,
// the reason a full gauge cannot act, and the skill detail pop-up while the button is held.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "engine/ui/event_system.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace kavro::battle_system {
class BattleSkill;
}
namespace kavro::scenes::battle::ui::strategy::admiral::script {
class StrategyAdmiralController;
}

namespace kavro::controls::battleui {

class Strategy;

class StrategySkillButton : public engine::CloneableComponent<StrategySkillButton>,
                            public engine::ui::IPointerDownHandler,
                            public engine::ui::IPointerExitHandler {
 public:
  using StrategyAdmiralController = scenes::battle::ui::strategy::admiral::script::StrategyAdmiralController;

  static constexpr const char* kConfirmText = "スキルを発動しますか？";
  static constexpr int kHoldMilliSeconds = 500;

  engine::ui::Text* SpText = nullptr;
  bool IsSelected = false;
  engine::Node* SPText = nullptr;
  engine::Node* StandbyText = nullptr;
  engine::ui::Text* SkillNumberText = nullptr;
  engine::ui::Text* StateText = nullptr;
  engine::Color ActiveColor{1, 1, 1, 1};
  engine::Color InactiveColor{0.5f, 0.5f, 0.5f, 1};
  std::shared_ptr<battle_system::BattleSkill> Skill;
  int32_t SkillId = 0;
  engine::Node* CannotUseSkillValue = nullptr;
  engine::Node* ActiveImage = nullptr;
  engine::Node* InactiveImage = nullptr;

  // An absent skill or skill id 0 leaves the slot empty.
  void Initialize(std::shared_ptr<battle_system::BattleSkill> skill);
  void SkillDisplay(bool display);
  void ShowUpdate();
  void TurnEnd();
  // The tap flow (the button's click).
  engine::Task<void> OnClick();
  // The hold flow.
  engine::Task<void> OnPointerDownAsync();

  void Start() override;
  void OnDestroy() override;
  void OnPointerDown(engine::ui::PointerEventData&) override;
  void OnPointerExit(engine::ui::PointerEventData&) override;

  StrategyAdmiralController* AdmiralController();
  battleui::Strategy* Strategy();
  bool DisableTap() const { return _disableTap; }

 private:
  StrategyAdmiralController* _strategyAdmiralController = nullptr;
  battleui::Strategy* _strategy = nullptr;
  bool _disableTap = false;

 public:
  using RefFields = engine::RefFields<&StrategySkillButton::SpText, &StrategySkillButton::SPText,
                                      &StrategySkillButton::StandbyText, &StrategySkillButton::SkillNumberText,
                                      &StrategySkillButton::StateText, &StrategySkillButton::CannotUseSkillValue,
                                      &StrategySkillButton::ActiveImage, &StrategySkillButton::InactiveImage,
                                      &StrategySkillButton::_strategyAdmiralController,
                                      &StrategySkillButton::_strategy>;
};

}  // namespace kavro::controls::battleui
