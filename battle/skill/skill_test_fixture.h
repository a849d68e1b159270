/*
 * Builds master tables in memory and battles that run on them, from small ones for a single skill
 * to a three-wave battle using all effect ids. SkillMaster owns the tables and hands out rows that
 * tests may go on editing; SkillBattle starts a battle over them. For the rich battle,
 * FillRichMaster must run first, because the skill, badge and environment ids set by RichPlayers,
 * RichEnemies and RichWave refer to its rows. PlayOutRich then drives the turns and starts the
 * later waves.
 */
#pragma once

// Master rows and a six-against-six battle over them, for the skill and passive tests.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_rules.h"
#include "battle/battle_test_util.h"
#include "battle/master_battle_data.h"
#include "battle/skill/battle_skill_info.h"
#include "data/data_context.h"
#include "kavro/types/master.msg.h"

namespace kavro::battle_system::testing {

namespace master = api::types::master;

// The tables are also the data layer's current master while the fixture lives, as in the client,
// where the rows' members (a relation's Skills) read the same master as the battle.
class SkillMaster {
 public:
  // Members are initialized in declaration order, so `all` exists before `data` and `context` use
  // it. The lambda captures this object's address, so a SkillMaster must stay where it was
  // constructed while `data` is in use.
  SkillMaster()
      : all(std::make_shared<master::All>()),
        data([this] { return std::shared_ptr<const master::All>(all); }),
        context(all) {}

  // A skill row; ranges default to one value at every level.
  std::shared_ptr<master::Skill> Row(int32_t id, int32_t effectId, std::vector<TagType> targets1,
                                     ParamType type = ParamType::Fixed, int32_t value = 100, int32_t turn = 1) {
    // The table and the caller share the row, so a test can still set further fields through the
    // returned pointer. Neither this nor the other row makers check for duplicate ids.
    auto row = std::make_shared<master::Skill>();
    row->SetId(id);
    row->SetEffectId(static_cast<master::EffectId>(effectId));
    row->Targets1() = std::move(targets1);
    row->SetParams1Type(type);
    row->SetParams1MinValue(value);
    row->SetParams1MaxValue(value);
    row->SetTurn(turn);
    all->MutableSkills().Items().push_back(row);
    return row;
  }
  // A skill relation over rows.
  std::shared_ptr<master::SkillRelation> Relation(int32_t id, std::string name, std::vector<int32_t> rows) {
    // The row ids are stored as given; they are not checked against the skill table.
    auto relation = std::make_shared<master::SkillRelation>();
    relation->SetId(id);
    relation->SetName(std::move(name));
    relation->SkillId() = std::move(rows);
    all->MutableSkillRelations().Items().push_back(relation);
    return relation;
  }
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
  // The four environment tables differ in row and id type but share these setters, so one template
  // fills them all. The passives are ids in the order given.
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
  void Growth(int32_t id, int32_t charge) {
    auto row = std::make_shared<master::SkillGrowth>();
    row->SetId(id);
    // Sets the same charge at all ten levels, so a unit's skill level does not change its charge.
    // The call goes through row.get() because shared_ptr has no ->* operator.
    for (auto set : {&master::SkillGrowth::SetLevel1, &master::SkillGrowth::SetLevel2, &master::SkillGrowth::SetLevel3,
                     &master::SkillGrowth::SetLevel4, &master::SkillGrowth::SetLevel5, &master::SkillGrowth::SetLevel6,
                     &master::SkillGrowth::SetLevel7, &master::SkillGrowth::SetLevel8, &master::SkillGrowth::SetLevel9,
                     &master::SkillGrowth::SetLevel10})
      (row.get()->*set)(charge);
    all->MutableSkillGrowth().Items().push_back(row);
  }

