/*
 * Keeps the battle's results and a closing action, activates the node, and hands control back
 * through LastAction.
 */
#include "battle/hud/result/battle_result_controller.h"

namespace kavro::scenes::battle::ui::battleresult {

engine::Task<void> BattleResultController::Initialized(std::shared_ptr<MasterBattleResult> masterResult,
                                                       std::shared_ptr<AdmiralsBattleResult> admiralsResult,
                                                       std::function<void()> act) {
  _masterResult = std::move(masterResult);
  _admiralsResult = std::move(admiralsResult);
  _action = std::move(act);
  GetNode()->SetActive(true);
  _shown = true;
  return engine::CompletedTask();
}

void BattleResultController::LastAction() {
  // The member is emptied before the call, so a LastAction made from within the action finds
  // nothing to run.
  auto action = std::move(_action);
  _action = nullptr;
  if (action) action();
}

}  // namespace kavro::scenes::battle::ui::battleresult
