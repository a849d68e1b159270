// Moves an input field's caret to a fixed place when the field is selected.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_system.h"

namespace kavro::controls::input {

class FixInputFieldCaret : public engine::CloneableComponent<FixInputFieldCaret>, public engine::ui::ISelectHandler {
 public:
  engine::Vector2 FixPosition;
  void OnSelect(engine::ui::BaseEventData& eventData) override;
};

}  // namespace kavro::controls::input
