/*
 * Records the environment of the latest set-up and returns a task that is already complete, so a
 * caller awaiting it goes on at once.
 */
#include "battle/scene/field/fields_controller.h"

namespace kavro::scenes::battle {

engine::Task<void> FieldsController::Initialized(battle_system::LandformId landformId,
                                                 battle_system::WeatherId weatherId,
                                                 battle_system::DayPartId dayPartId,
                                                 battle_system::SeaLevelId seaLevelId) {
  _current = {landformId, weatherId, dayPartId, seaLevelId};
  // Counted so that setting up the same environment twice can still be noticed.
  ++_setUps;
  return engine::CompletedTask();
}

}  // namespace kavro::scenes::battle
