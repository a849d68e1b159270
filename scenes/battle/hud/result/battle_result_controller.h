// The result screen after a won battle: its pages in their fixed order (experience and bonds,
// level-ups, booty), the taps that move it on, and the closing action the battle handed over.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/hud/result/battle_result_data.h"
#include "scenes/battle/hud/result/battle_result_enums.h"
#include "scenes/battle/hud/result/booty_controller.h"
#include "scenes/battle/hud/result/experiments_controller.h"
#include "scenes/battle/hud/result/level_ups_controller.h"

namespace kavro::scenes::battle::ui::battleresult {

class BattleResultController : public engine::CloneableComponent<BattleResultController> {
 public:
  engine::Ref<script::ExperimentsController> ExperimentsDisplayController;
  engine::Ref<script::levelup::LevelUpsController> LevelUpsController;
  engine::Ref<script::booty::BootyController> BootyController;
  engine::Ref<engine::media::Animator> BackAnimator;
  engine::Ref<engine::media::Animator> TouchScreenAnimator;
  engine::Ref<engine::media::Animator> FriendRequestAnimator;
  engine::Ref<engine::Node> FriendRequest;

  // Prepares every page, shows the screen and opens the experience page; `act` runs when the
  // player leaves the last page.
  engine::Task<void> Initialized(std::shared_ptr<MasterBattleResult> masterResult,
                                 std::shared_ptr<AdmiralsBattleResult> admiralsResult, std::function<void()> act);
  // One step on, fire and forget: every tap on the screen, and each page's own end.
  void Next();
  // Hides the tap prompt and runs the closing action (once).
  void LastAction();
  static LevelUpDetailData LvUpDetailData(int32_t b, int32_t a, std::string n) { return {std::move(n), b, a}; }
  // Plays the state from `startTime` and waits for "Idle" or, outside a transition, its end.
  engine::Task<void> StartAnimation(engine::media::Animator* animator, std::string animationName, float startTime);

  PageType CurrentPage() const { return _currentPage; }
  const std::shared_ptr<MasterBattleResult>& MasterResult() const { return _masterResult; }
  const std::shared_ptr<AdmiralsBattleResult>& AdmiralsResult() const { return _admiralsResult; }
  // Initialized has been called.
  bool Shown() const { return _shown; }

  // The screen under `parent`, hidden: background, tap area, the three pages and the friend
  // request panel.
  static BattleResultController* BuildScreen(engine::Node* parent);

 private:
  // The experience page's end: the level-up page opens.
  void OpenLevelUps();

  PageType _currentPage = PageType::None;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  std::function<void()> _action;
  std::shared_ptr<MasterBattleResult> _masterResult;
  std::shared_ptr<AdmiralsBattleResult> _admiralsResult;
  bool _shown = false;

 public:
  using RefFields = engine::RefFields<
      &BattleResultController::ExperimentsDisplayController, &BattleResultController::LevelUpsController,
      &BattleResultController::BootyController, &BattleResultController::BackAnimator,
      &BattleResultController::TouchScreenAnimator, &BattleResultController::FriendRequestAnimator,
      &BattleResultController::FriendRequest, &BattleResultController::_canvasGroup>;
};

}  // namespace kavro::scenes::battle::ui::battleresult
