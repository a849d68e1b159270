// The first page of the result screen: one panel per sortied admiral and one for the player.
// Every panel's experience gauge fills, then the admirals turn to their bond gauges and those
// fill; each accepted tap skips the running step to its end or moves to the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/task/routines.h"
#include "engine/task/task.h"
#include "scenes/battle/hud/result/experiment_data.h"
#include "scenes/battle/hud/result/experiment_unit.h"

namespace kavro::scenes::battle::ui::battleresult {
class BattleResultController;
}

namespace kavro::scenes::battle::ui::battleresult::script {

class ExperimentsController : public engine::CloneableComponent<ExperimentsController> {
 public:
  enum class ExperimentControllerState : int32_t {
    Show = 0,
    NormalMove = 1,
    Bonds = 2,
    BondsMove = 3,
    End = 4,
    Hide = 5,
    None = 6,
    Complete = 7,
  };

  // The admiral panels in deck order; after Initialized a slot without data is empty.
  std::vector<engine::Ref<ExperimentUnit>> Admirals;
  engine::Ref<ExperimentUnit> MasterAdmiral;
  engine::Ref<battleresult::BattleResultController> BattleResultController;

  // Prepares the panels; the page stays in None.
  engine::Task<void> Initialized(std::shared_ptr<const ExperimentsData> masterAdmiral,
                                 std::vector<std::shared_ptr<ExperimentsData>> admirals);
  // Enters `ecs` and starts its routine; std::out_of_range for a value that is no state.
  void StartCoroutineProcess(ExperimentControllerState ecs);
  // A tap: once the page has begun to leave, runs `action`; otherwise ClickStateEvent.
  void OnNext(const std::function<void()>& action);
  void ClickStateEvent();
  engine::media::Animator* Animator();

  static bool CheckAnimationIsName(const engine::media::Animator* animator, const std::string& name);
  static bool CheckAnimationNormalizedTime(const engine::media::Animator* animator, const std::string& name);
  // True while some animator of the list plays `name` below its end.
  static bool AwaitAnimations(const std::vector<engine::media::Animator*>& list, const std::string& name);
  // True while some animator of the list is in `name`.
  static bool CheckAnimationNames(const std::vector<engine::media::Animator*>& list, const std::string& name);

  ExperimentControllerState CurrentState() const { return _currentState; }
  bool IsFinish() const { return _isFinish; }
  bool IsTap() const { return _isTap; }
  // The running gauge phase (experience or bonds) has filled every gauge.
  bool Moved() const {
    if (_currentState == ExperimentControllerState::BondsMove) return _bMoved;
    return _currentState == ExperimentControllerState::NormalMove && _nMoved;
  }

  void OnDisable() override { _routines.StopAll(); }
  void OnDestroy() override {
    _routines.StopAll();
    _animator.Reset();
  }

 private:
  using Token = engine::CancellationToken;
  // The panels with data, in slot order.
  std::vector<ExperimentUnit*> Units() const;
  std::vector<engine::media::Animator*> UnitAnimators() const;
  engine::Routines::Handle Run(engine::Task<void> (ExperimentsController::*routine)(Token));

  engine::Task<void> Opening(Token token);
  engine::Task<void> OpeningSkip(Token token);
  engine::Task<void> GaugePhase(Token token);
  engine::Task<void> GaugePhaseSkip(Token token);
  engine::Task<void> TurnToBonds(Token token);
  engine::Task<void> TurnToBondsSkip(Token token);
  engine::Task<void> Leaving(Token token);
  bool BondsPhase() const { return _currentState == ExperimentControllerState::BondsMove; }

  engine::Ref<engine::media::Animator> _animator;
  ExperimentControllerState _currentState = ExperimentControllerState::None;
  bool _isFinish = false;
  bool _nMoved = false;
  bool _isNClick = false;
  bool _bMoved = false;
  bool _isBClick = false;
  bool _isTap = false;
  engine::Routines::Handle _mainProcessCoroutine;
  std::vector<engine::Routines::Handle> _gaugeProcessCoroutines;
  engine::Routines _routines;

 public:
  using RefFields = engine::RefFields<&ExperimentsController::Admirals, &ExperimentsController::MasterAdmiral,
                                      &ExperimentsController::BattleResultController,
                                      &ExperimentsController::_animator>;
};

}  // namespace kavro::scenes::battle::ui::battleresult::script
