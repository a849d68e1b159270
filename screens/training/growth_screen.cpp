/*
 * Builds the server calls of the growth screens, reads the grade out of the reply and passes level
 * gains on to analytics. GrowthScreenOf reaches these functions through its Unit parameter: it
 * sends the batch function, and after a success logs the new record and opens the effect screen.
 * The admiral and battleark halves have the same shape, because the template relies on both
 * offering the same names and signatures.
 */
#include "screens/training/growth_screen.h"

#include "framework/analytics.h"

namespace kavro::scenes::training {

namespace {

template <class Response>
GrowthGrade GradeOf(const api::types::RpcResult& result, Response response) {
  // The getter comes in as a member pointer, so one function serves both unit kinds. A reply
  // without a user or without its API response gives Unknown instead of following a null pointer.
  return result.User() && result.User()->UserApiResponse() ? ((*result.User()->UserApiResponse()).*response)()
                                                           : GrowthGrade::Unknown;
}

}  // namespace

api::DataManager::BatchFunction AdmiralGrowth::PowerUp(int64_t id, const std::vector<int64_t>& materials) {
  auto request = std::make_shared<api::types::AdmiralPowerUpRequest>();
  request->SetAdmiralId(id);
  for (int64_t m : materials) request->MaterialId().push_back(m);
  // The batch function can run after this method has returned. Capturing the shared pointer keeps
  // the request alive until then, and copies of the function share the one request.
  return [request](api::Api::ApiClient& c) { return api::Api::ApiClient::BatchCalls{c.ActionAdmiralPowerUpAsync(*request)}; };
}

api::DataManager::BatchFunction AdmiralGrowth::Evolution(int64_t id) {
  auto request = std::make_shared<api::types::AdmiralEvolutionRequest>();
  request->SetAdmiralId(id);
  // Only the id is sent; the items and crests an evolution costs are not part of the request.
  return [request](api::Api::ApiClient& c) { return api::Api::ApiClient::BatchCalls{c.ActionAdmiralEvolutionAsync(*request)}; };
}

GrowthGrade AdmiralGrowth::PowerUpGrade(const api::types::RpcResult& result) {
  return GradeOf(result, &api::types::user::UserApiResponse::AdmiralPowerUpResponse);
}

void AdmiralGrowth::LevelUp(const UserAdmiral& unit) { core::Analytics::AdmiralLevelUp(unit); }
// Called after each successful evolution whose unit is still found, while LevelUp is called only
// when the level differs from before.
void AdmiralGrowth::EvolutionLevelUp(const UserAdmiral& unit) { core::Analytics::AdmiralEvolutionLevelUp(unit); }

api::DataManager::BatchFunction BattlearkGrowth::PowerUp(int64_t id, const std::vector<int64_t>& materials) {
  auto request = std::make_shared<api::types::BattlearkPowerUpRequest>();
  request->SetBattlearkId(id);
  for (int64_t m : materials) request->MaterialId().push_back(m);
  return [request](api::Api::ApiClient& c) { return api::Api::ApiClient::BatchCalls{c.ActionBattlearkPowerUpAsync(*request)}; };
}

api::DataManager::BatchFunction BattlearkGrowth::Evolution(int64_t id) {
  auto request = std::make_shared<api::types::BattlearkEvolutionRequest>();
  request->SetBattlearkId(id);
  return [request](api::Api::ApiClient& c) { return api::Api::ApiClient::BatchCalls{c.ActionBattlearkEvolutionAsync(*request)}; };
}

GrowthGrade BattlearkGrowth::PowerUpGrade(const api::types::RpcResult& result) {
  return GradeOf(result, &api::types::user::UserApiResponse::BattlearkPowerUpResponse);
}

void BattlearkGrowth::LevelUp(const UserBattleark& unit) { core::Analytics::BattlearkLevelUp(unit); }
void BattlearkGrowth::EvolutionLevelUp(const UserBattleark& unit) { core::Analytics::BattlearkEvolutionLevelUp(unit); }

}  // namespace kavro::scenes::training
