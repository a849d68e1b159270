#include "screens/home/admiral_room/admiral_room_common.h"

#include "api/data_manager.h"
#include "engine/ui/controls.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::admiral_room {

std::shared_ptr<api::types::user::Profile> OwnProfile() {
  auto user = api::DataManager::User();
  return user ? user->Profile() : nullptr;
}

core::ButtonActionPtr BoxButton(std::string name, std::function<void()> action, bool muteCloseSE) {
  auto button = std::make_shared<core::ButtonAction>();
  button->Name = std::move(name);
  button->Action = std::move(action);
  button->IsMuteCloseSE = muteCloseSE;
  return button;
}

engine::Node* ButtonNode(const std::string& name, engine::Node* parent, engine::Vector2 position,
                         std::function<void()> onClick) {
  return layout::Button(name, parent, position, {260, 90}, std::move(onClick));
}

}  // namespace kavro::scenes::admiral_room
