/*
 * Shows, hides and fades the speaker's name together with its English rendering. SetName is the
 * usual way in: it writes both labels and calls Show or Hide when the plate has to appear or
 * leave. After Awake each alpha change goes through SetAlpha, which keeps the window material's
 * _NameAlpha and the canvas group in step. Running fades are held in _fade, and their callbacks do
 * nothing once the component is gone.
 */
#include "scenes/story/presentation/name_controller.h"

#include "base/text.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/fade.h"

namespace adv {

void NameController::Awake() {
  if (auto* group = Group()) group->alpha = 0;
  GetNode()->SetActive(false);
}

void NameController::OnDestroy() { _fade.Dispose(); }

engine::ui::CanvasGroup* NameController::Group() const {
  return GetNode() ? GetNode()->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

bool NameController::IsActive() const { return GetNode() && GetNode()->ActiveSelf(); }

std::string NameController::Text() const { return uiText ? uiText->text : std::string(); }

void NameController::SetAlpha(float alpha) {
  _alpha = alpha;
  if (adv::MessageController* message = MessageController.Get()) {
    if (auto material = message->Material()) material->SetFloat("_NameAlpha", alpha);
  }
  if (auto* group = Group()) group->alpha = alpha;
}

void NameController::SetName(std::optional<std::string> name, std::optional<std::string> englishName) {
  std::string shown = name.value_or("");
  // A name that ends in "-" counts as no speaker, so "A-" clears the plate just as a missing name
  // does.
  if (base::EndsWith(shown, "-")) shown.clear();
  // Returns before the labels are written, so the old name stays readable while the plate fades
  // out.
  if (IsActive() && shown.empty()) {
    Hide(false);
    return;
  }
  if (uiText) uiText->SetText(shown);
  std::string english;
  // A given English name wins even when it is empty. The dictionary is searched only without one,
  // and a name it lacks leaves the English label blank.
  if (englishName) {
    english = *englishName;
  } else if (const manager::ADVManager* m = manager::ADVManager::Instance()) {
    if (auto it = m->EnglishNameDictionary.find(shown); it != m->EnglishNameDictionary.end()) english = it->second;
  }
  if (EnglishNameText) EnglishNameText->SetText(english);
  if (!IsActive() && !shown.empty()) Show();
}

void NameController::Show() {
  const manager::ADVManager* m = manager::ADVManager::Instance();
  // Skip picks the way in: 0 leaves the plate as it is, above 0 shows it at full alpha at once,
  // below 0 fades it in. Without a manager it also shows at once.
  if (m && m->Skip == 0) return;
  GetNode()->SetActive(true);
  if (!m || m->Skip > 0) {
    SetAlpha(1);
    return;
  }
  SetAlpha(0);
  _fade.Dispose();
  _fade = Fade(
      this, StorySkipping() ? 0 : 0.2f, engine::WhileAlive(this, [](NameController* n, float e) { n->SetAlpha(e); }),
      engine::WhileAlive(this, [](NameController* n) { n->SetAlpha(1); }));
}

void NameController::Hide(bool force) {
  _fade.Dispose();
  if (force) {
    GetNode()->SetActive(false);
    SetAlpha(0);
    return;
  }
  _fade = Fade(
      this, StorySkipping() ? 0 : 0.2f, engine::WhileAlive(this, [](NameController* n, float e) { n->SetAlpha(1 - e); }),
      // The plate keeps the last alpha of its fade.
      engine::WhileAlive(this, [](NameController* n) { n->GetNode()->SetActive(false); }));
}

void NameController::ShowImmediate() {
  GetNode()->SetActive(true);
  SetAlpha(1);
}

void NameController::HideImmediate() {
  if (uiText) uiText->SetText("");
  SetAlpha(0);
  GetNode()->SetActive(false);
}

}  // namespace adv
