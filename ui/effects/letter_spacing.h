// The letter spacing of a text: extra space between characters, in the font's units.
#pragma once

#include "engine/core/component.h"

namespace kavro::controls {

class LetterSpacing : public engine::CloneableComponent<LetterSpacing> {
 public:
  float spacing = 0;
};

}  // namespace kavro::controls
