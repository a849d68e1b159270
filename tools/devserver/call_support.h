// What the devserver's game calls share beside AddItem (dev_server.h): a refusal and the
// level of a grown unit.
#pragma once

#include <algorithm>
#include <string>

#include "dev_server.h"

namespace kavro::devserver::calls {

inline void Refuse(api::types::Error* error, api::types::ErrorCode code, const std::string& message) {
  error->set_title("Error");
  error->set_message(message);
  error->set_code(code);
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

}  // namespace kavro::devserver::calls
