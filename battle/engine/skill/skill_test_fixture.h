/*
 * Builds master tables in memory and starts a battle that reads them. SkillMaster's methods each
 * append rows to the shared tables, and its data member serves those tables to the engine.
 * SkillBattle takes a SkillMaster, fills in default sides where none are given and enters a wave
 * at once, so both fleets can be used after construction. Add the rows a battle needs at its start
 * before building the SkillBattle.
 */
#pragma once

// Master rows and a six-against-six battle over them, for the skill and passive tests.

#include <memory>
#include <string>
#include <vector>

#include "battle/engine/battle_test_util.h"
#include "battle/engine/master_battle_data.h"

namespace kavro::battle_system::testing {

namespace master = api::types::master;

// Owns the tables. Rows are appended without checks, so duplicate ids and references to absent
// rows are stored as given.
class SkillMaster {
 public:
  // The lambda keeps this and reads all when it is called, so a SkillMaster must stay where it was
  // built: in a copy, data would still refer to the first object.
  SkillMaster() : all(std::make_shared<master::All>()), data([this] { return std::shared_ptr<const master::All>(all); }) {}

  // A skill row; ranges default to one value at every level.
  std::shared_ptr<master::Skill> Row(int32_t id, int32_t effectId, std::vector<TagType> targets1,
                                     ParamType type = ParamType::Fixed, int32_t value = 100, int32_t turn = 1) {
    auto row = std::make_shared<master::Skill>();
    row->SetId(id);
    row->SetEffectId(static_cast<master::EffectId>(effectId));
    row->Targets1() = std::move(targets1);
    row->SetParams1Type(type);
    row->SetParams1MinValue(value);
    row->SetParams1MaxValue(value);
    row->SetTurn(turn);
    // The table and the caller share the row, so a test can go on changing it through the returned
    // pointer.
    all->MutableSkills().Items().push_back(row);
    return row;
  }
  // A skill relation over rows.
  std::shared_ptr<master::SkillRelation> Relation(int32_t id, std::string name, std::vector<int32_t> rows) {
    auto relation = std::make_shared<master::SkillRelation>();
    relation->SetId(id);
    relation->SetName(std::move(name));
    relation->SkillId() = std::move(rows);
    all->MutableSkillRelations().Items().push_back(relation);
    return relation;
  }
  // Unlike a skill row, a passive takes a single value instead of a minimum and a maximum. Its
  // name comes from the id: 12 gives "passive12".
  std::shared_ptr<master::Passive> Passive(int32_t id, int32_t effectId, std::vector<TagType> targets1,
                                           ParamType type = ParamType::Fixed, int32_t value = 100) {
    auto row = std::make_shared<master::Passive>();
    row->SetId(id);
    row->SetName("passive" + std::to_string(id));
    row->SetEffectId(static_cast<master::EffectId>(effectId));
    row->Targets1() = std::move(targets1);
    row->SetParams1Type(type);
    row->SetParams1Value(value);
    all->MutablePassives().Items().push_back(row);
    return row;
  }
  void Effect(int32_t id, std::string name, int32_t iconTypeId = 0) {
    auto row = std::make_shared<master::Effect>();
    row->SetId(static_cast<master::EffectId>(id));
    row->SetName(std::move(name));
    row->SetIconTypeId(iconTypeId);
    all->MutableEffects().Items().push_back(row);
  }
  void IconType(int32_t id, std::string address) {
    auto row = std::make_shared<master::IconType>();
    row->SetId(id);
    row->SetAddress(std::move(address));
    all->MutableIconTypes().Items().push_back(row);
  }
  // Shared by the four environment tables below. Row is deduced from the table and Id from the
  // argument, so each table keeps its own id type.
  template <class Row, class Id>
  std::shared_ptr<Row> Environment(std::vector<std::shared_ptr<Row>>& table, Id id, std::string name,
                                   std::vector<int32_t> passives) {
    auto row = std::make_shared<Row>();
    row->SetId(id);
    row->SetName(std::move(name));
    row->Passive() = std::move(passives);
    table.push_back(row);
    return row;
  }
  void Weather(WeatherId id, std::string name, std::vector<int32_t> passives = {}) {
    Environment(all->MutableWeathers().Items(), id, std::move(name), std::move(passives));
  }
  void Landform(LandformId id, std::string name, std::vector<int32_t> passives = {}) {
    Environment(all->MutableLandforms().Items(), id, std::move(name), std::move(passives));
  }
  void DayPart(DayPartId id, std::string name, std::vector<int32_t> passives = {}) {
    Environment(all->MutableDayParts().Items(), id, std::move(name), std::move(passives));
  }
  void SeaLevel(SeaLevelId id, std::string name, std::vector<int32_t> passives = {}) {
    Environment(all->MutableSeaLevels().Items(), id, std::move(name), std::move(passives));
  }
  // Gives levels 1 to 10 the same charge, so a test's result does not depend on the level. The
  // setters are listed as member pointers and called on the row in turn.
  void Growth(int32_t id, int32_t charge) {
    auto row = std::make_shared<master::SkillGrowth>();
    row->SetId(id);
    for (auto set : {&master::SkillGrowth::SetLevel1, &master::SkillGrowth::SetLevel2, &master::SkillGrowth::SetLevel3,
                     &master::SkillGrowth::SetLevel4, &master::SkillGrowth::SetLevel5, &master::SkillGrowth::SetLevel6,
                     &master::SkillGrowth::SetLevel7, &master::SkillGrowth::SetLevel8, &master::SkillGrowth::SetLevel9,
                     &master::SkillGrowth::SetLevel10})
      (row.get()->*set)(charge);
    all->MutableSkillGrowth().Items().push_back(row);
  }

  std::shared_ptr<master::All> all;
  MasterBattleData data;
};

// Six player units against six enemies over a SkillMaster, in the first wave.
struct SkillBattle {
  // An empty side means the default six units, so a battle with no units on a side cannot be
  // requested here. The players go in with the constructor and the enemies with NextWave, which
  // therefore has to run before enemy() is used.
  explicit SkillBattle(SkillMaster& m, std::vector<std::shared_ptr<BattleUnitStatus>> players = {},
                       std::vector<std::shared_ptr<BattleUnitStatus>> enemies = {}, BattleParameter wave = WaveParameter(0))
      : master(m) {
    if (players.empty()) players = MakeSide("P", 6, 150, 30, 1000);
    if (enemies.empty()) enemies = MakeSide("E", 6, 100, 20, 1000);
    system = std::make_unique<BattleSystem>(players, 0, -1, BattleServices{&master.data, &host, nullptr}, 7);
    system->NextWave(wave, enemies, 0);
  }
  // The index is not checked; with the default sides it runs from 0 to 5.
  BattleUnit& player(int i) { return *system->PlayerFleet->Units[static_cast<size_t>(i)]; }
  BattleUnit& enemy(int i) { return *system->EnemyFleet->Units[static_cast<size_t>(i)]; }

  // Held by reference, so the SkillMaster must outlive this battle.
  SkillMaster& master;
  FakeHost host;
  // Declared after host, so it is destroyed first, while the host whose address it was given still
  // exists.
  std::unique_ptr<BattleSystem> system;
};

}  // namespace kavro::battle_system::testing
