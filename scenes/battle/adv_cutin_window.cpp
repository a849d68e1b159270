/*
 * Shows and hides the cut-in at once: both switch the panel and then run their callback in the
 * same call, ignoring times and fades. SetMessage stores the speaker and line and fills whichever
 * texts are set, and a tap goes on to the battle scene.
 */
#include "scenes/battle/adv_cutin_window.h"

#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/battle_scene.h"

namespace kavro::scenes::battle {

void AdvCutinWindow::Start() {
  if (!TapButton) return;
  TapButton->onClick.AddListener(engine::WhileAlive(this, [](AdvCutinWindow*) {
    // Looked up at each tap, as there may be no battle scene by then.
    if (auto* scene = BattleScene::Instance) scene->OnTapAdv();
  }));
}

void AdvCutinWindow::ShowPanel(bool shown) {
  // Set even without a panel, since isActive and CanvasAlpha answer from it.
  _shown = shown;
  if (TapButton) TapButton->GetNode()->SetActive(shown);
  if (Panel) Panel->SetActive(shown);
}

void AdvCutinWindow::Hide(adv::manager::Callback onNext, bool, float) {
  // Hidden first, so the callback already finds the window inactive.
  ShowPanel(false);
  if (onNext) onNext();
}

void AdvCutinWindow::Show(adv::manager::Callback next, float, bool, bool) {
  ShowPanel(true);
  if (next) next();
}

void AdvCutinWindow::SetMessage(std::optional<std::string> name, std::string message, bool, bool, bool,
                                std::optional<std::string>, float) {
  // A line without a speaker clears the previous name.
  _name = name.value_or("");
  _message = std::move(message);
  if (NameText) NameText->SetText(_name);
  if (MessageText) MessageText->SetText(_message);
}

void AdvCutinWindow::OnMessageNext() {
  _message.clear();
  if (MessageText) MessageText->SetText("");
}

}  // namespace kavro::scenes::battle
