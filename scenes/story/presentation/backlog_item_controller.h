// One row of the backlog list: the content of its entry's kind, voice replay, favourite voice
// and the jump back.
#pragma once

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "scenes/story/presentation/backlog_item_component_controller.h"
#include "story/save_records.h"

namespace adv {

class BacklogItemController : public engine::CloneableComponent<BacklogItemController> {
 public:
  int ItemNum = 0;
  adv::ItemType ItemType = adv::ItemType::NameAndMessage;
  engine::Ref<BacklogItemComponentController> MessageItem;
  engine::Ref<BacklogItemComponentController> ChoiceItem;
  engine::Ref<BacklogItemComponentController> NameAndMessageItem;
  engine::Ref<BacklogItemComponentController> NameAndChoiceItem;


  // A name shows at the first entry and wherever the speaker changes.
  static adv::ItemType GetItemType(const LogItem& logItem, int itemNum);
  void SetItem(int num);
  BacklogItemComponentController* Content(adv::ItemType type) const;
  LogItemPtr Entry() const;
  float ItemHeight() const;

  engine::Task<void> PlayVoice();
  void SetFavoriteVoice();
  // Asks through the story's own dialog whether to jump back to this entry.
  void OnJumpButtonClick();

 public:
  using RefFields = engine::RefFields<&BacklogItemController::MessageItem, &BacklogItemController::ChoiceItem, &BacklogItemController::NameAndMessageItem, &BacklogItemController::NameAndChoiceItem>;
};

}  // namespace adv
