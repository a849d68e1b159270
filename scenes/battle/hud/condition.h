// The condition rows of the unit panels: one icon per displayed effect of a unit (an element of
// the row's repeater), the HUD's one effect detail panel shown while an icon is pressed, and the
// row's expand control.
#pragma once

#include <cstdint>

#include "binding/repeat_item.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/task/task.h"
#include "engine/ui/event_system.h"

namespace engine {
class RectTransform;
}
namespace engine::media {
class Animator;
}

class BattleConditionIcon;

class EffectDetail : public engine::CloneableComponent<EffectDetail> {
 public:
  // The HUD's width the placement keeps the panel inside.
  static constexpr float kHudWidth = 1920;

  // Places the panel 30 units above `position`, kept 20 units inside the HUD's edges.
  void ShowEffectDetail(engine::Vector3 position);
  void HideEffectDetail();
  engine::RectTransform* RectTransform();

 private:
  engine::RectTransform* _rectTransform = nullptr;

 public:
  using RefFields = engine::RefFields<&EffectDetail::_rectTransform>;
};

class BattleConditionItem : public engine::CloneableComponent<BattleConditionItem, core::repeater::RepeatItem>,
                            public engine::ui::IPointerDownHandler,
                            public engine::ui::IPointerUpHandler,
                            public engine::ui::IPointerEnterHandler,
                            public engine::ui::IPointerExitHandler {
 public:
  BattleConditionIcon* icon = nullptr;

  ::EffectDetail* EffectDetail() const;
  engine::Task<void> RebuildAsync() override;
  void OnPointerDown(engine::ui::PointerEventData&) override;
  void OnPointerUp(engine::ui::PointerEventData&) override;
  void OnPointerEnter(engine::ui::PointerEventData&) override;
  void OnPointerExit(engine::ui::PointerEventData&) override {}

 private:
  // Publishes the element under "BattleEffect" (null when it is not an effect).
  void Publish();

 public:
  using RefFields = engine::RefFields<&BattleConditionItem::icon>;
};

class BattleConditionIcon : public engine::CloneableComponent<BattleConditionIcon> {
 public:
  int32_t NewLineIndex = 0;

  void SetIndex(int index) { _index = index; }
  int32_t Index() const { return _index; }
  engine::RectTransform* RectTransform();

 private:
  int32_t _index = 10;
  engine::RectTransform* _rectTransform = nullptr;

 public:
  using RefFields = engine::RefFields<&BattleConditionIcon::_rectTransform>;
};

namespace kavro::scenes::battle::ui::condition {

// The expand control of a row; a row starts collapsed each time it is shown.
class Condition : public engine::CloneableComponent<Condition> {
 public:
  void OnTapExpandButton();
  void OnDisable() override;
  void OnDestroy() override { _animator = nullptr; }

  static void RegisterReflection();

 private:
  engine::media::Animator* Animator();
  engine::media::Animator* _animator = nullptr;

 public:
  using RefFields = engine::RefFields<&Condition::_animator>;
};

}  // namespace kavro::scenes::battle::ui::condition
