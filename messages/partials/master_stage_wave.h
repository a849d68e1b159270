// Hand-written members of master StageWave (included inside the class body): the enemy slots,
// their battle statuses, the wave's factors, the environment rows and the faction and distance
// flags.

 public:
  // enemy1 … enemy6 at 0 … 5 (null for an absent slot); the same list on every read.
  const std::vector<std::shared_ptr<::kavro::api::types::master::StageWaveEnemy>>& Enemies() const;
  // A new record of hp, atk, def, acc and avd as they are (0 stays 0).
  ::kavro::api::types::master::StageWaveEnemy::StageMagnification StageMagnification() const;
  // One status per slot in slot order, with this wave's factors; an absent slot or one whose
  // admiral or battleark is missing gives an empty status.
  std::vector<std::shared_ptr<::kavro::battle_system::BattleUnitStatus>> EnemyUnits() const;
  // The environment rows of the ids; weather and landform are kept once found.
  std::shared_ptr<::kavro::api::types::master::Weather> Weather() const;
  std::shared_ptr<::kavro::api::types::master::Landform> Landform() const;
  std::shared_ptr<::kavro::api::types::master::DayPart> DayPart() const;
  std::shared_ptr<::kavro::api::types::master::SeaLevel> SeaLevel() const;
  // Some slot's admiral has the faction tag; slots without message or admiral are skipped.
  bool HasFactionAllEnemy() const;
  bool HasFactionElectEnemy() const;
  bool HasFactionEndEnemy() const;
  bool IsShortDistance() const { return DefaultPosition() == 1; }
  bool IsMiddleDistance() const { return DefaultPosition() == 2; }
  bool IsLongDistance() const { return DefaultPosition() == 3; }
  bool IsSuperLongDistance() const { return DefaultPosition() == 4; }

 private:
  // Not part of the message: never copied, compared or written.
  mutable std::shared_ptr<const std::vector<std::shared_ptr<::kavro::api::types::master::StageWaveEnemy>>> _enemies;
  mutable std::shared_ptr<::kavro::api::types::master::Weather> _weather;
  mutable std::shared_ptr<::kavro::api::types::master::Landform> _landform;

 public:
