// What the admiral room's screens and dialogs share: the player's profile and the layout's
// tappable buttons.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "framework/game_shell.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::admiral_room {

// The player's profile, or null before the user data is there.
std::shared_ptr<api::types::user::Profile> OwnProfile();

// A 260 x 90 button node of the layout calling `method` on `target` (with a fixed argument when
// given) by a persistent call.
template <class T, class M, class... V>
engine::Node* ButtonNode(const std::string& name, engine::Node* parent, engine::Vector2 position, T* target, M method,
                         V... argument) {
  return layout::Button(name, parent, position, {260, 90}, target, method, std::move(argument)...);
}

}  // namespace kavro::scenes::admiral_room
