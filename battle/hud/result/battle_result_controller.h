// The result screen after a won battle. Until its pages exist it keeps the results it was
// given and runs the closing action when the player leaves (LastAction).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "battle/hud/result/battle_result_data.h"
#include "battle/hud/result/booty_controller.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"

namespace kavro::scenes::battle::ui::battleresult {

class BattleResultController : public engine::CloneableComponent<BattleResultController> {
 public:
  engine::Ref<script::booty::BootyController> BootyController;
  engine::Ref<engine::Node> FriendRequest;
  engine::Ref<engine::media::Animator> FriendRequestAnimator;

  engine::Task<void> Initialized(std::shared_ptr<MasterBattleResult> masterResult,
                                 std::shared_ptr<AdmiralsBattleResult> admiralsResult, std::function<void()> act);
  // Leaves the last page: runs the closing action once.
  void LastAction();
  static LevelUpDetailData LvUpDetailData(int32_t b, int32_t a, std::string n) { return {std::move(n), b, a}; }

  const std::shared_ptr<MasterBattleResult>& MasterResult() const { return _masterResult; }
  const std::shared_ptr<AdmiralsBattleResult>& AdmiralsResult() const { return _admiralsResult; }
  bool Shown() const { return _shown; }

 private:
  std::shared_ptr<MasterBattleResult> _masterResult;
  std::shared_ptr<AdmiralsBattleResult> _admiralsResult;
  std::function<void()> _action;
  bool _shown = false;
 public:
  using RefFields = engine::RefFields<&BattleResultController::BootyController,
                                      &BattleResultController::FriendRequest,
                                      &BattleResultController::FriendRequestAnimator>;
};

}  // namespace kavro::scenes::battle::ui::battleresult
