// What the devserver's game calls share beside AddItem (dev_server.h): a refusal, a record
// found by id, the clock, new units, the levels of the player and of grown units, and the
// changes a call answers for units and items.
#pragma once

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "dev_server.h"

namespace kavro::devserver::calls {

inline void Refuse(api::types::Error* error, api::types::ErrorCode code, const std::string& message) {
  error->set_title("Error");
  error->set_message(message);
  error->set_code(code);
}

// Refuses the call: `error` filled and `refused` set; true, for the caller to return.
inline bool RefuseCall(api::types::Error* error, bool* refused, api::types::ErrorCode code, const std::string& message) {
  Refuse(error, code, message);
  *refused = true;
  return true;
}

// Seconds since the epoch: the scripted time once set, else the system clock.
inline int64_t NowSeconds(const std::optional<std::pair<int64_t, int32_t>>& fixed) {
  if (fixed) return fixed->first;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The record of `items` (a repeated message field, const or not) whose id is `id`, or null.
template <class Items>
auto ById(Items& items, int64_t id) -> decltype(&*items.begin()) {
  for (auto& i : items)
    if (i.id() == id) return &i;
  return nullptr;
}

// One kind of held unit as a call changes it: `held` is the player's list, `answer` the same
// list in the call's answer, where changed units are written and removed ids listed as deleted.
template <class List>
class UnitChanges {
 public:
  UnitChanges(List& held, List& answer) : _held(held), _answer(answer) { _answer.mutable_deleted(); }

  template <class Unit>
  void Changed(const Unit& unit) {
    *_answer.add_items() = unit;
  }

  // The held unit of that id, or null.
  auto* Find(int64_t id) { return ById(*_held.mutable_items(), id); }

  void Remove(int64_t id) {
    auto* list = _held.mutable_items();
    for (int i = 0; i < list->size(); ++i) {
      if (list->Get(i).id() != id) continue;
      list->DeleteSubrange(i, 1);
      _answer.mutable_deleted()->add_items(id);
      return;
    }
  }

 private:
  List& _held;
  List& _answer;
};

// The items a call spends or gives, each answered once with its stack as it ends the call.
class ItemChanges {
 public:
  explicit ItemChanges(api::types::user::All& user) : _user(user) {}

  // Takes `count` of the item (a negative count gives); no item or no count changes nothing.
  void Pay(int32_t itemId, int32_t count) {
    if (itemId <= 0 || count == 0) return;
    AddItem(_user, itemId, -count);
    _items.insert(itemId);
  }

  // Writes the changed stacks into the answer's inventory, when there are any.
  void Answer(api::types::RpcResult* out) const {
    if (_items.empty()) return;
    auto* inventory = out->mutable_user()->mutable_inventory();
    inventory->mutable_deleted();
    for (int32_t itemId : _items) *inventory->add_items() = *AddItem(_user, itemId, 0);
  }

 private:
  api::types::user::All& _user;
  std::set<int32_t> _items;
};

// A sale (no `lock`) or a lock change of the named held units; ids not held are skipped. A
// locked unit is answered; a sold unit pays its master row's sale price in `priceItem` and the
// items `yields(row)` lists, then leaves.
template <class List, class MasterOf, class Yields>
void SellOrLock(UnitChanges<List>& units, ItemChanges& items, const google::protobuf::RepeatedField<int64_t>& ids,
                std::optional<api::types::user::LockStatus> lock, int32_t priceItem, MasterOf masterOf, Yields yields) {
  for (int64_t id : ids) {
    auto* unit = units.Find(id);
    if (!unit) continue;
    if (lock) {
      unit->set_lock(*lock);
      units.Changed(*unit);
      continue;
    }
    if (const auto* row = masterOf(*unit)) {
      items.Pay(priceItem, -row->sale_price());
      for (const auto& yield : yields(*row)) items.Pay(yield.item_id(), -yield.count());
    }
    units.Remove(id);
  }
}

// The cost of the first row of a per-rarity cost table (crests, rud points) for `rarity`; 0
// when none.
template <class Table>
int32_t RarityCost(const Table& table, int32_t rarity) {
  for (const auto& c : table.items())
    if (c.rarity() == rarity) return c.cost();
  return 0;
}

// Level and experience thresholds of an admiral or battleark for its experience total, stopped
// at the cap of its rarity and stage: `caps` and `levels` are the kind's master tables.
template <class Caps, class Levels, class Row, class Unit>
void Relevel(const Caps& caps, const Levels& levels, const Row& row, Unit& unit) {
  int32_t cap = 1;
  for (const auto& c : caps.items())
    if (c.rarity() == row.rarity() && c.evolve_stage() == unit.evolve_stage()) cap = c.max_level();
  const api::types::master::LevelInfo* top = nullptr;
  for (const auto& l : levels.items()) {
    if (l.rarity() != row.rarity() || l.growth() != row.exp_growth() || l.level() > cap) continue;
    if (l.current_level_experiment() <= unit.experiment_point() && (!top || l.level() > top->level())) top = &l;
  }
  if (!top) return;
  if (top->level() == cap) unit.set_experiment_point(std::min(unit.experiment_point(), top->next_level_experiment()));
  unit.set_level(top->level());
  unit.set_current_experiment_point(top->current_level_experiment());
  unit.set_next_experiment_point(top->next_level_experiment());
}

// The player's level for its experience total by the player level table, stopped at the top
// level; a level gained takes that level's stamina and cost and fills the stamina.
inline void RelevelPlayer(const api::types::master::All& m, api::types::user::Profile& p) {
  const int32_t cap = m.player_max_level().max_level() > 0 ? m.player_max_level().max_level()
                                                           : std::numeric_limits<int32_t>::max();
  const api::types::master::PlayerLevelInfo* top = nullptr;
  for (const auto& l : m.player_level().items()) {
    if (l.level() > cap || l.current_level_experiment() > p.experiment_point()) continue;
    if (!top || l.level() > top->level()) top = &l;
  }
  if (!top) return;
  if (top->level() == cap) p.set_experiment_point(std::min(p.experiment_point(), top->next_level_experiment()));
  if (top->level() > p.level()) {
    if (top->stamina() > 0) p.set_max_stamina(top->stamina());
    if (top->cost() > 0) p.set_cost(top->cost());
    p.set_stamina(std::max(p.stamina(), p.max_stamina()));
  }
  p.set_level(top->level());
  p.set_current_experiment_point(top->current_level_experiment());
  p.set_next_experiment_point(top->next_level_experiment());
}

template <class List>
int64_t NextId(const List& items) {
  int64_t last = 0;
  for (const auto& i : items) last = std::max(last, i.id());
  return last + 1;
}

// A new admiral record of the player at level 1 with both skill levels at 1 and the level
// table's thresholds.
inline api::types::user::Admiral* NewAdmiral(const api::types::master::All& m, api::types::user::All& u, int32_t admiralId) {
  api::types::user::Admiral* a = u.mutable_admirals()->add_items();
  a->set_id(NextId(u.admirals().items()));
  a->set_user_id(u.profile().user_id());
  a->set_admiral_id(admiralId);
  a->set_level(1);
  a->set_bonds_level(1);
  a->set_skill_1_level(1);
  a->set_skill_2_level(1);
  if (const auto* row = ById(m.admirals().items(), admiralId)) {
    Relevel(m.admiral_max_level(), m.admiral_level(), *row, *a);
  }
  return a;
}

// A new battleark record of the player at level 1 with the level table's thresholds.
inline api::types::user::Battleark* NewBattleark(const api::types::master::All& m, api::types::user::All& u,
                                                 int32_t battlearkId) {
  api::types::user::Battleark* b = u.mutable_battlearks()->add_items();
  b->set_id(NextId(u.battlearks().items()));
  b->set_user_id(u.profile().user_id());
  b->set_battleark_id(battlearkId);
  b->set_level(1);
  if (const auto* row = ById(m.battlearks().items(), battlearkId))
    Relevel(m.battleark_max_level(), m.battleark_level(), *row, *b);
  return b;
}

}  // namespace kavro::devserver::calls
