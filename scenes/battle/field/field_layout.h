// The battle field as authored in the battle scene: the four roots with their alternatives,
// the sky looks with their strips, the sea shapes with their materials, the splash material
// and the light.
#pragma once

#include "scenes/battle/field/fields_controller.h"

namespace kavro::scenes::battle::fields {

// Builds the field under `parent` and returns its controller.
FieldsController* BuildFieldLayout(engine::Node* parent);

}  // namespace kavro::scenes::battle::fields
