// The offer after a won battle to send the support unit's player a friend request: its send
// and close buttons, and the answer dialog under its own dialog parent.
#pragma once

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/task/task.h"

namespace kavro::scenes::battle::ui::battleresult::script {

class FriendRequest : public engine::CloneableComponent<FriendRequest> {
 public:
  // The parent of the answer dialog.
  engine::Ref<engine::Node> Dialogs;

  // Sends the request for the battle's support player and shows the answer; fire and forget.
  void FriendApply();
  // Hides the panel and goes on with the battle's end.
  void FriendRequestClose();

  // Builds the panel's contents on `panel` (hidden until the battle shows it): its animator,
  // the support player's name and level, the send and close buttons and the dialog parent.
  static FriendRequest* BuildPanel(engine::Node* panel);

 private:
  engine::Task<void> FriendApplyAsync();

 public:
  using RefFields = engine::RefFields<&FriendRequest::Dialogs>;
};

}  // namespace kavro::scenes::battle::ui::battleresult::script
