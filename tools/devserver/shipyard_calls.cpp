// The devserver's shipyard calls: battleark power-up, evolution, sale and lock changes, and the
// docks: a build started from a recipe or a blueprint, sped up with tickets and received. A dock
// builds the first battleark of its recipe's list for that battleark's longest build time in
// minutes; costs are taken as the client shows them; a base or a dock that does not fit is
// refused.
#include <algorithm>
#include <set>

#include "call_support.h"
#include "dev_server.h"

namespace kavro::devserver {
namespace {

namespace user = api::types::user;
namespace master = api::types::master;

// The item id in which a power-up is paid; SellOrLock is handed the same id.
constexpr int32_t kRudPoint = 4;
constexpr int32_t kFastBuildTicket = 82;
constexpr int kDocks = 3;

// Points into the player's own list, so changes made through it stay; callers check for null, the
// result for an id that is not held.
user::Battleark* Held(user::All& u, int64_t id) { return calls::ById(*u.mutable_battlearks()->mutable_items(), id); }

const master::Battleark* MasterOf(const master::All& m, int32_t id) { return calls::ById(m.battlearks().items(), id); }

// The dock of ship number `shipNo` (1 to 3), the three docks made when the list is short.
user::ShipbuildingProgress* Dock(user::All& u, int32_t shipNo) {
  // Each dock number is checked on its own, so a list that holds just dock 2 gains 1 and 3 behind
  // it.
  auto* docks = u.mutable_shipbuilding_progresses()->mutable_items();
  for (int no = 1; no <= kDocks; ++no) {
    const bool found = std::any_of(docks->begin(), docks->end(), [no](const auto& d) { return d.ship_no() == no; });
    if (!found) docks->Add()->set_ship_no(no);
  }
  // Searched after the docks are added. A number outside 1 to 3 that the list does not hold gives
  // null, which the callers refuse.
  for (auto& d : *docks)
    if (d.ship_no() == shipNo) return &d;
  return nullptr;
}

// Build time and ticket time are in minutes, start and now in seconds; zero or less means done.
// Started at 1000 with 30 minutes, 10 of them sped up, at 1600 there are 1000 + 20 * 60 - 1600 =
// 600 seconds left. The widening to 64 bits comes first so that the product by 60 cannot overflow
// an int32.
int64_t RemainingSeconds(const user::ShipbuildingProgress& d, int64_t now) {
  return d.start_building().seconds() + (int64_t{d.build_time()} - d.fast_time()) * 60 - now;
}

}  // namespace

// Every branch changes the player's data directly and notes items in one ItemChanges, which is
// written to the answer at the very end; a refusal returns before that.
bool DevServer::AnswerShipyard(const std::string& name, const google::protobuf::Message& request,
                               api::types::RpcResult* out, api::types::Error* error, bool* refused) {
  // Since other names leave here, the last else of the chain below can just be
  // ActionShipbuildingComplete.
  static const std::set<std::string> kCalls = {
      "ActionBattlearkPowerUp", "ActionBattlearkEvolution", "ActionSaleBattleark", "SetUserBattlearkAttr",
      "ActionShipbuilding",     "ActionBlueprintBuilding",  "ActionFastBuilding",  "ActionShipbuildingComplete"};
  if (!kCalls.count(name)) return false;
  auto refuse = [&](api::types::ErrorCode code, const std::string& message) {
    return calls::RefuseCall(error, refused, code, message);
  };
  // Tied to both the player's list and the answer's, so one Remove or Changed call serves the two.
  calls::UnitChanges battlearks(*_user.mutable_battlearks(), *out->mutable_user()->mutable_battlearks());
  calls::ItemChanges items(_user);
  // Sends the whole list of docks. The Dock call is there for its side effect of adding the
  // missing ones, and its result is not used.
  auto docksOut = [&] {
    auto* docks = out->mutable_user()->mutable_shipbuilding_progresses();
    docks->mutable_deleted();
    Dock(_user, 1);
    for (const auto& d : _user.shipbuilding_progresses().items()) *docks->add_items() = d;
  };
  // Read once, so that one call works with a single moment throughout.
  const int64_t now = calls::NowSeconds(_fixedTime);

  if (name == "ActionSaleBattleark" || name == "SetUserBattlearkAttr") {
    const bool sale = name == "ActionSaleBattleark";
    // Null for a sale, whose request is a plain id list; the uses below read it just when sale is
    // false.
    const auto* change = sale ? nullptr : static_cast<const api::types::ChangeAttribute*>(&request);
    const auto& ids = sale ? static_cast<const api::types::IdList&>(request).id() : change->id();
    // Both calls share one path: no lock value means sell, while a value is the lock state to set.
    calls::SellOrLock(
        battlearks, items, ids, sale ? std::nullopt : std::optional(change->lock()), kRudPoint,
        [&](const user::Battleark& b) { return MasterOf(_master, b.battleark_id()); },
        [](const master::Battleark& row) -> const auto& { return row.scrap_material_id(); });
  } else if (name == "ActionBattlearkPowerUp" || name == "ActionBattlearkEvolution") {
    // The two requests are different message types, so the cast must follow the name even for the
    // field they share.
    const int64_t baseId = name == "ActionBattlearkPowerUp"
                               ? static_cast<const api::types::BattlearkPowerUpRequest&>(request).battleark_id()
                               : static_cast<const api::types::BattlearkEvolutionRequest&>(request).battleark_id();
    user::Battleark* base = Held(_user, baseId);
    const master::Battleark* row = base ? MasterOf(_master, base->battleark_id()) : nullptr;
    // Checked before either branch runs, so base and row can be used below without a null check.
    if (!base || !row) return refuse(api::types::ERROR_CODE_NOT_FOUND, "unknown battleark " + std::to_string(baseId));
    auto* answer = out->mutable_user()->mutable_user_api_response();
    if (name == "ActionBattlearkPowerUp") {
      const auto& r = static_cast<const api::types::BattlearkPowerUpRequest&>(request);
      int32_t gain = 0, cost = 0;
      // Adds up experience and cost while the materials are still held; they are removed in a
      // second loop, since Held could not find them afterwards. Materials worth 100 and 250 give a
      // gain of 350.
      for (int64_t id : r.material_id()) {
        const user::Battleark* material = Held(_user, id);
        const master::Battleark* m = material ? MasterOf(_master, material->battleark_id()) : nullptr;
        // An id that is not held, or has no master row, adds neither experience nor cost.
        if (!m) continue;
        gain += m->exp();
        cost += calls::RarityCost(_master.battleark_rud_point(), m->rarity());
      }
      for (int64_t id : r.material_id()) battlearks.Remove(id);
      base->set_experiment_point(base->experiment_point() + gain);
      // Has to follow the new experience total, which it is given along with the level tables.
      calls::Relevel(_master.battleark_max_level(), _master.battleark_level(), *row, *base);
      items.Pay(kRudPoint, cost);
      answer->set_battleark_power_up_response(api::types::STRENGTHE_PROBABILITY_TYPE_NORMAL);
    } else {
      // The stage reached so far is also the index of the next cost: stage 0 pays evolve_item(0)
      // and becomes 1. Past the end of the list there is no cost row, and the check keeps the
      // index in range.
      const int stage = base->evolve_stage();
      if (stage < row->evolve_item_size())
        for (const auto& i : row->evolve_item(stage).items()) items.Pay(i.item_id(), i.count());
      base->set_evolve_stage(stage + 1);
      answer->set_battleark_power_up_response(api::types::STRENGTHE_PROBABILITY_TYPE_EXCELENT);
    }
    // Called last, once the experience, level or stage of the base has its new value.
    battlearks.Changed(*base);
  } else if (name == "ActionShipbuilding" || name == "ActionBlueprintBuilding") {
    int32_t shipNo = 0, battleark = 0;
    // Stays null unless a recipe or blueprint has the requested id, which is how the check below
    // tells an unknown build.
    const google::protobuf::RepeatedPtrField<master::GachaCost>* costs = nullptr;
    if (name == "ActionShipbuilding") {
      const auto& r = static_cast<const user::ShipbuildingRequest&>(request);
      shipNo = r.ship_no();
      for (const auto& recipe : _master.shipbuildings().items()) {
        if (recipe.id() != r.id()) continue;
        costs = &recipe.normal_cost();
        // Records with an empty list are passed over; the first entry of the first filled one is
        // built.
        for (const auto& record : recipe.normal_list().battleark())
          if (record.list_size() > 0) {
            battleark = record.list(0);
            break;
          }
        break;
      }
    } else {
      const auto& r = static_cast<const user::BlueprintBuildingRequest&>(request);
      shipNo = r.ship_no();
      for (const auto& print : _master.blueprints().items()) {
        if (print.id() != r.id()) continue;
        costs = &print.cost();
        battleark = print.battleark_id();
        items.Pay(print.item_id(), 1);
        break;
      }
    }
    user::ShipbuildingProgress* dock = Dock(_user, shipNo);
    const master::Battleark* row = MasterOf(_master, battleark);
    if (!costs || !row) return refuse(api::types::ERROR_CODE_NOT_FOUND, "unknown build");
    // A set start time is what makes a dock busy. Receiving the ship clears the field and frees
    // the dock.
    if (!dock || dock->has_start_building()) return refuse(api::types::ERROR_CODE_FAILED_PRECONDITION, "dock busy");
    for (const auto& c : *costs) items.Pay(c.type(), c.count());
    dock->mutable_start_building()->set_seconds(now);
    dock->set_battleark_id(battleark);
    // Kept in minutes, the unit RemainingSeconds expects.
    dock->set_build_time(row->max_shipbuilding_date());
    dock->set_fast_time(0);
    docksOut();
  } else if (name == "ActionFastBuilding") {
    const auto& r = static_cast<const user::FastBuildingRequest&>(request);
    user::ShipbuildingProgress* dock = Dock(_user, r.ship_no());
    if (!dock || !dock->has_start_building()) return refuse(api::types::ERROR_CODE_FAILED_PRECONDITION, "dock idle");
    items.Pay(kFastBuildTicket, r.count());
    // One ticket takes off 60 minutes: two add 120 to fast_time and bring the end 7200 seconds
    // nearer. Tickets used earlier on the same build still count.
    dock->set_fast_time(dock->fast_time() + r.count() * 60);
    docksOut();
  } else {
    const auto& r = static_cast<const user::ShipbuildingCompleteRequest&>(request);
    user::ShipbuildingProgress* dock = Dock(_user, r.ship_no());
    // The order matters: the null and idle tests guard the time calculation. A build with exactly
    // 0 seconds left can be received.
    if (!dock || !dock->has_start_building() || RemainingSeconds(*dock, now) > 0)
      return refuse(api::types::ERROR_CODE_FAILED_PRECONDITION, "the build is not done");
    // The new unit and the answer both read the battleark id from the dock, so they come before
    // the dock is reset below.
    const user::Battleark* built = calls::NewBattleark(_master, _user, dock->battleark_id());
    battlearks.Changed(*built);
    auto* received = out->mutable_user()->mutable_user_api_response()->mutable_shipbuilding_complete_response();
    received->set_ship_no(r.ship_no());
    received->mutable_result()->set_battleark_id(dock->battleark_id());
    received->mutable_result()->set_user_battleark_id(built->id());
    dock->clear_start_building();
    dock->set_battleark_id(0);
    dock->set_build_time(0);
    dock->set_fast_time(0);
    docksOut();
  }
  items.Answer(out);
  return true;
}

}  // namespace kavro::devserver
