// The second page of the result screen: one announcement per rise, the player's first, then
// each risen admiral's in deck order. A tap closes the current one and opens the next; the skip
// button closes the page.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/task/routines.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/hud/result/level_up_admiral.h"
#include "scenes/battle/hud/result/level_up_data.h"

namespace kavro::scenes::battle::ui::battleresult {
class BattleResultController;
}

namespace kavro::scenes::battle::ui::battleresult::script::levelup {

class LevelUpsController : public engine::CloneableComponent<LevelUpsController> {
 public:
  // The layout's announcement slots; after Initialized only those in use, in order.
  std::vector<engine::Ref<LevelUpAdmiral>> LevelUps;
  bool IsFinish = false;
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;
  engine::Ref<engine::media::Animator> SkipAnimator;
  engine::Ref<battleresult::BattleResultController> BattleResultController;

  // Fills a slot for each rise with lines; a rise beyond the slots is left out and logged.
  engine::Task<void> Initialized(std::shared_ptr<const LevelUpData> master,
                                 std::vector<std::shared_ptr<LevelUpData>> admirals);
  // Opens the page; false when there is nothing to announce (the screen then moves on).
  bool StartLevelUps();
  // One advance: a tap forwarded by the screen (`act` is not used), or an announcement's close.
  void OnNext(const std::function<void()>& /*act*/ = nullptr) { Next(); }
  void Next();
  // Closes the page; also the skip button's.
  void OnSkip();
  bool IsSkip() const { return _isSkip; }
  int PlayCount() const { return _playCount; }
  bool CheckEndAnimation(const LevelUpAdmiral& admiral, const std::string& name) const {
    return admiral.CheckAnimationEnd(name);
  }
  bool CheckNextAdmiral() const { return _playCount + 1 < static_cast<int>(LevelUps.size()); }

  void OnDisable() override { _routines.StopAll(); }
  void OnDestroy() override { _routines.StopAll(); }

 private:
  engine::Task<void> OnSkipAsync(engine::CancellationToken token);
  void SetVisible(bool visible);
  // The last announcement's close: the page ends and the screen moves on.
  void EndPage();

  int32_t _playCount = 0;
  bool _isSkip = false;
  engine::Routines _routines;

 public:
  using RefFields = engine::RefFields<&LevelUpsController::LevelUps, &LevelUpsController::CanvasGroup,
                                      &LevelUpsController::SkipAnimator,
                                      &LevelUpsController::BattleResultController>;
};

}  // namespace kavro::scenes::battle::ui::battleresult::script::levelup
