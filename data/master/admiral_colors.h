// Colours of master admirals as RGBA bytes: the row's own colour and its faction's. The game
// layer turns them into engine colours (each byte divided by 255).
#pragma once

#include <cstdint>

#include "kavro/types/master.msg.h"

namespace kavro::data {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace kavro::data

namespace kavro::api::types::master {

// The colour of an image_color value (opaque black for None, Black and unknown numbers).
data::Color32 ToColor32(AdmiralColor color);
// Admiral.AdmiralColor: the colour of the row's image_color.
data::Color32 AdmiralColorOf(const Admiral& admiral);
// Admiral.CircleColor: green, blue or red for the first faction tag 101, 102, 103; opaque black
// and a warning without one.
data::Color32 CircleColorOf(const Admiral& admiral);

}  // namespace kavro::api::types::master
