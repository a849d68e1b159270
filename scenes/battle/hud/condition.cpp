/*
 * Connects a unit's effect icons with the shared effect detail panel. Pressing an icon publishes
 * its effect under the "BattleEffect" binding and then shows the panel near the icon; releasing it
 * hides the panel but leaves the last published value in place. The panel is reached through the
 * battle scene's strategy panel, so without either a press still publishes but shows nothing. The
 * row's expand state lives in an animator flag that is reset on disable.
 */
#include "scenes/battle/hud/condition.h"

#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/strategy.h"

engine::RectTransform* EffectDetail::RectTransform() {
  if (!_rectTransform) _rectTransform = GetNode()->GetRectTransform();
  return _rectTransform;
}

void EffectDetail::ShowEffectDetail(engine::Vector3 position) {
  float x = position.x;
  const float y = position.y;
  engine::RectTransform* rect = RectTransform();
  // Half the panel's width, because x is treated as its centre. Without a rect it is 0 and the
  // panel is just activated where it stands.
  const float halfWidth = rect ? rect->RectSize().x * 0.5f : 0;
  // For a panel 400 wide, half is 200: x = 100 would cross the left edge and becomes 220, and x =
  // 1800 is past 1720 and becomes 1700. A position at which the panel fits is left unchanged.
  if (x < halfWidth) x = halfWidth + 20;
  if (x > kHudWidth - halfWidth) x = kHudWidth - halfWidth - 20;
  if (rect) rect->SetAnchoredPosition({x, y + 30});
  GetNode()->SetActive(true);
}

void EffectDetail::HideEffectDetail() { GetNode()->SetActive(false); }

::EffectDetail* BattleConditionItem::EffectDetail() const {
  auto* scene = kavro::scenes::battle::BattleScene::Instance;
  return scene && scene->Strategy ? scene->Strategy->EffectDetail : nullptr;
}

engine::Task<void> BattleConditionItem::RebuildAsync() {
  // The base rebuild has to finish first, so that the icon is given the index that belongs to the
  // rebuilt element.
  co_await RepeatItem::RebuildAsync();
  if (icon) icon->SetIndex(Index);
}

void BattleConditionItem::Publish() {
  engine::reflect::Value data = GetData();
  const engine::reflect::TypeInfo* effect = engine::reflect::FindType("kavro.battle_system.BattleEffect");
  // The type is looked up by name and may be unregistered, hence the null check. Anything that is
  // not an effect publishes an empty value, which replaces the effect of the icon touched before.
  const bool isEffect = data.IsObject() && data.type() && effect && data.type()->IsA(effect);
  core::binding::DataBinding::Set("BattleEffect", isEffect ? data : engine::reflect::Value());
}

void BattleConditionItem::OnPointerDown(engine::ui::PointerEventData&) {
  // Published before the panel is shown, so it opens with this icon's effect and not the previous
  // one.
  Publish();
  engine::Node* parent = GetNode()->Parent();
  if (auto* detail = EffectDetail()) detail->ShowEffectDetail(parent ? parent->Position() : GetNode()->Position());
}

void BattleConditionItem::OnPointerUp(engine::ui::PointerEventData&) {
  if (auto* detail = EffectDetail()) detail->HideEffectDetail();
}

void BattleConditionItem::OnPointerEnter(engine::ui::PointerEventData&) { Publish(); }

engine::RectTransform* BattleConditionIcon::RectTransform() {
  if (!_rectTransform) _rectTransform = GetNode()->GetRectTransform();
  return _rectTransform;
}

namespace kavro::scenes::battle::ui::condition {

engine::media::Animator* Condition::Animator() {
  if (!_animator) _animator = GetNode()->GetComponent<engine::media::Animator>();
  return _animator;
}

void Condition::OnTapExpandButton() {
  if (auto* animator = Animator()) animator->SetBool("Expand", true);
}

// Together with OnTapExpandButton, which sets the flag to true and never back, this is what
// collapses the row.
void Condition::OnDisable() {
  if (auto* animator = Animator()) animator->SetBool("Expand", false);
}

void Condition::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("Condition")) return;
  r::Register<Condition>("Condition").Base<engine::Component>().Method("OnTapExpandButton", &Condition::OnTapExpandButton);
}

}  // namespace kavro::scenes::battle::ui::condition
