// The friend screen's behaviour, as far as its list check boxes need it.
#pragma once

#include "framework/scene_behaviour.h"
#include "ui/widgets/check_box.h"

namespace kavro::scenes::home {

class FriendScene : public core::SceneBehaviour, public controls::button::checkbox::FriendListNotifyTarget {
 public:
  // Rebuilds every binder under the screen on the next pass.
  void FriendSceneNotify() override;
};

}  // namespace kavro::scenes::home
