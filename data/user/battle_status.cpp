/*
 * Turns the reward amounts and drops of a battle into Reward lists for display, and finds the
 * stage row by id. DropItemDisplay starts from the list of PointDropItem and adds the drops that
 * are not points. Stage gives null when the table or the row is missing.
 */
#include "data/master/master_lookup.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

std::shared_ptr<master::Stage> BattleStatus::Stage() const {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.Stages(); });
  return table ? (*table)[StageId()] : nullptr;
}

// The order of the table below is the order of the result, and amounts of zero or less are left
// out.
std::vector<std::shared_ptr<Reward>> BattleStatus::PointDropItem() const {
  using master::ItemId;
  const std::pair<int32_t, ItemId> amounts[] = {
      {RewardAdmiralPoint(), ItemId::Adp},      {RewardRudPoint(), ItemId::Akp},
      {RewardGreenCrest(), ItemId::GreenCrest}, {RewardBlueCrest(), ItemId::BlueCrest},
      {RewardRedCrest(), ItemId::RedCrest},     {RewardFriendPoint(), ItemId::FriendPoint},
  };
  std::vector<std::shared_ptr<Reward>> out;
  for (const auto& [amount, item] : amounts) {
    if (amount <= 0) continue;
    auto r = std::make_shared<Reward>();
    r->SetType(RewardType::Item);
    r->SetId(static_cast<int32_t>(item));
    r->SetCount(amount);
    out.push_back(std::move(r));
  }
  return out;
}

// Point drops are skipped because PointDropItem has already listed the amounts. Empty rewards pad
// the list to 10 entries, but longer lists are not cut: 12 drops give 12 entries. Drops are
// cloned, so the caller may change the result without touching the battle data.
std::vector<std::shared_ptr<Reward>> BattleStatus::DropItemDisplay() const {
  constexpr size_t kGridSize = 10;
  auto out = PointDropItem();
  for (const auto& drop : DropItem()) {
    if (!drop) continue;
    auto copy = drop->Clone();
    if (!copy->IsPoint()) out.push_back(std::move(copy));
  }
  while (out.size() < kGridSize) out.push_back(std::make_shared<Reward>());
  return out;
}

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterBattleStatusMembers() {
  using S = user::BattleStatus;
  r::Register<S>("kavro.api.types.user.BattleStatus")
      .Property("Stage", &S::Stage)
      .Property("PointDropItem", &S::PointDropItem)
      .Property("DropItemDisplay", &S::DropItemDisplay)
      .Property("IsRavEzedeExist", &S::IsRavEzedeExist)
      .Property("IsShowRavEzedeOnResult", &S::IsShowRavEzedeOnResult);
}

}  // namespace kavro::data::member_registration
