#include "battle/hud/strategy.h"

namespace kavro::scenes::battle::ui {

engine::Task<void> Strategy::Initialize(FleetController* fleetController) {
  _fleet = fleetController;
  _playerMaxHpHidden = _enemyMaxHpHidden = false;
  return engine::CompletedTask();
}

}  // namespace kavro::scenes::battle::ui
