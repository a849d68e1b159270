#include "data/master/reward.h"

#include "data/master/master_lookup.h"

namespace kavro::api::types {

using data::master_lookup::Table;

std::shared_ptr<const master::Item> RewardItem(const Reward& reward) {
  if (const auto& held = reward.CachedItemHolder()) return std::static_pointer_cast<const master::Item>(held);
  if (reward.Type() != RewardType::Item) return nullptr;
  auto table = Table([](const master::All& a) { return a.Items(); });
  std::shared_ptr<const master::Item> row = table ? (*table)[reward.Id()] : nullptr;
  if (row) reward.SetCachedItemHolder(row);
  return row;
}

std::shared_ptr<master::Admiral> RewardAdmiral(const Reward& reward) {
  if (reward.Type() != RewardType::Admiral) return nullptr;
  auto table = Table([](const master::All& a) { return a.Admirals(); });
  return table ? (*table)[reward.Id()] : nullptr;
}

std::shared_ptr<master::Battleark> RewardBattleark(const Reward& reward) {
  if (reward.Type() != RewardType::Battleark) return nullptr;
  auto table = Table([](const master::All& a) { return a.Battlearks(); });
  return table ? (*table)[reward.Id()] : nullptr;
}

bool Reward::IsNone() const { return !RewardItem(*this) && !RewardAdmiral(*this) && !RewardBattleark(*this); }

}  // namespace kavro::api::types
