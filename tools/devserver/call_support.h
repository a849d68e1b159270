// What the devserver's game calls share beside AddItem (dev_server.h): a refusal, a record
// found by id, the level of a grown unit and the changes a call answers for units and items.
#pragma once

#include <algorithm>
#include <set>
#include <string>

#include "dev_server.h"

namespace kavro::devserver::calls {

inline void Refuse(api::types::Error* error, api::types::ErrorCode code, const std::string& message) {
  error->set_title("Error");
  error->set_message(message);
  error->set_code(code);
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

}  // namespace kavro::devserver::calls
