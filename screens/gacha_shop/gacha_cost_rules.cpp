/*
 * Reads the player's holdings and the gacha's master data to decide how a draw is paid.
 * ChooseDrawCost tries the ticket that matches the draw size, then the premium currency, and
 * builds on Held and CostOf. Missing user data counts as holding nothing.
 */
#include "screens/gacha_shop/gacha_cost_rules.h"

#include "api/data_manager.h"
#include "api/server_clock.h"
#include "base/date_time.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::gacha {

namespace master = api::types::master;

int32_t Held(int32_t item) {
  auto user = api::DataManager::User();
  if (!user || !user->Inventory()) return 0;
  return item == kRavEzede ? user->Inventory()->RavEzede() : user->Inventory()->Count()[item];
}

std::shared_ptr<master::GachaCost> CostOf(const std::shared_ptr<master::GachaDetail>& detail, int32_t item) {
  if (!detail) return nullptr;
  for (const auto& cost : detail->Cost())
    if (cost && cost->Type() == item) return cost;
  return nullptr;
}

bool TicketUsable(const std::shared_ptr<master::GachaDetail>& detail, int32_t ticket) {
  return CostOf(detail, ticket) && Held(ticket) > 0;
}

bool UnitLimitReached() {
  auto user = api::DataManager::User();
  auto profile = user ? user->Profile() : nullptr;
  return profile && (profile->IsGachaAdmiralUpperLimit() || profile->IsGachaBattlearkUpperLimit());
}

bool ClosedNow(const std::shared_ptr<master::Gacha>& gacha) {
  // A gacha without an end date never closes. The comparison below is strict, so at the exact end
  // time it is still open.
  if (!gacha || !gacha->EndDate()) return false;
  const base::DateTime end = base::FromTimestamp({gacha->EndDate()->Seconds(), gacha->EndDate()->Nanos()});
  return end < api::ServerClock::GetServerTime();
}

DrawCost ChooseDrawCost(const std::shared_ptr<master::Gacha>& gacha, int32_t times) {
  DrawCost out;
  if (!gacha) return out;
  auto ticket = [&](const std::shared_ptr<master::GachaDetail>& detail, int32_t item, DrawCost::Answer dialog) {
    out.cost = CostOf(detail, item);
    // Holding one ticket makes it usable, but the row may ask for more. With 1 held and a count of
    // 2 the answer is TicketShort, with no fallback to the currency.
    out.answer = out.cost && Held(item) >= out.cost->Count() ? dialog : DrawCost::Answer::TicketShort;
    return out;
  };
  if (times == 10 && TicketUsable(gacha->Detail10(), kTenTicket))
    return ticket(gacha->Detail10(), kTenTicket, DrawCost::Answer::TenTicketDialog);
  if (times == 1 && TicketUsable(gacha->Detail1(), kOneTicket))
    return ticket(gacha->Detail1(), kOneTicket, DrawCost::Answer::OneTicketDialog);
  // Any times other than 1 is priced from the ten-draw detail. A missing currency row gives Short
  // with a null cost.
  out.cost = CostOf(times == 1 ? gacha->Detail1() : gacha->Detail10(), kRavEzede);
  out.answer = out.cost && Held(kRavEzede) >= out.cost->Count() ? DrawCost::Answer::Confirm : DrawCost::Answer::Short;
  return out;
}

}  // namespace kavro::scenes::gacha
