// The devserver's shop purchase: each row bought costs its first cost entry's count times the
// times bought, paid in that entry's item (the premium currency from the free stack first, then
// the paid one), then gives its effect: its goods, a raised holding limit or full stamina. A row
// that names an inventory entry is paid once by that waiting present, which is used up, when
// the present's main reward is one of the row's goods. A missing row, an unfitting or used
// present, or a short balance refuses the whole call, nothing applied.
#include <algorithm>
#include <map>
#include <set>

#include "call_support.h"
#include "dev_server.h"

namespace kavro::devserver {
namespace {

namespace user = api::types::user;
namespace master = api::types::master;

// These two ids act as one currency: Held adds their stacks together, and the payment loop may
// take from both.
constexpr int32_t kPaidRavEzede = 7;
constexpr int32_t kFreeRavEzede = 8;

// Finds the stack of an item, noting the highest entry id on the way so that a new stack can take
// the next one. A new stack starts at count 0. With create false a missing stack gives null and
// the inventory stays as it was.
user::Inventory* Stack(user::All& u, int32_t itemId, bool create) {
  int64_t last = 0;
  for (auto& i : *u.mutable_inventory()->mutable_items()) {
    last = std::max(last, i.id());
    if (i.has_item() && i.item().item_id() == itemId) return &i;
  }
  if (!create) return nullptr;
  user::Inventory* stack = u.mutable_inventory()->add_items();
  stack->set_id(last + 1);
  stack->mutable_item()->set_item_id(itemId);
  return stack;
}

// What the player can spend. Asking for either premium id gives the sum of both, so 30 free and 20
// paid are 50.
int64_t Held(user::All& u, int32_t itemId) {
  auto count = [&](int32_t id) -> int64_t {
    const user::Inventory* s = Stack(u, id, false);
    return s ? s->item().count() : 0;
  };
  if (itemId == kFreeRavEzede || itemId == kPaidRavEzede) return count(kFreeRavEzede) + count(kPaidRavEzede);
  return count(itemId);
}

// The limit step of an extension row, with the profile field it raises; 0 for other rows.
int32_t ExtendStep(master::ShopType type) {
  switch (type) {
    case master::SHOP_TYPE_ADMIRAL_EXTEND:
    case master::SHOP_TYPE_BATTLEARK_EXTEND:
    case master::SHOP_TYPE_FRIEND_EXTEND:
    case master::SHOP_TYPE_BLUEPRINT_EXTEND:
      return 5;
    case master::SHOP_TYPE_STORAGE_EXTEND:
      return 20;
    default:
      return 0;
  }
}

}  // namespace

// Works in two passes: the first gathers rows, prices and presents and may refuse; the second pays
// and gives the effects and has no refusal in it. A new check belongs in the first pass, or a
// refused call would leave changes behind.
bool DevServer::AnswerShop(const std::string& name, const google::protobuf::Message& request,
                           api::types::RpcResult* out, api::types::Error* error, bool* refused) {
  if (name != "ActionBuyShop") return false;
  const auto& bought = static_cast<const api::types::UseCountList&>(request);
  auto refuse = [&](api::types::ErrorCode code, const std::string& message) {
    return calls::RefuseCall(error, refused, code, message);
  };
  // Check every row, the presents that pay and the summed prices first.
  std::vector<std::pair<const master::Shop*, int32_t>> rows;
  // Summed per item over all rows, so two rows of 60 are refused on a balance of 100 although each
  // alone would fit.
  std::map<int32_t, int64_t> prices;
  // The pointers stay good when Stack adds entries later, because a RepeatedPtrField does not move
  // its elements when it grows.
  std::vector<user::Inventory*> presents;
  for (const auto& item : bought.items()) {
    const master::Shop* row = calls::ById(_master.shops().items(), item.item_id());
    if (!row) return refuse(api::types::ERROR_CODE_NOT_FOUND, "unknown shop row " + std::to_string(item.item_id()));
    // A negative count would give a negative price, which passes any balance check.
    if (item.count() <= 0) return refuse(api::types::ERROR_CODE_INVALID_ARGUMENT, "bad count");
    // Noted before the means of payment is looked at, so a row paid by a present gives its effect
    // like the others.
    rows.emplace_back(row, item.count());
    if (item.inventory_id() != 0) {
      user::Inventory* entry = calls::ById(*_user.mutable_inventory()->mutable_items(), item.inventory_id());
      if (!entry || !entry->has_present())
        return refuse(api::types::ERROR_CODE_NOT_FOUND, "unknown present " + std::to_string(item.inventory_id()));
      const user::Present& present = entry->present();
      // Type and id must both match, as the same id can occur under different reward types.
      const bool fits = present.reward_size() > 0 &&
                        std::any_of(row->item().begin(), row->item().end(), [&](const api::types::Reward& goods) {
                          return goods.type() == present.reward(0).type() && goods.id() == present.reward(0).id();
                        });
      if (!fits) return refuse(api::types::ERROR_CODE_FAILED_PRECONDITION, "the present does not pay this row");
      // Presents are dated at the very end, so the received date alone would not notice two rows
      // of this request naming the same one.
      const bool twice = std::find(presents.begin(), presents.end(), entry) != presents.end();
      if (present.has_received_date() || twice || item.count() != 1)
        return refuse(api::types::ERROR_CODE_FAILED_PRECONDITION, "the present pays one purchase once");
      presents.push_back(entry);
      // Leaves out the price below: the present is the whole payment.
      continue;
    }
    if (row->cost_size() > 0) {
      int32_t currency = row->cost(0).id();
      // Both premium ids are priced under the free one, so their rows share one sum and the
      // payment starts with the free stack.
      if (currency == kPaidRavEzede) currency = kFreeRavEzede;
      // Widened before the multiplication so that a large count cannot overflow an int32. A row
      // without a cost entry adds no price.
      prices[currency] += static_cast<int64_t>(row->cost(0).count()) * item.count();
    }
  }
  for (const auto& [itemId, price] : prices)
    if (Held(_user, itemId) < price)
      return refuse(api::types::ERROR_CODE_FAILED_PRECONDITION, "not enough of item " + std::to_string(itemId));

  std::set<int32_t> changedItems;
  // Bound by copy, so price can be counted down without changing the map.
  for (auto [itemId, price] : prices) {
    // A premium price of 120 with 100 free and 50 paid takes 100, then 20, and leaves 0 and 30.
    // For other items the second place is 0, which stands for no stack.
    const int32_t order[] = {itemId, itemId == kFreeRavEzede ? kPaidRavEzede : 0};
    for (int32_t id : order) {
      user::Inventory* s = id ? Stack(_user, id, false) : nullptr;
      // Also ends the payment early: once the first stack has covered the price, the second is
      // neither touched nor reported.
      if (!s || price <= 0) continue;
      const int64_t take = std::min<int64_t>(price, s->item().count());
      s->mutable_item()->set_count(static_cast<int32_t>(s->item().count() - take));
      price -= take;
      changedItems.insert(id);
    }
  }
  user::Profile* profile = _user.mutable_profile();
  bool profileChanged = false;
  for (const auto& [row, count] : rows) {
    // Three purchases of a row with a step of 5 raise the limit by 15. Rows that are no extension
    // get 0 and do not use it.
    const int32_t raise = ExtendStep(row->type()) * count;
    switch (row->type()) {
      case master::SHOP_TYPE_AP_RECOVER: {
        // Sets stamina to the maximum rather than adding to it, so buying several at once has the
        // same result as buying one.
        profile->set_stamina(profile->max_stamina());
        profile->mutable_stamina_date()->set_seconds(calls::NowSeconds(_fixedTime));
        profileChanged = true;
        break;
      }
      case master::SHOP_TYPE_ADMIRAL_EXTEND:
        profile->set_max_admiral(profile->max_admiral() + raise);
        profileChanged = true;
        break;
      case master::SHOP_TYPE_BATTLEARK_EXTEND:
        profile->set_max_battleark(profile->max_battleark() + raise);
        profileChanged = true;
        break;
      case master::SHOP_TYPE_FRIEND_EXTEND:
        profile->set_max_friends(profile->max_friends() + raise);
        profileChanged = true;
        break;
      case master::SHOP_TYPE_STORAGE_EXTEND:
        profile->set_max_material(profile->max_material() + raise);
        profileChanged = true;
        break;
      case master::SHOP_TYPE_BLUEPRINT_EXTEND:
        profile->set_max_blueprint(profile->max_blueprint() + raise);
        profileChanged = true;
        break;
      default:
        // A row with goods of 10 bought three times adds 30, to a new stack if the player has
        // none.
        for (const auto& goods : row->item()) {
          if (goods.type() != api::types::REWARD_TYPE_ITEM) continue;
          user::Inventory* s = Stack(_user, goods.id(), true);
          s->mutable_item()->set_count(s->item().count() + goods.count() * count);
          changedItems.insert(goods.id());
        }
    }
  }
  for (user::Inventory* entry : presents)
    entry->mutable_present()->mutable_received_date()->set_seconds(calls::NowSeconds(_fixedTime));
  // The profile is sent just when a limit or the stamina changed.
  if (profileChanged) *out->mutable_user()->mutable_profile() = *profile;
  if (!changedItems.empty() || !presents.empty()) {
    auto* inventory = out->mutable_user()->mutable_inventory();
    inventory->mutable_deleted();
    // Read after payment and goods are both done, so an item that was spent and gained in one call
    // appears once, with its final count.
    for (int32_t itemId : changedItems) *inventory->add_items() = *Stack(_user, itemId, true);
    for (const user::Inventory* entry : presents) *inventory->add_items() = *entry;
  }
  return true;
}

}  // namespace kavro::devserver
