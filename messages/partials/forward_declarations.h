// Forward declarations of the classes that hand-written members of the master rows name but the
// master message layer does not define: the player's records and the battle engine's unit
// status. Their definitions are included where the members are defined.
#pragma once

namespace kavro::api::types::user {
class Admiral;
class Battleark;
class Stage;
class Support;
}  // namespace kavro::api::types::user

namespace kavro::battle_system {
class BattleUnitStatus;
}  // namespace kavro::battle_system
