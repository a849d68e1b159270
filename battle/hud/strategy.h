// The in-battle strategy panel and its admiral panels. Until the panel exists it keeps what it
// was asked to show.
#pragma once

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace kavro::scenes::battle {
class FleetController;
}

namespace kavro::scenes::battle::ui {

class StrategyAdmiralsController : public engine::CloneableComponent<StrategyAdmiralsController> {
 public:
  // Ends each admiral panel's turn display.
  void TurnEnd() { ++_turnEnds; }
  int TurnEnds() const { return _turnEnds; }

 private:
  int _turnEnds = 0;
};

class Strategy : public engine::CloneableComponent<Strategy> {
 public:
  ui::StrategyAdmiralsController* StrategyAdmiralsController = nullptr;

  // Builds the panel for the player's fleet view.
  engine::Task<void> Initialize(FleetController* fleetController);
  // Refreshes the maximum hit points shown.
  void ShowMaxHp() { ++_showMaxHps; }
  // Hides the maximum hit points of a beaten side.
  void HideMaxHp(bool isPlayer) { (isPlayer ? _playerMaxHpHidden : _enemyMaxHpHidden) = true; }

  FleetController* Fleet() const { return _fleet; }
  int ShowMaxHps() const { return _showMaxHps; }
  bool MaxHpHidden(bool isPlayer) const { return isPlayer ? _playerMaxHpHidden : _enemyMaxHpHidden; }

 private:
  FleetController* _fleet = nullptr;
  int _showMaxHps = 0;
  bool _playerMaxHpHidden = false;
  bool _enemyMaxHpHidden = false;

 public:
  using RefFields = engine::RefFields<&Strategy::StrategyAdmiralsController>;
};

// The distance gauge.
class DistanceScript : public engine::CloneableComponent<DistanceScript> {
 public:
  void Initialize(int distanceIndex) { _distance = distanceIndex; }
  int Distance() const { return _distance; }

 private:
  int _distance = -1;
};

// The continue panel, shown by its animator's boolean "Show".
class ContinueController : public engine::CloneableComponent<ContinueController> {};

}  // namespace kavro::scenes::battle::ui
