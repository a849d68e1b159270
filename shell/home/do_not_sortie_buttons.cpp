/*
 * Opens the dismissal or dismantling screen with parameters naming the units it must not offer.
 * The parameters are built from the user data at the moment of the tap, so they reflect the decks
 * as they are then. Both buttons go through one gate before anything is built.
 */
#include "shell/home/do_not_sortie_buttons.h"

#include <memory>

#include "api/data_manager.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::home::home::donotsortiedialog {

namespace {

// Every deck's six entries of one kind, in deck order, empty and support slots as stored.
template <class Slots>
std::vector<int64_t> DeckEntries(Slots slots) {
  std::vector<int64_t> ids;
  auto user = api::DataManager::User();
  // No user or deck list gives an empty result. Ids are neither filtered nor made unique, so a
  // zero or repeated id is passed on.
  if (!user || !user->Decks()) return ids;
  for (const auto& deck : user->Decks()->Items())
    if (deck)
      for (int64_t id : slots(*deck)) ids.push_back(id);
  return ids;
}

int64_t ProfileValue(int64_t (api::types::user::Profile::*get)() const) {
  auto user = api::DataManager::User();
  // The member pointer lets one null check serve both profile ids; 0 is the answer without a user
  // or profile.
  return user && user->Profile() ? ((*user->Profile()).*get)() : 0;
}

}  // namespace

std::shared_ptr<core::SceneData> DismissOrDismantleChangeScene::DismissData() {
  auto data = std::make_shared<core::SceneData>();
  data->Set("Count", kCount);
  data->Set("DisableSupportId", ProfileValue(&api::types::user::Profile::AdmiralId));
  data->Set("DisableFormationIds", DeckEntries([](const api::types::user::Deck& d) { return d.Admirals(); }));
  data->Set("DisableAdmiralLocked", true);
  data->Set("DisableFavorite", true);
  return data;
}

std::shared_ptr<core::SceneData> DismissOrDismantleChangeScene::DismantleData() {
  auto data = std::make_shared<core::SceneData>();
  data->Set("Count", kCount);
  data->Set("DisableFormationIds", DeckEntries([](const api::types::user::Deck& d) { return d.Battlearks(); }));
  data->Set("DisableSupportId", ProfileValue(&api::types::user::Profile::BattlearkId));
  data->Set("DisableBattlearkLocked", true);
  return data;
}

engine::Task<void> DismissOrDismantleChangeScene::ChangeDismissScene() {
  // `action` lives in the coroutine frame until the awaited scene change ends. The gate is shared
  // with the other button, and a failed take returns without a change.
  auto action = _gate.Take();
  if (!action) co_return;
  co_await core::GameManager::NextScene("scene://Dismiss", DismissData(), core::GameManager::LoadingType::Fast);
}

engine::Task<void> DismissOrDismantleChangeScene::ChangeDismantleScene() {
  auto action = _gate.Take();
  if (!action) co_return;
  co_await core::GameManager::NextScene("scene://Dismantle", DismantleData(), core::GameManager::LoadingType::Fast);
}

}  // namespace kavro::scenes::home::home::donotsortiedialog