  std::shared_ptr<master::All> all;
  MasterBattleData data;
  data::ScopedDataContext context;
};

// Six player units against six enemies over a SkillMaster, in the first wave.
struct SkillBattle {
  // An empty side is replaced by six default units, so a test passes only the side it cares about.
  // The fixed seed makes runs repeatable. The SkillMaster is held by reference and must outlive
  // the battle.
  explicit SkillBattle(SkillMaster& m, std::vector<std::shared_ptr<BattleUnitStatus>> players = {},
                       std::vector<std::shared_ptr<BattleUnitStatus>> enemies = {}, BattleParameter wave = WaveParameter(0))
      : master(m) {
    if (players.empty()) players = MakeSide("P", 6, 150, 30, 1000);
    if (enemies.empty()) enemies = MakeSide("E", 6, 100, 20, 1000);
    system = std::make_unique<BattleSystem>(players, 0, -1, BattleServices{&master.data, &host, nullptr}, 7);
    system->NextWave(wave, enemies, 0);
  }
  // The index is not checked; for the default sides it runs from 0 to 5.
  BattleUnit& player(int i) { return *system->PlayerFleet->Units[static_cast<size_t>(i)]; }
  BattleUnit& enemy(int i) { return *system->EnemyFleet->Units[static_cast<size_t>(i)]; }

  SkillMaster& master;
  FakeHost host;
  // Declared last so that it is destroyed first, while the host it points to still exists.
  std::unique_ptr<BattleSystem> system;
};

}  // namespace kavro::battle_system::testing

