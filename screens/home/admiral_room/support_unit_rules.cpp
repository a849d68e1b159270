/*
 * Looks up badge passives in the master data, finds the held units that do not pair with the other
 * half, and builds the box parameters and the profile request. The lookups keep nothing between
 * calls and read the data manager afresh; missing data gives an empty or null result, not an
 * error. A list from either Unsteerable function is meant for BoxRequest, and the pair chosen that
 * way ends in SendSupportUnit.
 */
#include "screens/home/admiral_room/support_unit_rules.h"

#include <algorithm>

#include "api/data_manager.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::admiral_room::support_unit {

namespace {

// Scans the rows in order. Null means either that the table is not there or that no row has the
// id, so callers check before they store it.
PassivePtr Passive(int32_t id) {
  auto master = api::DataManager::Master();
  if (!master || !master->Passives()) return nullptr;
  for (const auto& row : master->Passives()->Items())
    if (row && row->Id() == id) return row;
  return nullptr;
}

}  // namespace

UnitBadges BadgesOf(const api::types::user::Unit& unit) {
  UnitBadges badges;
  auto master = unit.Admiral ? unit.Admiral->Master() : nullptr;
  if (!master) return badges;
  if (master->LeaderBadge() != 0) badges.leader = Passive(master->LeaderBadge());
  const auto& personal = master->PersonalBadge();
  // The stage is raised to at least 0 before the cast, since a negative one would become a huge
  // size_t. With three ids, stage 2 unlocks the first two, stage 5 all three and stage -1 none.
  const size_t unlocked = std::min(personal.size(), static_cast<size_t>(std::max(0, unit.Admiral->EvolveStage())));
  badges.personalIds.assign(personal.begin(), personal.begin() + static_cast<std::ptrdiff_t>(unlocked));
  // An id without a row stays in personalIds but adds nothing to personal, so the two lists can
  // differ in length and their indices need not match.
  for (int32_t id : badges.personalIds)
    if (auto row = Passive(id)) badges.personal.push_back(row);
  for (const auto& badge : unit.Admiral->NormalBadge())
    if (badge)
      if (auto row = Passive(badge->Id())) badges.normal.push_back(row);
  return badges;
}

std::vector<int64_t> UnsteerableAdmirals(const api::types::user::Unit& unit) {
  std::vector<int64_t> ids;
  auto battleark = unit.Battleark ? unit.Battleark->Master() : nullptr;
  auto user = api::DataManager::User();
  if (!unit.Battleark || !user || !user->Admirals()) return ids;
  for (const auto& admiral : user->Admirals()->Items()) {
    auto row = admiral ? admiral->Master() : nullptr;
    // A held admiral without a master row counts as unable to steer.
    if (admiral && !(row && row->GetIsSteerable(battleark.get()))) ids.push_back(admiral->Id());
  }
  return ids;
}

std::vector<int64_t> UnsteerableBattlearks(const api::types::user::Unit& unit) {
  std::vector<int64_t> ids;
  auto admiral = unit.Admiral ? unit.Admiral->Master() : nullptr;
  auto user = api::DataManager::User();
  if (!unit.Admiral || !user || !user->Battlearks()) return ids;
  for (const auto& battleark : user->Battlearks()->Items()) {
    auto row = battleark ? battleark->Master() : nullptr;
    // The admiral is fixed here and the battlearks vary; one without a master row is listed too.
    if (battleark && !(row && row->GetIsSteerable(admiral.get()))) ids.push_back(battleark->Id());
  }
  return ids;
}

std::shared_ptr<core::SceneData> BoxRequest(int64_t currentId, const std::string& disableKey,
                                            std::vector<int64_t> steerableUnavailable) {
  auto data = std::make_shared<core::SceneData>();
  data->Set("BaseId", currentId);
  data->Set(disableKey, currentId);
  data->Set("NonMaterial", std::string("NonMaterial"));
  data->Set("EnableBehindIds", true);
  data->Set("SteerableUnavailableIds", std::move(steerableUnavailable));
  return data;
}

engine::Task<std::shared_ptr<api::types::RpcResult>> SendSupportUnit(int64_t admiralId, int64_t battlearkId) {
  auto request = std::make_shared<api::types::user::Profile>();
  request->SetAdmiralId(admiralId);
  request->SetBattlearkId(battlearkId);
  // The lambda shares ownership of the request, so the message lives as long as any copy of the
  // call.
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionSetProfileAsync(*request)};
  };
  co_return co_await api::DataManager::OnBatchAsync(call);
}

}  // namespace kavro::scenes::admiral_room::support_unit
