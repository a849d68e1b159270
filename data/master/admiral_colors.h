// Colours of master admirals, as engine colours: the row's own colour and its faction's.
#pragma once

#include "engine/core/color.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

// The colour of an image_color value (opaque black for None, Black and unknown numbers).
engine::Color ToEngineColor(AdmiralColor color);
// Admiral.AdmiralColor: the colour of the row's image_color.
engine::Color AdmiralColorOf(const Admiral& admiral);
// Admiral.CircleColor: green, blue or red for the first faction tag 101, 102, 103; opaque black
// and a warning without one.
engine::Color CircleColorOf(const Admiral& admiral);

}  // namespace kavro::api::types::master
