// An integer shown as a text (in kavro::text, not kavro::core: a nested "core" would hide the
// framework's namespace inside kavro).
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace kavro::text {

class NumberText : public engine::CloneableComponent<NumberText> {
 public:
  int32_t Number = 0;
  void Update() override;
  void OnDestroy() override { _text.Reset(); }

 private:
  engine::Ref<engine::ui::Text> _text;
 public:
  using RefFields = engine::RefFields<&NumberText::_text>;
};

}  // namespace kavro::text
