// The fleet views as authored in the battle scene: each with its animator and six unit views,
// every unit view with its animator layers, pictures, mask, marks and per-position materials.
#pragma once

#include <string>

#include "scenes/battle/unit/fleet_controller.h"

namespace kavro::controls::spriteeffect {
class SpriteEffect;
}

namespace kavro::scenes::battle::unit {

// One unit view under `parent` (also the formation preview's).
UnitController* BuildUnitView(engine::Node* parent, const std::string& name);
// A fleet view with six unit views under `parent`.
FleetController* BuildFleetLayout(engine::Node* parent, const std::string& name,
                                  controls::spriteeffect::SpriteEffect* spriteEffect);

}  // namespace kavro::scenes::battle::unit
