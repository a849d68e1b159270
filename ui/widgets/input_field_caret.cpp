/*
 * On selection, finds the caret among the field's direct children by the node's name plus a fixed
 * suffix and repositions it; without an input field or such a child nothing happens.
 */
#include "ui/widgets/input_field_caret.h"

#include <string>

#include "engine/core/node.h"
#include "engine/ui/controls.h"

namespace kavro::controls::input {

void FixInputFieldCaret::OnSelect(engine::ui::BaseEventData&) {
  engine::Node* node = GetNode();
  if (!node || !node->GetComponent<engine::ui::InputField>()) return;
  const std::string caretName = node->Name() + " Input Caret";
  for (engine::Node* child : node->Children()) {
    if (child->Name() != caretName) continue;
    if (auto* r = child->GetRectTransform()) r->SetAnchoredPosition(FixPosition);
    return;
  }
}

}  // namespace kavro::controls::input
