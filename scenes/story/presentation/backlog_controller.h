// The story's history panel: lists the backlog entries, measures each new entry's height a
// frame after it is added, replays voices and jumps the story back to an entry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "scenes/story/presentation/backlog_item_component_controller.h"
#include "scenes/story/story_presentation.h"
#include "story/save_records.h"

namespace adv {

class BacklogScrollController;

class BacklogController : public engine::CloneableComponent<BacklogController>, public manager::IBacklogController {
 public:
  BacklogController();
  BacklogController(const BacklogController&);
  ~BacklogController() override;
  std::function<void()> ShowVoiceViewAction;
  static BacklogController* Instance();
  engine::Ref<BacklogScrollController> BacklogView;
  engine::Ref<engine::Node> MessageItemTemplate;
  engine::Ref<engine::Node> NameAndMessageItemTemplate;
  engine::Ref<engine::Node> ChoiceItemTemplate;
  engine::Ref<engine::Node> NameAndChoiceItemTemplate;
  engine::Ref<engine::Node> BacklogItemTemplates;
  std::vector<engine::Ref<BacklogItemComponentController>> MessageItemTemplates;
  std::vector<engine::Ref<BacklogItemComponentController>> NameAndMessageItemTemplates;
  std::vector<engine::Ref<BacklogItemComponentController>> ChoiceItemTemplates;
  std::vector<engine::Ref<BacklogItemComponentController>> NameAndChoiceItemTemplates;
  std::vector<std::string> PlayingVoiceFileName;

  void Awake() override;
  void OnDestroy() override;

  void Close();
  void Hide();

  // IBacklogController
  bool IsShown() const override;
  void SetActive(bool active) override;
  void SetIsShowing(bool showing) override;
  void InitItemList() override;
  void SetItemHeight(int itemNum) override;

  // Both jump buttons end here once the player confirmed: the story restarts at `entry`.
  // `switchMode` also switches the message mode to the entry's.
  engine::Task<void> JumpTo(LogItemPtr entry, bool switchMode);

 private:
  engine::Task<void> MeasureNextFrame(engine::Ref<BacklogItemComponentController> copy, LogItemPtr entry);
  engine::Ref<engine::media::Animator> _animator;

 public:
  using RefFields = engine::RefFields<&BacklogController::BacklogView, &BacklogController::MessageItemTemplate,
                                      &BacklogController::NameAndMessageItemTemplate, &BacklogController::ChoiceItemTemplate,
                                      &BacklogController::NameAndChoiceItemTemplate, &BacklogController::BacklogItemTemplates,
                                      &BacklogController::MessageItemTemplates, &BacklogController::NameAndMessageItemTemplates,
                                      &BacklogController::ChoiceItemTemplates, &BacklogController::NameAndChoiceItemTemplates,
                                      &BacklogController::_animator>;
};

}  // namespace adv
