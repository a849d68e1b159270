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
using calls::Refuse;

constexpr int32_t kAdmiralPoint = 6;

user::Admiral* Held(user::All& u, int64_t id) {
  for (auto& a : *u.mutable_admirals()->mutable_items())
    if (a.id() == id) return &a;
  return nullptr;
}

const master::Admiral* MasterOf(const master::All& m, int32_t id) {
  for (const auto& a : m.admirals().items())
    if (a.id() == id) return &a;
  return nullptr;
}

int32_t CrestItem(const master::Admiral& m) {
  for (int tag : m.faction()) {
    if (tag == master::TAG_TYPE_FACTION_ALL) return 13;
    if (tag == master::TAG_TYPE_FACTION_ELECT) return 14;
    if (tag == master::TAG_TYPE_FACTION_END) return 15;
  }
  return 0;
}

bool ShareFaction(const master::Admiral& a, const master::Admiral& b) {
  for (int x : a.faction())
    for (int y : b.faction())
      if (x == y) return true;
  return false;
}

}  // namespace

api::types::user::Inventory* AddItem(api::types::user::All& u, int32_t itemId, int32_t count) {
  api::types::user::Inventory* stack = nullptr;
  int64_t last = 0;
  for (auto& i : *u.mutable_inventory()->mutable_items()) {
    last = std::max(last, i.id());
    if (!stack && i.has_item() && i.item().item_id() == itemId) stack = &i;
  }
  if (!stack) {
    stack = u.mutable_inventory()->add_items();
    stack->set_id(last + 1);
    stack->mutable_item()->set_item_id(itemId);
  }
  stack->mutable_item()->set_count(std::max(0, stack->item().count() + count));
  return stack;
}

