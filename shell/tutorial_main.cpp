/*
 * Reads the main tutorial step from the user's config and builds the config writes that advance
 * it. A factory picks the next step, or none, from the step it is given. The write then goes out
 * alone through Call or at the end of a batch through SendWith. SendWith logs the step itself,
 * while after Call the logging is left to LogStep.
 */
#include "shell/tutorial_main.h"

#include <string>

#include "framework/analytics.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes {
namespace {

std::shared_ptr<api::types::user::Config> UserConfig() {
  auto user = api::DataManager::User();
  return user ? user->Config() : nullptr;
}

}  // namespace

int32_t TutorialMain::Get() { return Find().value_or(0); }

// Empty means there is no user or config; a config without the key gives 0. Get turns both into 0.
std::optional<int32_t> TutorialMain::Find() {
  auto config = UserConfig();
  if (!config) return std::nullopt;
  return config->GetInt(kKey, 0);
}

int32_t TutorialMain::Prologue() {
  auto config = UserConfig();
  return config ? config->GetInt(kPrologueKey, 0) : 0;
}

engine::Task<void> TutorialMain::Set(int32_t n) { return api::types::user::Config::SetTutorialMain(n); }

TutorialMainWrite::TutorialMainWrite(std::optional<int32_t> step)
    : _step(step), _record(std::make_shared<api::types::user::Config>()) {
  // Without a step the record stays empty, yet Call and SendWith still send it.
  if (_step) _record->Items().insert_or_assign(std::string(TutorialMain::kKey), std::to_string(*_step));
}

TutorialMainWrite TutorialMainWrite::GachaEnd(int32_t t) {
  return TutorialMainWrite(t == TutorialMain::kGachaEnd ? std::optional(TutorialMain::kShipBuilding) : std::nullopt);
}

TutorialMainWrite TutorialMainWrite::ShipBuild(int32_t t) {
  return TutorialMainWrite(t < TutorialMain::kProgress ? std::optional(TutorialMain::kProgress) : std::nullopt);
}

TutorialMainWrite TutorialMainWrite::BattleWin(int32_t t) {
  // kLast itself still advances, unlike the strict comparison in ShipBuild.
  return TutorialMainWrite(t <= TutorialMain::kLast ? std::optional(TutorialMain::kBattleWon) : std::nullopt);
}

engine::Task<std::shared_ptr<api::types::RpcResult>> TutorialMainWrite::Call(api::Api::ApiClient& client) const {
  return client.UpdateUserConfigAsync(*_record);
}

void TutorialMainWrite::LogStep() const {
  if (_step) core::Analytics::Tutorial("main", *_step);
}

engine::Task<std::shared_ptr<api::types::RpcResult>> TutorialMainWrite::SendWith(
    api::DataManager::BatchFunction action) const {
  // Copies: the write may be a temporary of the caller's expression.
  auto record = _record;
  auto step = _step;
  // Named, not a temporary of the await expression.
  api::DataManager::BatchFunction batch = [action = std::move(action), record](api::Api::ApiClient& c) {
    api::Api::ApiClient::BatchCalls calls = action(c);
    // Appended last, so the action's own calls keep their positions in the batch.
    calls.push_back(c.UpdateUserConfigAsync(*record));
    return calls;
  };
  auto result = co_await api::DataManager::OnBatchAsync(batch);
  // A null result logs nothing.
  if (result && step) core::Analytics::Tutorial("main", *step);
  co_return result;
}

}  // namespace kavro::scenes
