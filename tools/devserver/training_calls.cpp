// The devserver's training room calls: the admiral growth actions, the sale of admirals and the
// lock changes. Costs are taken as the client shows them; a base that is not held is refused.
#include <algorithm>
#include <set>

#include "call_support.h"
#include "dev_server.h"

namespace kavro::devserver {
namespace {

namespace user = api::types::user;
namespace master = api::types::master;

// Answers eight calls by name that change the user's admirals and inventory, and returns false for
// a name outside that set. A sale or lock change goes to the shared SellOrLock helper; a growth
// action first finds the held base admiral and its master row, and is refused if either is
// missing. The action then edits the base in place while two collectors, one for admirals and one
// for items, take the removals, changes and payments. The item collector writes to the answer
// last, after the payments.
constexpr int32_t kAdmiralPoint = 6;

user::Admiral* Held(user::All& u, int64_t id) { return calls::ById(*u.mutable_admirals()->mutable_items(), id); }

const master::Admiral* MasterOf(const master::All& m, int32_t id) { return calls::ById(m.admirals().items(), id); }

// The first of the three tags in stored order decides: a row listing END before ALL gives 15, not
// 13. A row with none of them gives 0.
int32_t CrestItem(const master::Admiral& m) {
  for (int tag : m.faction()) {
    if (tag == master::TAG_TYPE_FACTION_ALL) return 13;
    if (tag == master::TAG_TYPE_FACTION_ELECT) return 14;
    if (tag == master::TAG_TYPE_FACTION_END) return 15;
  }
  return 0;
}

// One common tag is enough; a row without tags shares with nobody.
bool ShareFaction(const master::Admiral& a, const master::Admiral& b) {
  for (int x : a.faction())
    for (int y : b.faction())
      if (x == y) return true;
  return false;
}

}  // namespace

// Adds to the first stack of the item, or takes away when count is negative. The returned pointer
// refers to the row inside the user's own inventory.
api::types::user::Inventory* AddItem(api::types::user::All& u, int32_t itemId, int32_t count) {
  api::types::user::Inventory* stack = nullptr;
  int64_t last = 0;
  for (auto& i : *u.mutable_inventory()->mutable_items()) {
    // The scan goes on after a match, so last is the highest id in the inventory and last + 1 is
    // free. An empty inventory starts at id 1.
    last = std::max(last, i.id());
    if (!stack && i.has_item() && i.item().item_id() == itemId) stack = &i;
  }
  if (!stack) {
    stack = u.mutable_inventory()->add_items();
    stack->set_id(last + 1);
    stack->mutable_item()->set_item_id(itemId);
  }
  // The count stops at zero and the row stays: 3 with a count of -5 leaves a stack of 0.
  stack->mutable_item()->set_count(std::max(0, stack->item().count() + count));
  return stack;
}

// The name alone decides which type request is cast to, without a check, so the caller must pass
// the message that belongs to the name.
bool DevServer::AnswerTraining(const std::string& name, const google::protobuf::Message& request,
                               api::types::RpcResult* out, api::types::Error* error, bool* refused) {
  static const std::set<std::string> kCalls = {
      "ActionAdmiralPowerUp", "ActionAdmiralEvolution", "ActionAdmiralAwaken", "ActionAdmiralSkillPowerUp",
      "ActionAdmiralArmamentEvolution", "ActionAdmiralBadgePowerUp", "ActionSaleAdmiral", "SetUserAdmiralAttr"};
  if (!kCalls.count(name)) return false;
  // Built only after the name check, because mutable_user() would otherwise create a user part in
  // the answer of a call not handled here.
  calls::UnitChanges admirals(*_user.mutable_admirals(), *out->mutable_user()->mutable_admirals());
  calls::ItemChanges items(_user);
  auto grade = [&](api::types::StrengtheProbabilityType g) {
    out->mutable_user()->mutable_user_api_response()->set_admiral_power_up_response(g);
  };

  if (name == "ActionSaleAdmiral" || name == "SetUserAdmiralAttr") {
    const bool sale = name == "ActionSaleAdmiral";
    // Null for a sale; the two conditionals below read it only for a lock change.
    const auto* change = sale ? nullptr : static_cast<const api::types::ChangeAttribute*>(&request);
    const auto& ids = sale ? static_cast<const api::types::IdList&>(request).id() : change->id();
    // An empty optional stands for the sale, a filled one carries the new lock state. The last
    // callback spells out its return type to hand back a reference instead of a copy.
    calls::SellOrLock(
        admirals, items, ids, sale ? std::nullopt : std::optional(change->lock()), kAdmiralPoint,
        [&](const user::Admiral& a) { return MasterOf(_master, a.admiral_id()); },
        [](const master::Admiral& row) -> const auto& { return row.dismiss_id(); });
  } else {
    int64_t baseId = 0;
    if (name == "ActionAdmiralPowerUp") baseId = static_cast<const api::types::AdmiralPowerUpRequest&>(request).admiral_id();
    if (name == "ActionAdmiralEvolution") baseId = static_cast<const api::types::AdmiralEvolutionRequest&>(request).admiral_id();
    if (name == "ActionAdmiralAwaken") baseId = static_cast<const api::types::AdmiralAwakenRequest&>(request).admiral_id();
    if (name == "ActionAdmiralSkillPowerUp") baseId = static_cast<const api::types::AdmiralSkillPowerUpRequest&>(request).admiral_id();
    if (name == "ActionAdmiralArmamentEvolution")
      baseId = static_cast<const api::types::AdmiralArmamentEvolutionRequest&>(request).admiral_id();
    if (name == "ActionAdmiralBadgePowerUp") baseId = static_cast<const api::types::AdmiralBadgePowerUpRequest&>(request).admiral_id();
    // Both lookups come before any payment or change, so a refused call leaves the user's data as
    // it was.
    user::Admiral* base = Held(_user, baseId);
    const master::Admiral* row = base ? MasterOf(_master, base->admiral_id()) : nullptr;
    if (!base || !row)
      return calls::RefuseCall(error, refused, api::types::ERROR_CODE_NOT_FOUND, "unknown admiral " + std::to_string(baseId));
    grade(api::types::STRENGTHE_PROBABILITY_TYPE_NORMAL);
    if (name == "ActionAdmiralPowerUp") {
      const auto& r = static_cast<const api::types::AdmiralPowerUpRequest&>(request);
      int32_t gain = 0, cost = 0;
      for (int64_t id : r.material_id()) {
        const user::Admiral* material = Held(_user, id);
        const master::Admiral* m = material ? MasterOf(_master, material->admiral_id()) : nullptr;
        if (!m) continue;
        // The bonus is cut to a whole number: exp 52 gives 62 with a shared faction and 52
        // without.
        gain += ShareFaction(*row, *m) ? static_cast<int32_t>(m->exp() * 1.2) : m->exp();
        cost += calls::RarityCost(_master.crest(), m->rarity());
        // A material with the same master row as the base also adds one luk, up to 100.
        if (m->id() == row->id()) base->set_luk(std::min(100, base->luk() + 1));
      }
      for (int64_t id : r.material_id()) admirals.Remove(id);
      // The new total must be stored before Relevel is handed the base.
      base->set_experiment_point(base->experiment_point() + gain);
      calls::Relevel(_master.admiral_max_level(), _master.admiral_level(), *row, *base);
      items.Pay(CrestItem(*row), cost);
    } else if (name == "ActionAdmiralEvolution") {
      const int stage = base->evolve_stage();
      // The current stage indexes the cost list: stage 0 pays entry 0 and becomes 1. The check
      // keeps the index in range.
      if (stage < row->evolve_item_size()) {
        for (const auto& i : row->evolve_item(stage).items()) items.Pay(i.item_id(), i.count());
        items.Pay(CrestItem(*row), row->evolve_item(stage).use_cost());
      }
      base->set_evolve_stage(stage + 1);
      grade(api::types::STRENGTHE_PROBABILITY_TYPE_EXCELENT);
    } else if (name == "ActionAdmiralAwaken") {
      const auto& r = static_cast<const api::types::AdmiralAwakenRequest&>(request);
      // The requested type counts only while no badge is set; later awakenings keep it and raise
      // the level, up to 5.
      if (base->special_badge() == api::types::SPECIAL_BADGE_UNKNOWN)
        base->set_special_badge(static_cast<api::types::SpecialBadge>(r.type()));
      base->set_special_badge_level(std::min(5, base->special_badge_level() + 1));
      for (int64_t id : r.material_id()) admirals.Remove(id);
    } else if (name == "ActionAdmiralSkillPowerUp") {
      base->set_skill_1_level(std::min(9, base->skill_1_level() + 1));
    } else if (name == "ActionAdmiralArmamentEvolution") {
      // row still points at the master row from before the change, so the payment below uses the
      // old form's cost. An id of 0 means there is no form to change to.
      if (row->armament_admiral_id() != 0) base->set_admiral_id(row->armament_admiral_id());
      if (row->armament_item_size() > 0) items.Pay(row->armament_item(0).item_id(), row->armament_item(0).count());
    } else if (name == "ActionAdmiralBadgePowerUp") {
      const auto& r = static_cast<const api::types::AdmiralBadgePowerUpRequest&>(request);
      const user::Admiral* material = Held(_user, r.material_id());
      if (material) {
        for (auto& badge : *base->mutable_normal_badge()) {
          // Only the badge id has to match, the material's level plays no part; a badge at 10
          // stays there.
          const bool shared = std::any_of(material->normal_badge().begin(), material->normal_badge().end(),
                                          [&](const api::types::NormalBadge& m) { return m.id() == badge.id(); });
          if (shared && badge.level() < 10) badge.set_level(badge.level() + 1);
        }
        admirals.Remove(r.material_id());
      }
    }
    // Looked up afresh by id because removals have run since base was found; if the id is gone, no
    // change is reported.
    if (user::Admiral* now = Held(_user, baseId)) admirals.Changed(*now);
  }
  items.Answer(out);
  return true;
}

}  // namespace kavro::devserver
