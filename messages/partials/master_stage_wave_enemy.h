// Hand-written members of master StageWaveEnemy (included inside the class body).

 public:
  // Per-mille factors of a wave (1000 leaves a stat unchanged), filled by StageWave.
  struct StageMagnification {
    int32_t Hp = 0, Atk = 0, Def = 0, Acc = 0, Avd = 0;
  };

  // The slot's battle status with the wave's factors (null: all five 1000) and the enemy
  // scales; an empty status, after an error in the log, when the admiral or battleark is missing.
  std::shared_ptr<::kavro::battle_system::BattleUnitStatus> GetStatus(const StageMagnification* stageMagnification) const;

#include "messages/partials/master_wave_unit.h"
