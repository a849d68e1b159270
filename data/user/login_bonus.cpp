/*
 * Derives display values from a player's login bonus message and registers them by name. The total
 * bonus shows its current reward once received and its next reward before that, while the
 * continuing bonus is read from the first entry of its list alone. Reward lists stay optional
 * throughout, so an absent bonus remains distinct from one with no rewards. Where an item view is
 * wanted, the list is sorted into one slot per reward kind.
 */
#include <string>

#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {
namespace {

using RewardPtr = LoginBonus::RewardPtr;
using BonusItem = LoginBonus::LoginBonusItem;

// An absent list stays absent, but an empty one still yields an item, with its slots left at their
// defaults.
std::optional<BonusItem> ItemOf(const std::optional<std::vector<RewardPtr>>& list) {
  if (!list) return std::nullopt;
  return BonusItem::Of(*list);
}

}  // namespace

// The first matching test in the chain decides the slot. Single slots keep the last reward of
// their kind, materials accumulate in list order, and a reward matching no test is dropped.
BonusItem BonusItem::Of(const std::vector<RewardPtr>& rewards) {
  BonusItem item;
  for (const auto& r : rewards) {
    // Entries may be null, and the kind tests below dereference them.
    if (!r) continue;
    if (r->IsRavEzede()) item.RavEzede = r;
    else if (r->IsAdmiralPoint()) item.AdmiralPoint = r;
    else if (r->IsRudPoint()) item.RudPoint = r;
    else if (r->IsFriendPoint()) item.FriendPoint = r;
    else if (r->IsGreenCrest()) item.GreenCrest = r;
    else if (r->IsBlueCrest()) item.BlueCrest = r;
    else if (r->IsRedCrest()) item.RedCrest = r;
    else if (r->IsMaterial()) item.Materials.push_back(r);
  }
  return item;
}

// An absent total bonus also answers false, so callers that go on to read the next reward must
// check for absence themselves.
bool LoginBonus::IsTotalLoginReceived() const {
  return TotalLoginBonus() && TotalLoginBonus()->ReceiveStatus() == LoginBonusReceiveStatus::Received;
}

std::string LoginBonus::TotalLoginDayDisplay() const {
  if (!TotalLoginBonus()) return "0";
  // With a reward count of 30 and a next count of 35, this gives "30" once received and "35"
  // otherwise.
  return std::to_string(IsTotalLoginReceived() ? TotalLoginBonus()->RewardCount() : TotalLoginBonus()->NextRewardCount());
}

// Chooses by the same status as TotalLoginDayDisplay, so the day shown and the rewards listed
// belong together; change both or neither.
std::optional<std::vector<RewardPtr>> LoginBonus::TotalLoginBonusList() const {
  if (!TotalLoginBonus()) return std::nullopt;
  return IsTotalLoginReceived() ? TotalLoginBonus()->Reward() : TotalLoginBonus()->NextReward();
}

std::optional<BonusItem> LoginBonus::TotalLoginBonusItem() const { return ItemOf(TotalLoginBonusList()); }

// The receive status plays no part here, unlike in the total bonus. A null first entry counts as
// no bonus.
std::optional<std::vector<RewardPtr>> LoginBonus::ContinueLoginBonusList() const {
  if (ContinueLoginBonus().empty() || !ContinueLoginBonus().front()) return std::nullopt;
  return ContinueLoginBonus().front()->Reward();
}

std::optional<BonusItem> LoginBonus::ContinueLoginBonusItem() const { return ItemOf(ContinueLoginBonusList()); }

std::string LoginBonus::NextDayDisplay() const {
  if (ContinueLoginBonus().empty() || !ContinueLoginBonus().front()) return "0";
  return std::to_string(ContinueLoginBonus().front()->NextRewardCount());
}

// Reads the same first entry as NextDayDisplay, so the count and the rewards describe one step.
std::optional<std::vector<RewardPtr>> LoginBonus::NextLoginBonusList() const {
  if (ContinueLoginBonus().empty() || !ContinueLoginBonus().front()) return std::nullopt;
  return ContinueLoginBonus().front()->NextReward();
}

std::optional<BonusItem> LoginBonus::NextLoginBonusItem() const { return ItemOf(NextLoginBonusList()); }

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterLoginBonusMembers() {
  using LB = user::LoginBonus;
  using LI = LB::LoginBonusItem;
  r::Register<LI>("kavro.api.types.user.LoginBonus.LoginBonusItem")
      .Field("RavEzede", &LI::RavEzede)
      .Field("AdmiralPoint", &LI::AdmiralPoint)
      .Field("RudPoint", &LI::RudPoint)
      .Field("FriendPoint", &LI::FriendPoint)
      .Field("GreenCrest", &LI::GreenCrest)
      .Field("BlueCrest", &LI::BlueCrest)
      .Field("RedCrest", &LI::RedCrest)
      .Field("Materials", &LI::Materials);
  // Wraps an optional getter so that nullopt becomes a default registry value. The member pointer
  // is captured by copy because the returned lambda outlives this call.
  auto list = [](std::optional<std::vector<LB::RewardPtr>> (LB::*get)() const) {
    return [get](const LB& b) { auto v = (b.*get)(); return v ? r::ToValue(std::move(*v)) : r::Value(); };
  };
  auto item = [](std::optional<LI> (LB::*get)() const) {
    return [get](const LB& b) { auto v = (b.*get)(); return v ? r::ToValue(std::move(*v)) : r::Value(); };
  };
  r::Register<LB>("kavro.api.types.user.LoginBonus")
      .Property("IsTotalLoginReceived", &LB::IsTotalLoginReceived)
      .Property("TotalLoginDayDisplay", &LB::TotalLoginDayDisplay)
      .Property("TotalLoginBonusList", list(&LB::TotalLoginBonusList))
      .Property("TotalLoginBonusItem", item(&LB::TotalLoginBonusItem))
      .Property("ContinueLoginBonusList", list(&LB::ContinueLoginBonusList))
      .Property("ContinueLoginBonusItem", item(&LB::ContinueLoginBonusItem))
      .Property("NextDayDisplay", &LB::NextDayDisplay)
      .Property("NextLoginBonusList", list(&LB::NextLoginBonusList))
      .Property("NextLoginBonusItem", item(&LB::NextLoginBonusItem));

}

}  // namespace kavro::data::member_registration
