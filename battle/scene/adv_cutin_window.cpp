/*
 * Keeps the latest name and message of the story shown in battle and passes taps on its button to
 * the scene; showing and hiding happen at once, with the callback run before the call returns.
 */
#include "battle/scene/adv_cutin_window.h"

#include "battle/scene/battle_scene.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/ui/controls.h"

namespace kavro::scenes::battle {

void AdvCutinWindow::Start() {
  if (!TapButton) return;
  TapButton->onClick.AddListener(engine::WhileAlive(this, [](AdvCutinWindow*) {
    // Looked up at each tap, because the instance exists only between the scene's initialisation
    // and release.
    if (auto* scene = BattleScene::Instance) scene->OnTapAdv();
  }));
}

void AdvCutinWindow::Hide(adv::manager::Callback onNext, bool, float) {
  _shown = false;
  if (TapButton) TapButton->GetNode()->SetActive(false);
  if (onNext) onNext();
}

void AdvCutinWindow::Show(adv::manager::Callback next, float, bool, bool) {
  _shown = true;
  if (TapButton) TapButton->GetNode()->SetActive(true);
  if (next) next();
}

void AdvCutinWindow::SetMessage(std::optional<std::string> name, std::string message, bool, bool, bool,
                                std::optional<std::string>, float) {
  // A missing name clears the previous one.
  _name = name.value_or("");
  _message = std::move(message);
}

}  // namespace kavro::scenes::battle
