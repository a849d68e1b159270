/*
 * Formats the player id for the title and fills or hides its small text objects. The id and
 * environment are read from DataManager at each call, so the id line keeps its old text until
 * Rebuild runs again.
 */
#include "shell/title/title_texts.h"

#include "api/data_manager.h"
#include "base/format.h"
#include "base/text.h"
#include "engine/core/node.h"
#include "engine/platform/build_version.h"

namespace kavro::scenes::title {

std::string UserIdText(int64_t id, std::string_view environment) {
  // Digits beyond nine stay in the first group: 1234567890 gives "1234 567 890".
  std::string text = base::FormatComposite("{0:000 000 000}", {id});
  if (environment != "PROD") text += " <color=red>" + base::ToLowerInvariant(environment) + "</color>";
  return text;
}

std::string UserIdText() { return UserIdText(api::DataManager::GetId(), api::DataManager::API_ENV()); }

void IdText::Rebuild() {
  if (!_text) _text = GetComponent<engine::ui::Text>();
  // "PROD" is the one name for which UserIdText adds no suffix.
  const std::string environment = ShowEnvironment ? api::DataManager::API_ENV() : std::string("PROD");
  if (engine::ui::Text* text = _text.Get()) text->SetText(UserIdText(api::DataManager::GetId(), environment));
}

void VersionText::Awake() {
  if (auto* text = GetComponent<engine::ui::Text>()) text->SetText("Ver." + engine::platform::BuildVersion());
}

void BuildNumberText::Awake() {
  if (GetNode()) GetNode()->SetActive(false);
}

}  // namespace kavro::scenes::title
