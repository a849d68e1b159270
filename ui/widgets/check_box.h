// A selectable check box on the selector item, its friend-list variant, and a toggle that
// swaps its sprite with its state.
#pragma once

#include <functional>

#include "binding/selector.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace kavro::controls::button::checkbox {

// The screen a friend list check box sits in, told after each tap (the friend screen rebuilds
// its binders). The screen derives from it; the box finds it among its parents.
class FriendListNotifyTarget {
 public:
  virtual ~FriendListNotifyTarget() = default;
  virtual void FriendSceneNotify() = 0;
};

class CheckboxItem : public engine::CloneableComponent<CheckboxItem, core::selector::SelectItem> {
 public:
  // Selects the interactivity overload below; the selector item's own SetActive shows the
  // selection state and is what the selector calls.
  struct InteractiveTag {};

  CheckboxItem();
  CheckboxItem(const CheckboxItem& other);
  ~CheckboxItem() override;

  bool IsAnimationOnly = false;
  engine::Ref<engine::ui::Image> CheckboxBG;
  engine::Ref<engine::ui::Text> Label;
  engine::Ref<engine::ui::Text> Notification;
  engine::media::SpritePtr EnabledCheckboxBG;
  engine::media::SpritePtr DisabledCheckboxBG;
  bool Interactive = true;
  std::function<void()> DisabledAction;
  engine::ui::UIEvent<> Event;

  using SelectItem::SetActive;
  void SetActive(bool active, InteractiveTag);
  void Start() override;
  void OnPointerClick() override;

 protected:
  // The click; runs synchronously up to its refusal sound.
  engine::Task<void> Clicked();

 private:
  engine::Ref<engine::media::Animator> _animator;
 public:
  using RefFields = engine::RefFields<&CheckboxItem::CheckboxBG,
                                      &CheckboxItem::Label,
                                      &CheckboxItem::Notification,
                                      &CheckboxItem::_animator>;
};

}  // namespace kavro::controls::button::checkbox

// The friend list's check box: it also records the chosen mode on the current screen and
// makes the friend screen rebuild, interactive or not.
class FriendListCheckBox
    : public engine::CloneableComponent<FriendListCheckBox, kavro::controls::button::checkbox::CheckboxItem> {
 public:
  void OnPointerClick() override;
};

namespace kavro::controls::spriteswaptoggle {

class SpriteSwapToggle : public engine::CloneableComponent<SpriteSwapToggle, engine::ui::Toggle> {
 public:
  engine::media::SpritePtr SelectedSprite;
  engine::media::SpritePtr NotSelectedSprite;
  engine::ui::UIEvent<> OnPointerDownEvent;
  engine::ui::UIEvent<> OnPointerUpEvent;

  void Awake() override;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;

 private:
  void Apply(bool on);
  engine::Ref<engine::ui::Image> _image;
 public:
  using RefFields = engine::RefFields<&SpriteSwapToggle::_image>;
};

}  // namespace kavro::controls::spriteswaptoggle
