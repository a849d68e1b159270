// The battle field: sea, sky, landform and light for a wave's environment. Until the field
// exists it keeps the environment it was last set up with.
#pragma once

#include "battle/engine/battle_enums.h"
#include "engine/core/component.h"
#include "engine/task/task.h"

namespace kavro::scenes::battle {

class FieldsController : public engine::CloneableComponent<FieldsController> {
 public:
  struct Environment {
    battle_system::LandformId landform = battle_system::LandformId::Unknown;
    battle_system::WeatherId weather = battle_system::WeatherId::Unknown;
    battle_system::DayPartId dayPart = battle_system::DayPartId::Unknown;
    battle_system::SeaLevelId seaLevel = battle_system::SeaLevelId::Unknown;
  };

  engine::Task<void> Initialized(battle_system::LandformId landformId, battle_system::WeatherId weatherId,
                                 battle_system::DayPartId dayPartId, battle_system::SeaLevelId seaLevelId);
  const Environment& Current() const { return _current; }
  int SetUps() const { return _setUps; }

 private:
  Environment _current;
  int _setUps = 0;
};

}  // namespace kavro::scenes::battle
