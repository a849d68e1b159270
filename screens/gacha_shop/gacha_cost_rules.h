// The draw cost rules the gacha screen and the result screen's redraw share: which cost row a
// one-draw or ten-draw takes (tickets before the premium currency) and whether the player
// holds enough, the unit limit that forbids drawing, and a gacha's closing.
#pragma once

#include <cstdint>
#include <memory>

#include "kavro/types/master.msg_fwd.h"

namespace kavro::scenes::gacha {

inline constexpr int32_t kOneTicket = 87;
inline constexpr int32_t kTenTicket = 88;
inline constexpr int32_t kRavEzede = 8;

// The count held of a cost item (the premium currency free and paid together).
int32_t Held(int32_t item);
// The detail's first cost row of that item, or null.
std::shared_ptr<api::types::master::GachaCost> CostOf(const std::shared_ptr<api::types::master::GachaDetail>& detail,
                                                       int32_t item);
// The detail costs that ticket and at least one is held.
bool TicketUsable(const std::shared_ptr<api::types::master::GachaDetail>& detail, int32_t ticket);
// The player holds too many admirals or battlearks to draw.
bool UnitLimitReached();
// The gacha's end lies before the server time.
bool ClosedNow(const std::shared_ptr<api::types::master::Gacha>& gacha);

// What a draw of `times` on `gacha` asks: a ticket dialog, a shortage, or the currency
// confirmation, with the cost row chosen (null when none).
struct DrawCost {
  enum class Answer { OneTicketDialog, TenTicketDialog, TicketShort, Confirm, Short };
  Answer answer = Answer::Short;
  std::shared_ptr<api::types::master::GachaCost> cost;
};
DrawCost ChooseDrawCost(const std::shared_ptr<api::types::master::Gacha>& gacha, int32_t times);

}  // namespace kavro::scenes::gacha
