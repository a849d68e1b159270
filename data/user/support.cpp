/*
 * Gives the support players their display texts, their relation to the current user, their list
 * order and the stats of the unit they lend. The relation tests read the friend list in
 * DataContext on every call, and the comparison uses them to group friends. Lent stats are
 * computed by the same Unit code as the player's own units, through a short-lived view. The sort
 * functions reach Support by being installed during static initialisation, the named members
 * through RegisterSupportMembers.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include "data/data_context.h"
#include "data/master/master_time.h"
#include "data/member_registration.h"
#include "data/user/unit.h"

namespace kavro::api::types::user {
namespace {

// A unit over the lent records, without a deck and without a look into the store.
Unit View(const SupportUnit& s) {
  Unit u;
  u.Admiral = s.Admiral();
  u.Battleark = s.Battleark();
  return u;
}

// Status and friend code must match in the same entry. Without a user or a friend list the answer
// is false, so everyone then fails all three friend tests.
bool HasFriend(const Support& s, FriendStatus status) {
  auto user = data::DataContext::User();
  if (!user || !user->Friends()) return false;
  for (const auto& f : user->Friends()->Items())
    if (f && f->Status() == status && f->FriendId() == s.FriendCode()) return true;
  return false;
}

// A record without a login date counts as 0 and so sorts as the earliest login.
int64_t LoginSeconds(const Support& s) { return s.LastLoginDate() ? s.LastLoginDate()->Seconds() : 0; }

// Compares instead of subtracting, so that distant 64-bit values cannot overflow.
int32_t Order(int64_t a, int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// Key 1 is the total value of the lent unit, 0 without one. An unknown key throws rather than
// falling back to some order.
int64_t SortOrderOf(const Support& self, int32_t key) {
  switch (key) {
    case 0: return self.UserLevel();
    case 1: return self.All() ? self.All()->TotalValue() : 0;
    case 2: return LoginSeconds(self);
    default: throw std::out_of_range("key: " + std::to_string(key));
  }
}

int32_t CompareOf(const Support& self, const ::core::repeater::ISortable& sortable, int32_t key, bool reverse, bool) {
  const auto* other = dynamic_cast<const Support*>(&sortable);
  // Only the argument is tested for being an NPC; against one the answer is 0, before friendship
  // or key are looked at.
  if (!other || other->IsNpc()) return 0;
  const bool friendSelf = self.IsFriend(), friendOther = other->IsFriend();
  // Friends come first in both directions because these returns skip the final sign change. They
  // also come before the key is read, so a bad key goes unnoticed between a friend and a
  // non-friend.
  if (friendSelf && !friendOther) return -1;
  if (friendOther && !friendSelf) return 1;
  int32_t r = Order(SortOrderOf(self, key), SortOrderOf(*other, key));
  // Equal keys fall back to the login time, earlier first, and `reverse` turns this as well.
  if (r == 0) r = Order(LoginSeconds(self), LoginSeconds(*other));
  return reverse ? -r : r;
}

bool FilterOf(const Support&, int32_t) { return false; }

// The variable is never read; its initialiser is what installs the three functions, and removing
// it would leave them without a caller.
[[maybe_unused]] const bool kSortableRules =
    ::core::repeater::SortableRules<Support>::Install(&SortOrderOf, &CompareOf, &FilterOf);

}  // namespace

std::string Support::GuildName() const { return Guild() && !Guild()->Name().empty() ? Guild()->Name() : "なし"; }

std::string Support::FactionName() const {
  switch (static_cast<int32_t>(Attribute())) {
    case 1: return "全人類派";
    case 2: return "選民移民派";
    case 3: return "終末派";
    default: return "所属なし";
  }
}

// Counts round up while the limits test the unrounded seconds, so 3541 seconds give 60 minutes and
// 3601 give 2 hours. A login ahead of the server clock reads as one minute ago, an exact 0 as zero
// minutes. From 30 days on, and without a date, the text is the fixed one for a month or more.
std::string Support::LastLoginText() const {
  auto login = data::Instant(LastLoginDate());
  if (!login) return "1ヶ月以上前";
  const double d = (data::DataContext::ServerTime() - *login).TotalSeconds();
  auto whole = [](double v) { return std::to_string(static_cast<int64_t>(std::ceil(v))); };
  if (d < 0) return "1分前";
  if (d < 3600) return whole(d / 60) + "分前";
  if (d < 86400) return whole(d / 3600) + "時間前";
  if (d < 2592000) return whole(d / 86400) + "日前";
  return "1ヶ月以上前";
}

bool Support::IsFriend() const { return HasFriend(*this, FriendStatus::Friend); }
bool Support::IsApprovalFriend() const { return HasFriend(*this, FriendStatus::Confirm); }
bool Support::IsPendingFriend() const { return HasFriend(*this, FriendStatus::Pending); }

bool Support::IsMyself() const {
  auto user = data::DataContext::User();
  return user && user->User() && user->User()->FriendCode() == FriendCode();
}

// This and the getters below build a new view per call, so they follow the current records and
// keep nothing cached.
int32_t SupportUnit::Hp() const { return View(*this).Hp(); }
int32_t SupportUnit::Def() const { return View(*this).Def(); }
int32_t SupportUnit::Avd() const { return View(*this).Avd(); }
int32_t SupportUnit::Rep() const { return View(*this).Rep(); }
int32_t SupportUnit::Luk() const { return View(*this).Luk(); }
int32_t SupportUnit::ShortAtk() const { return View(*this).ShortAtk(); }
int32_t SupportUnit::MiddleAtk() const { return View(*this).MiddleAtk(); }
int32_t SupportUnit::LongAtk() const { return View(*this).LongAtk(); }
int32_t SupportUnit::ShortAcc() const { return View(*this).ShortAcc(); }
int32_t SupportUnit::MiddleAcc() const { return View(*this).MiddleAcc(); }
int32_t SupportUnit::LongAcc() const { return View(*this).LongAcc(); }
std::array<int32_t, 3> SupportUnit::Atk() const { return View(*this).Atk(); }
std::array<int32_t, 3> SupportUnit::Acc() const { return View(*this).Acc(); }
std::array<int32_t, 3> SupportUnit::Count() const { return View(*this).Count(); }
int32_t SupportUnit::AdmiralCost() const { return View(*this).AdmiralCost(); }
int32_t SupportUnit::BattlearkCost() const { return View(*this).BattlearkCost(); }
int32_t SupportUnit::Cost() const { return View(*this).Cost(); }
std::string SupportUnit::AvdDisplay() const { return View(*this).AvdDisplay(); }
std::string SupportUnit::ShortAccDisplay() const { return View(*this).ShortAccDisplay(); }
std::string SupportUnit::MiddleAccDisplay() const { return View(*this).MiddleAccDisplay(); }
std::string SupportUnit::LongAccDisplay() const { return View(*this).LongAccDisplay(); }
int32_t SupportUnit::TotalValue() const { return View(*this).TotalValue(); }

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterSupportMembers() {
  using S = user::Support;
  r::Register<S>("kavro.api.types.user.Support")
      .Property("NpcId", &S::NpcId)
      .Property("GuildName", &S::GuildName)
      .Property("FactionName", &S::FactionName)
      .Property("LastLoginText", &S::LastLoginText)
      .Property("IsFriend", &S::IsFriend)
      .Property("IsApprovalFriend", &S::IsApprovalFriend)
      .Property("IsPendingFriend", &S::IsPendingFriend)
      .Property("IsStranger", &S::IsStranger)
      .Property("IsMyself", &S::IsMyself)
      .Property("IsNpc", &S::IsNpc)
      .Method("SortOrder", &S::SortOrder)
      .Method("Filter", &S::Filter);
  // The stats of the lent unit are registered by the helper from unit.h instead of being listed
  // here.
  RegisterUnitStats(r::Register<user::SupportUnit>("kavro.api.types.user.SupportUnit"));
}

}  // namespace kavro::data::member_registration
