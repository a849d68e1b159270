// Hand-written members of master NPC (included inside the class body): its battle status and the
// support entry built from it.

#include "messages/partials/master_wave_unit.h"

 public:
  // The admiral's name with every "[兵装]-" removed; empty without the admiral.
  std::string AdmiralName() const;
  // The NPC's battle status (no enemy scales or wave factors); an empty status, after an error
  // in the log, when the admiral or battleark is missing.
  std::shared_ptr<::kavro::battle_system::BattleUnitStatus> GetStatus() const;
  // The support admiral (no stats of its own) and the battleark carrying the whole status.
  std::shared_ptr<::kavro::api::types::user::Admiral> CreateUserAdmiral() const;
  std::shared_ptr<::kavro::api::types::user::Battleark> CreateUserBattleark() const;
  // The support entry of the NPC; null when its admiral or battleark is missing.
  std::shared_ptr<::kavro::api::types::user::Support> CreateNpcSupport() const;
