// The devserver's draws: ActionGacha and ActionInitGachaStart answer the units the player's
// user_api_response.gacha holds (the fixture's, or what a test sets through the "records"
// control), creating them at once for a draw and at ActionInitGachaEnd for the tutorial's. A
// non-zero cost names the inventory entry that pays: a stack pays the detail's cost row of its
// item, a waiting present of a cost item (a special gacha's ticket) is used up. An unknown
// detail (but the tutorial's) or entry, a used or unfitting present, or a short balance, refuses
// the call with nothing applied.
#include <algorithm>

#include "call_support.h"
#include "dev_server.h"

namespace kavro::devserver {
namespace {

namespace user = api::types::user;
namespace master = api::types::master;

const master::GachaDetail* FindDetail(const master::All& m, int32_t id) {
  for (const auto& g : m.gachas().items()) {
    if (g.has_detail1() && g.detail1().id() == id) return &g.detail1();
    if (g.has_detail10() && g.detail10().id() == id) return &g.detail10();
  }
  return nullptr;
}

}  // namespace

bool DevServer::AnswerGacha(const std::string& name, const google::protobuf::Message& request,
                            api::types::RpcResult* out, api::types::Error* error, bool* refused) {
  if (name != "ActionGacha" && name != "ActionInitGachaStart" && name != "ActionInitGachaEnd") return false;
  auto refuse = [&](api::types::ErrorCode code, const std::string& message) {
    return calls::RefuseCall(error, refused, code, message);
  };
  // Makes the user records of the drawn units and notes their ids in the items.
  auto create = [&](user::GachaResponse& drawn) {
    auto* admirals = out->mutable_user()->mutable_admirals();
    auto* battlearks = out->mutable_user()->mutable_battlearks();
    admirals->mutable_deleted();
    battlearks->mutable_deleted();
    for (auto& item : *drawn.mutable_items()) {
      if (item.has_admiral_id()) {
        const user::Admiral* a = calls::NewAdmiral(_master, _user, item.admiral_id());
        item.set_user_admiral_id(a->id());
        *admirals->add_items() = *a;
      } else if (item.has_battleark_id()) {
        const user::Battleark* b = calls::NewBattleark(_master, _user, item.battleark_id());
        item.set_user_battleark_id(b->id());
        *battlearks->add_items() = *b;
      }
    }
  };

  if (name == "ActionInitGachaEnd") {
    user::GachaResponse drawn = _user.user_api_response().gacha();
    create(drawn);
    *out->mutable_user()->mutable_user_api_response()->mutable_gacha() = drawn;
    return true;
  }
  const auto& draw = static_cast<const user::GachaRequest&>(request);
  const master::GachaDetail* detail = FindDetail(_master, draw.id());
  // The tutorial's draw names its own detail (1), which the master rows need not hold.
  if (!detail && name != "ActionInitGachaStart")
    return refuse(api::types::ERROR_CODE_NOT_FOUND, "unknown gacha detail " + std::to_string(draw.id()));
  if (detail && draw.cost() != 0) {
    user::Inventory* entry = calls::ById(*_user.mutable_inventory()->mutable_items(), draw.cost());
    if (!entry || (!entry->has_item() && !entry->has_present()))
      return refuse(api::types::ERROR_CODE_NOT_FOUND, "unknown cost entry");
    if (entry->has_present()) {
      // A waiting present whose main reward is a cost item of the detail pays the draw, and is
      // used up by it.
      const user::Present& present = entry->present();
      const bool pays = present.reward_size() > 0 &&
                        std::any_of(detail->cost().begin(), detail->cost().end(),
                                    [&](const master::GachaCost& c) { return c.type() == present.reward(0).id(); });
      if (!pays) return refuse(api::types::ERROR_CODE_FAILED_PRECONDITION, "the present does not pay this draw");
      if (present.has_received_date()) return refuse(api::types::ERROR_CODE_FAILED_PRECONDITION, "the present is used");
      entry->mutable_present()->mutable_received_date()->set_seconds(calls::NowSeconds(_fixedTime));
    } else {
      int32_t price = 0;
      for (const auto& cost : detail->cost())
        if (cost.type() == entry->item().item_id()) {
          price = cost.count();
          break;
        }
      if (entry->item().count() < price)
        return refuse(api::types::ERROR_CODE_FAILED_PRECONDITION, "not enough to draw");
      entry->mutable_item()->set_count(entry->item().count() - price);
    }
    auto* inventory = out->mutable_user()->mutable_inventory();
    inventory->mutable_deleted();
    *inventory->add_items() = *entry;
  }
  user::GachaResponse drawn = _user.user_api_response().gacha();
  drawn.set_id(draw.id());
  drawn.set_cost(draw.cost());
  if (name == "ActionGacha") create(drawn);
  *out->mutable_user()->mutable_user_api_response()->mutable_gacha() = drawn;
  return true;
}

}  // namespace kavro::devserver
