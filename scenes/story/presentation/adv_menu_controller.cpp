/*
 * Connects the story menu's toggles and backlog button to the story manager. Auto mode and
 * skipping are written to the manager, and Update reads the skip value back so that the toggle
 * follows when other code cancels skipping. The toggle's state also picks the menu picture and
 * drives the animator.
 */
#include "scenes/story/presentation/adv_menu_controller.h"

#include "engine/ui/graphic.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/backlog_scroll_controller.h"

namespace kavro::scenes::adv::sandbox {

using ::adv::manager::ADVManager;

void AdvMenuController::Awake() { _animator = GetNode()->GetComponent<engine::media::Animator>(); }

void AdvMenuController::OnDestroy() { _animator.Reset(); }

void AdvMenuController::ShowMenuImage(const engine::media::SpritePtr& sprite) {
  if (!_toggleMenu) return;
  if (auto* image = dynamic_cast<engine::ui::Image*>(_toggleMenu->targetGraphic.Get())) image->sprite = sprite;
}

void AdvMenuController::Start() { ShowMenuImage(_closeImage); }

void AdvMenuController::Update() {
  const ADVManager* m = ADVManager::Instance();
  // The tutorial mask command, for one, sets a running skip to -1.
  if (m && m->Skip == -1 && _toggleSkip) _toggleSkip->SetIsOn(false);
}

void AdvMenuController::OpenClose() {
  const bool on = _toggleMenu && _toggleMenu->IsOn();
  ShowMenuImage(on ? _openImage : _closeImage);
  if (engine::media::Animator* animator = _animator.Get()) animator->SetBool("State", on);
}

void AdvMenuController::CloseMenu() {
  if (_toggleMenu) _toggleMenu->SetIsOn(false);
  ShowMenuImage(_closeImage);
}

void AdvMenuController::SettingAuto() {
  if (ADVManager* m = ADVManager::Instance(); m && _toggleAuto) m->SetAutoMode(_toggleAuto->IsOn());
}

void AdvMenuController::SettingSkip() {
  ADVManager* m = ADVManager::Instance();
  if (!m) return;
  // A skip of 5 shortens a Wait command to about 83 ms; -1 gives it back its own TIME.
  m->Skip = _toggleSkip && _toggleSkip->IsOn() ? 5 : -1;
  // Next() returns a callable, which is run whether skipping was switched on or off.
  m->Next()();
}

void AdvMenuController::OpenBackLog() {
  engine::Node* backLog = _backLog.Get();
  if (!backLog) return;
  auto* list = backLog->GetComponentInChildren<::adv::BacklogScrollController>(true);
  if (!list || list->GetNode()->ChildCount() == 0) {
    backLog->SetActive(true);
    return;
  }
  // The old rows must be gone before InitItemList fills the list again, so they are destroyed
  // immediately.
  for (engine::Node* row : list->GetNode()->Children()) engine::Object::DestroyImmediate(row);
  backLog->SetActive(true);
  list->InitItemList();
}

}  // namespace kavro::scenes::adv::sandbox
