// The in-battle strategy panel and its admiral panels, the distance gauge and the continue
// panel. Until the panels exist they keep what they were asked to show.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace engine::media {
class Animator;
}

namespace kavro::scenes::battle::unit {
class FleetController;
}
namespace kavro::scenes::battle {
using unit::FleetController;
}

namespace kavro::scenes::battle::ui {

class StrategyAdmiralsController : public engine::CloneableComponent<StrategyAdmiralsController> {
 public:
  // Ends each admiral panel's turn display.
  void TurnEnd() { ++_turnEnds; }
  // Refreshes each admiral panel.
  void ShowUpdate() { ++_updates; }
  // The panels show their skills again.
  void SkillDisplay() { ++_skillDisplays; }
  // Walks the panels and changes nothing.
  void LockSkills(bool) {}

  int TurnEnds() const { return _turnEnds; }
  int Updates() const { return _updates; }
  int SkillDisplays() const { return _skillDisplays; }

 private:
  int _turnEnds = 0;
  int _updates = 0;
  int _skillDisplays = 0;
};

// The flash over one side's panel when a unit of that side is hit.
class DamageFlashEffect : public engine::CloneableComponent<DamageFlashEffect> {
 public:
  void Damage() { ++_flashes; }
  int Flashes() const { return _flashes; }

 private:
  int _flashes = 0;
};

class Strategy : public engine::CloneableComponent<Strategy> {
 public:
  ui::StrategyAdmiralsController* StrategyAdmiralsController = nullptr;
  DamageFlashEffect* PlayerDamageFlashEffect = nullptr;
  DamageFlashEffect* EnemyDamageFlashEffect = nullptr;

  // A fleet's rows were swapped; `isFront` tells whether its first unit is now in front.
  void PlayerSwapOrder(bool isFront) { _swaps.push_back(isFront ? "Player front" : "Player rear"); }
  void EnemySwapOrder(bool isFront) { _swaps.push_back(isFront ? "Enemy front" : "Enemy rear"); }
  const std::vector<std::string>& SwapOrders() const { return _swaps; }

  // Builds the panel for the player's fleet view.
  engine::Task<void> Initialize(FleetController* fleetController);
  // Refreshes the maximum hit points shown.
  void ShowMaxHp() { ++_showMaxHps; }
  // Hides the maximum hit points of a beaten side.
  void HideMaxHp(bool isPlayer) { (isPlayer ? _playerMaxHpHidden : _enemyMaxHpHidden) = true; }
  // The panel animator's integer "State": 2 strategy, 1 turn running, 0 turn running on a Pv
  // stage and after a wave clear.
  void ShowCommand(int state);
  // Notifies the units' effect and expand paths of both fleets, then refreshes the admirals.
  void ShowUpdate();
  // Opens or closes the unit status display.
  void StatusDisplay(bool isStatusDisplay, bool force);
  void ShowPlayerItems() { _playerItems = true; }
  void ShowEnemyItems() { _playerItems = false; }

  FleetController* Fleet() const { return _fleet; }
  int ShowMaxHps() const { return _showMaxHps; }
  bool MaxHpHidden(bool isPlayer) const { return isPlayer ? _playerMaxHpHidden : _enemyMaxHpHidden; }
  int CommandState() const { return _commandState; }
  bool IsStatusDisplay() const { return _statusDisplay; }
  bool PlayerItemsShown() const { return _playerItems; }
  int Updates() const { return _updates; }

 private:
  engine::media::Animator* Animator() const;

  FleetController* _fleet = nullptr;
  int _showMaxHps = 0;
  bool _playerMaxHpHidden = false;
  bool _enemyMaxHpHidden = false;
  int _commandState = 0;
  bool _statusDisplay = false;
  bool _playerItems = true;
  int _updates = 0;
  std::vector<std::string> _swaps;

 public:
  using RefFields = engine::RefFields<&Strategy::StrategyAdmiralsController, &Strategy::PlayerDamageFlashEffect,
                                      &Strategy::EnemyDamageFlashEffect>;
};

// The distance gauge: its index steps down as the fleets close in; the approach it plays ends
// by resuming the battle director.
class DistanceScript : public engine::CloneableComponent<DistanceScript> {
 public:
  // Seconds of the approach animation.
  static constexpr int kApproachMilliSeconds = 500;

  // The index before the last step.
  int BDistance = 0;

  void Initialize(int distanceIndex) { _distance = distanceIndex; }
  // Animator boolean "IsShow".
  void ShowMeter();
  void HideMeter();
  // BDistance = the index, which goes one step down; both 0 when it is already below 1.
  void NextDistance();
  // Updates the meter's display.
  void SetDistance() { _shownDistance = _distance; }
  // Plays the approach when there is a step to show, then resumes the battle director; without
  // a step, resumes it at once.
  void MoveDistancePlayableDirector();

  int Distance() const { return _distance; }
  int ShownDistance() const { return _shownDistance; }
  bool MeterShown() const { return _shown; }
  int Approaches() const { return _approaches; }

 private:
  engine::Task<void> Approach();
  engine::media::Animator* Animator() const;

  int _distance = -1;
  int _shownDistance = -1;
  bool _shown = false;
  int _approaches = 0;
};

// The continue panel, shown by its animator's boolean "Show".
class ContinueController : public engine::CloneableComponent<ContinueController> {};

}  // namespace kavro::scenes::battle::ui
