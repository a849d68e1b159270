#include "debug/sandbox/ui_engine_test_behaviour.h"

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace core::test {

engine::Task<void> UIEngineTest::InitializeAsync() {
  using binding::DataBinding;
  using kavro::api::DataManager;
  co_await core::SceneBehaviour::InitializeAsync();
  // The syncs report their own failures; the roots are published in any case.
  co_await DataManager::SyncMasterAllAsync(false);
  co_await DataManager::SyncUserAllAsync(false);
  DataBinding::Set("Master", DataManager::Master(), true);
  auto user = DataManager::User();
  DataBinding::Set("User", user, true);
  if (!user) co_return;
  DataBinding::Set("Decks", user->Decks(), false);
}

}  // namespace core::test
