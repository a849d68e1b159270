// What the admiral room's screens and dialogs share: the player's profile and the layout's
// tappable buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "framework/game_shell.h"
#include "kavro/types/user.msg_fwd.h"

namespace kavro::scenes::admiral_room {

// The player's profile, or null before the user data is there.
std::shared_ptr<api::types::user::Profile> OwnProfile();

// A button node of the layout that runs `onClick` when tapped.
engine::Node* ButtonNode(const std::string& name, engine::Node* parent, engine::Vector2 position,
                         std::function<void()> onClick);

}  // namespace kavro::scenes::admiral_room