namespace kavro::battle_system::testing {

// ---- a battle with every effect kind, skills, strategies, badges and environments ----

// Badges of the player's admiral records: one normal badge at level 3 for every player unit.
class BadgeMaster : public MasterBattleData {
 public:
  using MasterBattleData::MasterBattleData;
  // The badge is passive 203 at level 3, for which FillRichMaster sets the value 5 instead of the
  // basic 2. An admiral id of 0 has no badge record at all, which is different from an empty list.
  std::optional<std::vector<BattleNormalBadge>> NormalBadges(int64_t userAdmiralId) const override {
    if (userAdmiralId == 0) return std::nullopt;
    return std::vector<BattleNormalBadge>{{203, 3}};
  }
};

// Targets of a row by its effect id: buffs on the own side, debuffs on the enemy, attacks from
// the trigger unit at enemies, Target2-bound kinds with a second list.
inline void AimRow(master::Skill& row, int32_t id) {
  using T = TagType;
  // Attack ids are tested first. None of them falls under the debuff rule, so the order of the
  // branches does not change a result.
  const bool attack = id == 30 || id == 62 || id == 70 || id == 88 || id == 89;
  // Up to 26 and from 34 to 58, even ids are debuffs and odd ids are not: 24 aims at the enemy
  // front, while 23 goes to the player's side.
  const bool debuff = (id <= 26 && id % 2 == 0) || (id >= 34 && id <= 58 && id % 2 == 0) || id == 29 || id == 61;
  if (attack) {
    row.Targets1() = {T::TargetSelf};
    row.Targets2() = {T::TargetEnemy, id == 89 ? T::TargetBack : T::TargetFront};
  } else if (debuff) {
    row.Targets1() = id == 29 || id == 61 ? std::vector<T>{T::TargetChoiceEnemy} : std::vector<T>{T::TargetEnemy, T::TargetFront};
  } else if (id == 27 || id == 59 || id == 67) {
    row.Targets1() = {T::TargetSelf};
  } else {
    // Splits the buffs between two target shapes: 21 is divisible by 3 and takes the back row, 23
    // takes TargetSelfCenterEvery.
    row.Targets1() = {T::TargetPlayer, id % 3 == 0 ? T::TargetBack : T::TargetSelfCenterEvery};
  }
  // Covers ids 33 to 66. Id 62 is an attack that already has its second list and keeps it; of the
  // others, 35 looks for an enemy of type M and 36 for one in the front.
  if ((id >= 33 && id <= 64) || id == 65 || id == 66) {
    if (row.Targets2().empty()) row.Targets2() = {T::TargetEnemy, id % 2 ? T::ShiptypeM : T::TargetFront};
  }
}

// Skill relations 1 … 24 (rows of effect ids 1 … 106, spread round the relations), passives of
// badges and of four environments of each wave, growth row 1.
inline void FillRichMaster(SkillMaster& m) {
  using T = TagType;
  // One row for each effect id, with type and value derived from the id: 7 is Percent 5, 12 is
  // Permill 150 and 9 is Fixed 12. The lines after the first choice replace the value for some ids
  // but leave the type, so 28 stays Permill with 30.
  for (int32_t id = 1; id <= 106; ++id) {
    const bool percent = id == 5 || id == 6 || id == 7 || id == 8 || id == 15 || id == 16;
    const ParamType type = percent ? ParamType::Percent : (id % 4 == 0 ? ParamType::Permill : ParamType::Fixed);
    int32_t value = type == ParamType::Permill ? 150 : (percent ? 5 : 12);
    if (id == 19 || id == 51) value = 200;
    if (id == 27 || id == 59 || id == 28 || id == 60) value = 30;
    if (id >= 72 && id <= 105) value = 300;
    auto row = m.Row(1000 + id, id, {}, type, value, 1 + id % 3);
    // Row made the range flat; a doubled maximum makes the value depend on the skill level, so
    // levels matter in these battles.
    row->SetParams1MaxValue(value * 2);
    row->SetParams2Type(ParamType::Fixed);
    // For id 71 the second parameter is the id of a passive, 201, which is created further down;
    // the attack ids get 2 and the rest 0.
    const int32_t second = id == 71 ? 201 : (id == 30 || id == 62 || id == 70 || id == 88 || id == 89 ? 2 : 0);
    row->SetParams2MinValue(second);
    row->SetParams2MaxValue(second);
    AimRow(*row, id);
    m.Effect(id, "効果" + std::to_string(id), id % 5);
  }
  // Icon types 0 to 4 cover the id % 5 that the effects above refer to.
  for (int32_t i = 0; i < 5; ++i) m.IconType(i, "Icon/Buff/type" + std::to_string(i));
  for (int32_t k = 1; k <= 24; ++k) {
    std::vector<int32_t> rows;
    // Steps of 24 put each effect id into exactly one relation. Relation 10 holds rows 1010, 1034,
    // 1058, 1082 and 1106, while relation 11 ends at 1083 and has four.
    for (int32_t id = k; id <= 106; id += 24) rows.push_back(1000 + id);
    m.Relation(k, "スキル" + std::to_string(k), rows);
  }
  m.Growth(1, 260);
  // Badges and situation passives.
  auto leader = m.Passive(201, 1, {T::TargetPlayer}, ParamType::Fixed, 6);
  m.Passive(202, 3, {T::TargetSelf}, ParamType::Permill, 100);
  auto normal = m.Passive(203, 9, {T::TargetPlayer, T::TargetFront}, ParamType::Fixed, 2);
  // Differs from the basic value of 2, so reading the wrong badge level changes the battle.
  normal->SetParamsValueLevel3(5);
  m.Passive(204, 5, {T::TargetSelf}, ParamType::Percent, 3);
  // Environment passives and their magnifiers.
  m.Passive(101, 1, {T::ShiptypeM}, ParamType::Percent, 10);
  m.Passive(102, 104, {T::ShiptypeM}, ParamType::Fixed, 500);
  m.Passive(103, 106, {}, ParamType::Fixed, 1);
  m.Passive(104, 3, {T::ShiptypeM, T::TargetRockReef}, ParamType::Fixed, 4);
  m.Passive(105, 92, {}, ParamType::Fixed, 300);
  m.Passive(106, 8, {T::ShiptypeS}, ParamType::Permill, 50);
  m.Passive(107, 13, {T::ShiptypeM}, ParamType::Permill, 100);
  m.Passive(108, 97, {}, ParamType::Fixed, 200);
  // These rows serve the first two waves of RichWave. The third wave's environments have no row
  // here, so it also plays the case where the lookup finds nothing.
  m.Weather(WeatherId::Rain, "雨", {101, 102, 103});
  m.Weather(WeatherId::Cloud, "曇り", {101});
  m.Landform(LandformId::Rockreef, "岩礁", {104, 105});
  m.Landform(LandformId::Swirl, "渦潮", {104});
  m.DayPart(DayPartId::Night, "夜", {106});
  m.DayPart(DayPartId::Evening, "夕方", {107, 108});
  m.SeaLevel(SeaLevelId::Billow, "高波", {107});
  m.SeaLevel(SeaLevelId::Shallow, "浅瀬", {106});
  (void)leader;
}

// Six player units that between them carry relations 1 to 12 once each, as RichEnemies does with
// 13 to 24. Together the two sides hold all 24 relations, and so all 106 effect rows.
inline std::vector<std::shared_ptr<BattleUnitStatus>> RichPlayers(int32_t hp) {
  auto side = MakeSide("P", 6, 160, 30, hp, 1.6);
  for (int i = 0; i < 6; ++i) {
    auto& s = side[static_cast<size_t>(i)];
    s->Skill1Id = 1 + i;
    s->Skill2Id = 7 + i;
    // The two levels run in opposite directions, 1 to 6 and 6 to 1, so a mix-up between the slots
    // would show in the values.
    s->Skill1Level = 1 + i;
    s->Skill2Level = 6 - i;
    s->Skill1Charge = s->Skill2Charge = 1;
    s->Skill1OverCharge = 10 * i;
    s->AdmiralId = 100 + i;
    s->AdmiralRarity = 1 + i;
    s->AdmiralLevel = 20 + 15 * i;
    s->UserAdmiralId = 500 + i;
    s->LeaderBadge = 201;
    s->PersonalBadges = std::vector<int32_t>{202};
    s->SituationCollectionId = std::vector<int32_t>{204};
    // Units alternate between S and M, so passives aimed at one ship type reach some units and
    // pass over others.
    s->ShipType = {i % 2 ? TagType::ShiptypeM : TagType::ShiptypeS};
    // One resisting unit on each side lets a bind meet both a unit it holds and one it does not.
    if (i == 1) s->ResistBind = true;
  }
  side[3]->SpecialBadgeId = SpecialBadge::StartCharge;
  side[3]->SpecialBadgeLevel = 2;
  return side;
}

inline std::vector<std::shared_ptr<BattleUnitStatus>> RichEnemies(int32_t wave, int32_t hp) {
  auto side = MakeSide("W" + std::to_string(wave) + "E", 6, 80 + 20 * wave, 20, hp, 1.3);
  for (int i = 0; i < 6; ++i) {
    auto& s = side[static_cast<size_t>(i)];
    // Adding the wave rotates the relations among the units without losing any. Unit 0 has
    // relation 14 in wave 1 and 15 in wave 2, and the six units still cover 13 to 18; the second
    // slot does the same for 19 to 24.
    s->Skill1Id = 13 + (i + wave) % 6;
    s->Skill2Id = 19 + (i + 2 * wave) % 6;
    s->Skill1Level = s->Skill2Level = 3;
    s->AdmiralRarity = 1 + (i + wave) % 6;
    s->AdmiralLevel = 30 + 10 * i;
    s->ShipType = {i % 3 ? TagType::ShiptypeM : TagType::ShiptypeL};
    if (i == 4) s->ResistBind = true;
  }
  return side;
}

// The settings of one wave: the distance shrinks from 3 to 1, and the environments and strategy
// patterns change with the wave. A number other than 1 or 2 gets the third wave's settings.
inline BattleParameter RichWave(int32_t wave) {
  using P = StageWavePattern;
  BattleParameter p;
  p.Distance = 4 - wave;
  if (wave == 1) {
    p.Weather = WeatherId::Rain;
    p.LandForm = LandformId::Rockreef;
    p.DayPart = DayPartId::Night;
    p.SeaLevel = SeaLevelId::Billow;
    p.Pattern = {{P::Skill1FrontTop, P::Swap},
                 {P::Skill2RearMiddle, P::Skill1FrontMiddle},
                 {P::Skill1RearBottom, P::Skill2RearBottom, P::Skill2FrontTop}};
    p.PatternRepeat = 1;
  } else if (wave == 2) {
    p.Weather = WeatherId::Cloud;
    p.LandForm = LandformId::Swirl;
    p.DayPart = DayPartId::Evening;
    p.SeaLevel = SeaLevelId::Shallow;
    p.Pattern = {{P::Skill2FrontBottom}, {P::Swap, P::Skill1RearTop, P::Skill2FrontTop}};
    p.PatternRepeat = 0;
  } else {
    p.Weather = WeatherId::Sunny;
    p.LandForm = LandformId::Default;
    p.DayPart = DayPartId::Noon;
    p.SeaLevel = SeaLevelId::Normal;
    p.Pattern = {{P::Skill1FrontTop, P::Skill1FrontMiddle, P::Skill1FrontBottom, P::Skill1RearTop, P::Skill1RearMiddle,
                  P::Skill1RearBottom}, {P::Skill2FrontTop, P::Swap}};
    p.PatternRepeat = 5;  // out of range: the warning and the last list
  }
  return p;
}

// One turn with both strategy phases: the player's automatic phase and the enemy's. Every step
// completes at once.
inline TurnResult PlayStrategyTurn(BattleSystem& b, std::string* trace) {
  // A phase that is still pending or has failed raises an exception, so the test stops there and
  // does not go on with a half-played turn.
  auto completes = [](engine::Task<void> phase, const char* side) {
    if (!phase.IsCompletedSuccessfully()) throw std::logic_error(std::string(side) + " phase did not complete");
  };
  return PlayPhases(
      b, trace, [&] { completes(b.AutoStrategy(), "player"); }, [&] { completes(b.EnemyStrategy(), "enemy"); });
}

// Plays a rich battle from its current point to its end (three waves, at most 12 turns each).
inline void PlayOutRich(BattleSystem& b, std::string& trace, int32_t enemyHp) {
  // 36 is three waves of 12 turns. When the turns run out the function returns without a sign of
  // it, so a caller that needs a finished battle must check the wave itself.
  for (int guard = 0; guard < 36; ++guard) {
    TurnResult r = PlayStrategyTurn(b, &trace);
    if (r == TurnResult::Lost) return;
    if (r == TurnResult::WaveWon) {
      if (b.Wave >= 3) return;
      // The next wave is built from b.Wave alone, so a battle loaded in the middle meets the same
      // enemies and environments as one played from the start.
      b.NextWave(RichWave(b.Wave + 1), RichEnemies(b.Wave + 1, enemyHp), 0);
    }
  }
}

// Records the kinds of the effects each activation created (also those that acted at once).
struct KindRecorder : IBattleRules {
  // Grows over all activations, so a separate recorder is needed for each battle whose kinds are
  // checked on their own.
  std::set<int32_t> kinds;
  std::shared_ptr<BattleSkillInfo> ActivateSkill(BattleSystem& b, BattleSkill& skill) override {
    // The base class does the activation and its result is passed on unchanged, so recording does
    // not alter the battle. A null result adds no kinds.
    auto info = IBattleRules::ActivateSkill(b, skill);
    if (info) {
      for (const auto& [effect, targets] : info->Effects) kinds.insert(effect->Kind());
    }
    return info;
  }
};

}  // namespace kavro::battle_system::testing
