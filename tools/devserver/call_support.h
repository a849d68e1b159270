// What the devserver's game calls share: a refusal and the change of a held item stack.
#pragma once

#include <algorithm>
#include <string>

#include "dev_server.h"

namespace kavro::devserver::calls {

inline void Refuse(api::types::Error* error, api::types::ErrorCode code, const std::string& message) {
  error->set_title("Error");
  error->set_message(message);
  error->set_code(code);
}

// Adds `count` (may be negative; the stack stays at 0 or above) to the first stack of the item,
// creating one when needed.
inline api::types::user::Inventory* AddItem(api::types::user::All& u, int32_t itemId, int32_t count) {
  api::types::user::Inventory* stack = nullptr;
  int64_t last = 0;
  for (auto& i : *u.mutable_inventory()->mutable_items()) {
    last = std::max(last, i.id());
    if (!stack && i.has_item() && i.item().item_id() == itemId) stack = &i;
  }
  if (!stack) {
    stack = u.mutable_inventory()->add_items();
    stack->set_id(last + 1);
    stack->mutable_item()->set_item_id(itemId);
  }
  stack->mutable_item()->set_count(std::max(0, stack->item().count() + count));
  return stack;
}

}  // namespace kavro::devserver::calls
