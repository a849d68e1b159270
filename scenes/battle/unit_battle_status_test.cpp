// A fleet slot's battle status reads the player's badges from the store when the battle first
// asks for them.
#include <gtest/gtest.h>

#include "battle/battle_unit_status_lookups.h"
#include "battle/master_battle_data.h"
#include "data/battle_unit_status.h"
#include "data/data_context.h"
#include "data/user/unit.h"

namespace kavro::battle_system {
namespace {

namespace user = api::types::user;
namespace master = api::types::master;

// Builds a master and a player with one admiral and one ship each, forms a unit from the two
// player records and looks its normal badges up through the battle's data. The badge level changes
// from 2 to 6 between building the status and the lookup, so the expected 6 shows that the lookup
// reads the held record and not a copy made earlier.
TEST(UnitBattleStatusTest, NormalBadgesComeFromTheHeldRecordOnFirstUse) {
  auto masterAll = std::make_shared<master::All>();
  auto row = std::make_shared<master::Admiral>();
  row->SetId(5);
  masterAll->MutableAdmirals().Items().push_back(row);
  auto ship = std::make_shared<master::Battleark>();
  ship->SetId(8);
  masterAll->MutableBattlearks().Items().push_back(ship);
  auto player = std::make_shared<user::All>();
  auto admiral = std::make_shared<user::Admiral>();
  admiral->SetId(41);
  admiral->SetAdmiralId(5);
  auto badge = std::make_shared<api::types::NormalBadge>();
  badge->SetId(70);
  badge->SetLevel(2);
  admiral->NormalBadge().push_back(badge);
  player->MutableAdmirals().Items().push_back(admiral);
  auto battleark = std::make_shared<user::Battleark>();
  battleark->SetId(42);
  battleark->SetBattlearkId(8);
  player->MutableBattlearks().Items().push_back(battleark);
  data::ScopedDataContext context(masterAll, player);
  // Both providers read DataContext when they are called, so the scoped context above has to stay
  // in place through the lookup.
  MasterBattleData battle([] { return std::shared_ptr<const master::All>(data::DataContext::Master()); },
                          [] { return std::shared_ptr<const user::All>(data::DataContext::User()); });

  // 41 and 42 are ids of the player's own records; their AdmiralId 5 and BattlearkId 8 point at
  // the master rows.
  auto status = user::Unit(41, 42, nullptr).GetUnitStatus();
  badge->SetLevel(6);  // read when the battle asks, not when the status is built
  const auto* badges = battle_system::NormalBadges(*status, battle);
  // The two asserts end the test early, because the lines after them dereference the pointer and
  // index element 0.
  ASSERT_NE(badges, nullptr);
  ASSERT_EQ(badges->size(), 1u);
  EXPECT_EQ((*badges)[0].Id, 70);
  EXPECT_EQ((*badges)[0].Level, 6);
}

}  // namespace
}  // namespace kavro::battle_system
