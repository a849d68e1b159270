/*
 * Hands a scene load straight on to the battle. The load reads the stage and play mode from the
 * incoming data, and a detached task puts them with the active deck number into the battle's data
 * and asks for the scene change.
 */
#include "app/formation_support_stand_in.h"

#include "api/data_manager.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "kavro/types/user.msg.h"

namespace kavro::app {

engine::Task<void> FormationSupportStandIn::LoadAsync(core::SceneState& state) {
  co_await SceneBehaviour::LoadAsync(state);
  const int32_t stage = state.Data->GetInt("Stage", 0);
  core::SceneValuePtr type;
  // `type` stays null when no entry has this key, and Sortie then leaves it out of the battle's
  // data.
  for (const auto& [key, value] : state.Data->Entries())
    if (key == "Type") type = value;
  // The change waits for this screen's own change to end.
  engine::Forget(Sortie(stage, type));
}

engine::Task<void> FormationSupportStandIn::Sortie(int32_t stage, core::SceneValuePtr type) {
  auto user = api::DataManager::User();
  auto data = std::make_shared<core::SceneData>();
  // Deck 1 is used when there is no user or no profile.
  data->Set("DeckNo", user && user->Profile() ? user->Profile()->ActiveDeckNo() : 1);
  data->Set("Stage", stage);
  if (type) data->SetValue("Type", type);
  co_await core::GameManager::ChangeScene("Battle", data, core::GameManager::LoadingType::Normal);
}

void FormationSupportStandIn::Register() {
  engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) {
    engine::Node::Create("FormationSupportScene")->AddComponent<FormationSupportStandIn>();
  });
}

}  // namespace kavro::app
