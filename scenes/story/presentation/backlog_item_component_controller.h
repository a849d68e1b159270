// The content of a backlog row for one kind of entry (a line or a choice, with or without the
// speaker's name); also the off-screen copy that measures an entry's height.
#pragma once

#include "engine/core/component.h"
#include "engine/media/sprite.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "story/save_records.h"

namespace adv {

class BacklogController;
using manager::LogItem;
using manager::LogItemPtr;

enum class ItemType { Message = 0, Choice = 1, NameAndMessage = 2, NameAndChoice = 3 };

class BacklogItemComponentController : public engine::CloneableComponent<BacklogItemComponentController> {
 public:
  engine::media::SpritePtr OtherCharacterSprite;
  bool UseAsTemplate = false;
  int itemNum = 0;
  engine::Ref<engine::ui::Text> VersionInfoText;
  engine::Ref<engine::ui::Text> CharacterNameText;
  // The group around the name (and face) that a nameless entry hides.
  engine::Ref<engine::ui::CanvasGroup> CharacterNameGroup;
  engine::Ref<engine::ui::Text> MessageText;
  engine::Ref<engine::ui::Image> FaceIconImage;
  engine::Ref<engine::ui::Image> RepeatVoiceImage;
  engine::Ref<engine::ui::Button> AddFavoriteVoiceButton;
  engine::Ref<engine::ui::Text> ChoiceSelectText;
  engine::Ref<engine::ui::Text> ChoiceAnswerText;


  // The backlog entry this content shows; null when there is none.
  LogItemPtr Entry() const;
  void SetItem(int num, ItemType type);
  // Asks through the story host's dialog whether to jump back to this entry.
  engine::Task<void> OnJumpButtonClick();
  // The height the content is laid out at.
  float LaidOutHeight() const;

 public:
  using RefFields = engine::RefFields<&BacklogItemComponentController::VersionInfoText, &BacklogItemComponentController::CharacterNameText, &BacklogItemComponentController::CharacterNameGroup, &BacklogItemComponentController::MessageText, &BacklogItemComponentController::FaceIconImage, &BacklogItemComponentController::RepeatVoiceImage, &BacklogItemComponentController::AddFavoriteVoiceButton, &BacklogItemComponentController::ChoiceSelectText, &BacklogItemComponentController::ChoiceAnswerText>;
};

}  // namespace adv