bool DevServer::AnswerTraining(const std::string& name, const google::protobuf::Message& request,
                               api::types::RpcResult* out, api::types::Error* error, bool* refused) {
  static const std::set<std::string> kCalls = {
      "ActionAdmiralPowerUp", "ActionAdmiralEvolution", "ActionAdmiralAwaken", "ActionAdmiralSkillPowerUp",
      "ActionAdmiralArmamentEvolution", "ActionAdmiralBadgePowerUp", "ActionSaleAdmiral", "SetUserAdmiralAttr"};
  if (!kCalls.count(name)) return false;
  auto* admirals = out->mutable_user()->mutable_admirals();
  admirals->mutable_deleted();
  std::set<int32_t> items;
  auto changed = [&](const user::Admiral& a) { *admirals->add_items() = a; };
  auto remove = [&](int64_t id) {
    auto* list = _user.mutable_admirals()->mutable_items();
    for (int i = 0; i < list->size(); ++i) {
      if (list->Get(i).id() != id) continue;
      list->DeleteSubrange(i, 1);
      admirals->mutable_deleted()->add_items(id);
      return;
    }
  };
  auto pay = [&](int32_t itemId, int32_t count) {
    if (itemId <= 0 || count == 0) return;
    AddItem(_user, itemId, -count);
    items.insert(itemId);
  };
  auto grade = [&](api::types::StrengtheProbabilityType g) {
    out->mutable_user()->mutable_user_api_response()->set_admiral_power_up_response(g);
  };

  if (name == "ActionSaleAdmiral" || name == "SetUserAdmiralAttr") {
    const google::protobuf::RepeatedField<int64_t>* ids = nullptr;
    if (name == "ActionSaleAdmiral") {
      ids = &static_cast<const api::types::IdList&>(request).id();
    } else {
      ids = &static_cast<const api::types::ChangeAttribute&>(request).id();
    }
    for (int64_t id : *ids) {
      user::Admiral* a = Held(_user, id);
      if (!a) continue;
      if (name == "SetUserAdmiralAttr") {
        a->set_lock(static_cast<const api::types::ChangeAttribute&>(request).lock());
        changed(*a);
        continue;
      }
      if (const master::Admiral* row = MasterOf(_master, a->admiral_id())) {
        AddItem(_user, kAdmiralPoint, row->sale_price());
        items.insert(kAdmiralPoint);
        for (const auto& yield : row->dismiss_id()) {
          AddItem(_user, yield.item_id(), yield.count());
          items.insert(yield.item_id());
        }
      }
      remove(id);
    }
  } else {
    int64_t baseId = 0;
    if (name == "ActionAdmiralPowerUp") baseId = static_cast<const api::types::AdmiralPowerUpRequest&>(request).admiral_id();
    if (name == "ActionAdmiralEvolution") baseId = static_cast<const api::types::AdmiralEvolutionRequest&>(request).admiral_id();
    if (name == "ActionAdmiralAwaken") baseId = static_cast<const api::types::AdmiralAwakenRequest&>(request).admiral_id();
    if (name == "ActionAdmiralSkillPowerUp") baseId = static_cast<const api::types::AdmiralSkillPowerUpRequest&>(request).admiral_id();
    if (name == "ActionAdmiralArmamentEvolution")
      baseId = static_cast<const api::types::AdmiralArmamentEvolutionRequest&>(request).admiral_id();
    if (name == "ActionAdmiralBadgePowerUp") baseId = static_cast<const api::types::AdmiralBadgePowerUpRequest&>(request).admiral_id();
    user::Admiral* base = Held(_user, baseId);
    const master::Admiral* row = base ? MasterOf(_master, base->admiral_id()) : nullptr;
    if (!base || !row) {
      Refuse(error, api::types::ERROR_CODE_NOT_FOUND, "unknown admiral " + std::to_string(baseId));
      *refused = true;
      return true;
    }
    grade(api::types::STRENGTHE_PROBABILITY_TYPE_NORMAL);
    if (name == "ActionAdmiralPowerUp") {
      const auto& r = static_cast<const api::types::AdmiralPowerUpRequest&>(request);
      int32_t gain = 0, cost = 0;
      for (int64_t id : r.material_id()) {
        const user::Admiral* material = Held(_user, id);
        const master::Admiral* m = material ? MasterOf(_master, material->admiral_id()) : nullptr;
        if (!m) continue;
        gain += ShareFaction(*row, *m) ? static_cast<int32_t>(m->exp() * 1.2) : m->exp();
        for (const auto& c : _master.crest().items())
          if (c.rarity() == m->rarity()) {
            cost += c.cost();
            break;
          }
        if (m->id() == row->id()) base->set_luk(std::min(100, base->luk() + 1));
      }
      for (int64_t id : r.material_id()) remove(id);
      base->set_experiment_point(base->experiment_point() + gain);
      calls::Relevel(_master.admiral_max_level(), _master.admiral_level(), *row, *base);
      pay(CrestItem(*row), cost);
    } else if (name == "ActionAdmiralEvolution") {
      const int stage = base->evolve_stage();
      if (stage < row->evolve_item_size()) {
        for (const auto& i : row->evolve_item(stage).items()) pay(i.item_id(), i.count());
        pay(CrestItem(*row), row->evolve_item(stage).use_cost());
      }
      base->set_evolve_stage(stage + 1);
      grade(api::types::STRENGTHE_PROBABILITY_TYPE_EXCELENT);
    } else if (name == "ActionAdmiralAwaken") {
      const auto& r = static_cast<const api::types::AdmiralAwakenRequest&>(request);
      if (base->special_badge() == api::types::SPECIAL_BADGE_UNKNOWN)
        base->set_special_badge(static_cast<api::types::SpecialBadge>(r.type()));
      base->set_special_badge_level(std::min(5, base->special_badge_level() + 1));
      for (int64_t id : r.material_id()) remove(id);
    } else if (name == "ActionAdmiralSkillPowerUp") {
      base->set_skill_1_level(std::min(9, base->skill_1_level() + 1));
    } else if (name == "ActionAdmiralArmamentEvolution") {
      if (row->armament_admiral_id() != 0) base->set_admiral_id(row->armament_admiral_id());
      if (row->armament_item_size() > 0) pay(row->armament_item(0).item_id(), row->armament_item(0).count());
    } else if (name == "ActionAdmiralBadgePowerUp") {
      const auto& r = static_cast<const api::types::AdmiralBadgePowerUpRequest&>(request);
      const user::Admiral* material = Held(_user, r.material_id());
      if (material) {
        for (auto& badge : *base->mutable_normal_badge()) {
          const bool shared = std::any_of(material->normal_badge().begin(), material->normal_badge().end(),
                                          [&](const api::types::NormalBadge& m) { return m.id() == badge.id(); });
          if (shared && badge.level() < 10) badge.set_level(badge.level() + 1);
        }
        remove(r.material_id());
      }
    }
    if (user::Admiral* now = Held(_user, baseId)) changed(*now);
  }
  if (!items.empty()) {
    auto* inventory = out->mutable_user()->mutable_inventory();
    inventory->mutable_deleted();
    for (int32_t itemId : items) *inventory->add_items() = *AddItem(_user, itemId, 0);
  }
  return true;
}

}  // namespace kavro::devserver
