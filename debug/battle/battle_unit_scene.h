// The unit preview scene "BattleUnit": two unit views facing each other, one drawn as the
// player's and one as the enemy's, and a third repeating the edited unit with every part shown.
// Its controls step through the master admirals and battlearks (in `No` order), the grid
// positions and the fire types of the edited side, swap the edited side, and play the views'
// shots, hits, lock-on and breakdown. Each build makes a fresh unit in a battle of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_host.h"
#include "battle/master_battle_data.h"
#include "framework/scene_behaviour.h"
#include "kavro/types/master.msg_fwd.h"

namespace kavro::battle_system {
class BattleUnit;
}
namespace kavro::scenes::battle::unit {
class UnitController;
}

namespace kavro::controls::battleunit {

class BattleUnitScene : public core::SceneBehaviour {
 public:
  using View = scenes::battle::unit::UnitController;
  static constexpr const char* kSceneName = "BattleUnit";

  View* UnitController = nullptr;
  View* EnemyUnitController = nullptr;
  View* TestUnitController = nullptr;
  // The edited side: indexes in `No` order, grid position 0 to 5, fire type 1 to 5.
  int32_t Admiral = 0;
  int32_t Battleark = 0;
  int32_t Position = 0;
  int32_t AttackType = 1;
  std::string Team = "Player";
  // The other side.
  int32_t EnemyAdmiral = 0;
  int32_t EnemyBattleark = 0;
  int32_t EnemyPosition = 0;
  int32_t EnemyAttackType = 1;
  std::string EnemyTeam = "Enemy";

  BattleUnitScene();
  ~BattleUnitScene() override;

  engine::Task<void> LoadAsync(core::SceneState& state) override;
  // Builds the edited side's unit and shows it on its view and on the third view.
  engine::Task<void> InitializeUnitController();

  // The layout's controls; each starts its work and returns.
  void PrevAdmiral();
  void NextAdmiral();
  void PrevBattleark();
  void NextBattleark();
  void PrevPosition();
  void NextPosition();
  void PrevAttackType();
  void NextAttackType();
  void ChangeTeam();
  void Fire();
  void SkillFire();
  void Hit();
  void SkillHit();
  void Lockon();
  void Breakdown();

  // The unit built last and its master rows (none before the first build).
  const std::shared_ptr<battle_system::BattleUnit>& BuiltUnit() const { return _battleUnit; }
  const std::shared_ptr<api::types::master::Admiral>& BuiltAdmiral() const { return _admiral; }
  const std::shared_ptr<api::types::master::Battleark>& BuiltBattleark() const { return _battleark; }


 private:
  engine::Task<void> StepFireType(int32_t delta);
  engine::Task<void> Shoot(bool isSkill);
  engine::Task<void> TakeHits(bool isSkill);
  engine::Task<void> ToggleLockOn();
  void SwapSides();
  // The unit a view shows, kept alive with its battle while the view shows it.
  std::shared_ptr<battle_system::BattleUnit> Shown(const View* view) const;

  battle_system::MasterBattleData _master;
  battle_system::IBattleHost _host;
  std::shared_ptr<battle_system::BattleUnit> _battleUnit;
  std::shared_ptr<api::types::master::Admiral> _admiral;
  std::shared_ptr<api::types::master::Battleark> _battleark;
  std::map<const View*, std::shared_ptr<battle_system::BattleUnit>> _shown;
};

// Registers the scene with its layout: the three views, the controls and their labels.
void RegisterBattleUnitScene();

}  // namespace kavro::controls::battleunit
