/*
 * Switches the shell's tap effect off for the length of a drag. The handlers look the effector up
 * at each event and keep no pointer to it, so a missing shell is skipped.
 */
#include "shell/tap_effector.h"

#include "engine/core/node.h"
#include "framework/game_manager.h"

namespace kavro::scenes::game {

TapEffector* TapEffector::OfShell() {
  auto* shell = core::GameManager::GameScene();
  if (!shell || !shell->GetNode()) return nullptr;
  return shell->GetNode()->GetComponentInChildren<TapEffector>(true);
}

void DisableTapEffectOnDragging::OnBeginDrag(engine::ui::PointerEventData&) {
  if (TapEffector* t = TapEffector::OfShell()) t->Disable();
}

void DisableTapEffectOnDragging::OnEndDrag(engine::ui::PointerEventData&) {
  if (TapEffector* t = TapEffector::OfShell()) t->Enable();
}

// The switch is a flag, not a count, so this call needs no matching Disable.
void DisableTapEffectOnDragging::OnDestroy() {
  if (TapEffector* t = TapEffector::OfShell()) t->Enable();
}

}  // namespace kavro::scenes::game
