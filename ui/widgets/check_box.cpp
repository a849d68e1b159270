/*
 * Handles clicks on check boxes and keeps their look in step with their state. An interactive box
 * passes the click to the selector item and then raises its own event, while a refused click plays
 * a sound and runs DisabledAction. The friend-list box adds a record on the current screen state,
 * and the toggle at the end swaps its sprite whenever its value changes.
 */
#include "ui/widgets/check_box.h"

#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "framework/sound_manager.h"

namespace kavro::controls::button::checkbox {

// _animator is left out, so a copy looks up the animator on its own node at its first click.
CheckboxItem::CheckboxItem(const CheckboxItem& other)
    : CloneableComponent(other),
      IsAnimationOnly(other.IsAnimationOnly),
      CheckboxBG(other.CheckboxBG),
      Label(other.Label),
      Notification(other.Notification),
      EnabledCheckboxBG(other.EnabledCheckboxBG),
      DisabledCheckboxBG(other.DisabledCheckboxBG),
      Interactive(other.Interactive),
      DisabledAction(other.DisabledAction),
      Event(other.Event) {}

void CheckboxItem::Start() {
  SelectItem::Start();
  SetActive(Interactive, InteractiveTag{});
}

// Clears the notification text in both directions; whoever enables the box has to fill it in
// again.
void CheckboxItem::SetActive(bool active, InteractiveTag) {
  Interactive = active;
  if (auto* bg = CheckboxBG.Get()) bg->sprite = active ? EnabledCheckboxBG : DisabledCheckboxBG;
  if (auto* label = Label.Get()) label->color.a = active ? 1.0f : 0.5f;
  if (auto* note = Notification.Get()) {
    note->text.clear();
    note->GetNode()->SetActive(active);
  }
}

void CheckboxItem::OnPointerClick() { engine::Forget(Clicked()); }

engine::Task<void> CheckboxItem::Clicked() {
  if (Interactive) {
    // The click that ends a long tap only uses up the flag, so the next click counts again.
    if (IsLongTap) {
      IsLongTap = false;
      co_return;
    }
    if (!_animator) _animator = GetComponent<engine::media::Animator>();
    if (auto* a = _animator.Get()) a->SetTrigger("ClickCheckbox");
    if (!IsAnimationOnly) {
      SelectItem::OnPointerClick();
      // Selecting can run code that destroys this box, so the event is raised only if it still
      // exists.
      if (!IsDestroyed()) Event.Invoke();
    }
    co_return;
  }
  co_await core::SoundManager::PlaySystemSE("SE/main_SE008.wav", -1, 1, {});
  if (DisabledAction) DisabledAction();
}

CheckboxItem::CheckboxItem() = default;
CheckboxItem::~CheckboxItem() = default;

}  // namespace kavro::controls::button::checkbox

void FriendListCheckBox::OnPointerClick() {
  engine::Forget(Clicked());
  auto state = core::GameManager::CurrentState();
  if (state && state->Data) {
    // The data is written before the notification below, so a rebuilding screen already finds the
    // new mode and no old SelectId.
    state->Data->Remove("SelectId");
    state->Data->Set("SelectMode", Id);
  }
  if (auto* scene = GetComponentInParent<kavro::controls::button::checkbox::FriendListNotifyTarget>(true)) scene->FriendSceneNotify();
}

namespace kavro::controls::spriteswaptoggle {

void SpriteSwapToggle::Awake() {
  onValueChanged.AddListener(engine::WhileAlive(this, &SpriteSwapToggle::Apply));
  // The listener reports later changes only, so the initial sprite is set here.
  Apply(IsOn());
}

void SpriteSwapToggle::Apply(bool on) {
  if (!_image) _image = GetComponent<engine::ui::Image>();
  if (auto* image = _image.Get()) image->sprite = on ? SelectedSprite : NotSelectedSprite;
}

void SpriteSwapToggle::OnPointerDown(engine::ui::PointerEventData& eventData) {
  Toggle::OnPointerDown(eventData);
  OnPointerDownEvent.Invoke();
}

void SpriteSwapToggle::OnPointerUp(engine::ui::PointerEventData& eventData) {
  Toggle::OnPointerUp(eventData);
  OnPointerUpEvent.Invoke();
}

}  // namespace kavro::controls::spriteswaptoggle
