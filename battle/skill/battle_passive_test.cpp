/*
 * Builds small master tables, starts a wave with them and reads back which passive effects each
 * unit holds and what they add to its status. Environment passives come from the wave's weather,
 * landform, sea level and day part; badge and situation passives come from ids set on the units or
 * returned by an overridden NormalBadges. In both cases NextWave does the activation, so each test
 * sets up its master rows, wave and units before calling it. The checks compare GetStatus with the
 * unit's raw Status, so an expected value is the base plus the sum of the passives that reached
 * the unit.
 */
#include "battle/skill/battle_passive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/log.h"

#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace testing;
using T = TagType;

// The passive ids of a unit's active effects, in effect order.
std::vector<int32_t> PassiveIds(BattleUnit& u) {
  std::vector<int32_t> ids;
  for (BattleEffect* e : u.ActiveEffects()) ids.push_back(e->PassiveId);
  return ids;
}

TEST(BattlePassiveTest, EnvironmentPassivesReachUnitsByTheirTagsOnly) {
  SkillMaster m;
  // Arguments are passive id, effect id, target tags, parameter type and value. Passive 10 raises
  // Atk by 20 for units of ship type M. Passive 11 also names a side, and a side is read relative
  // to a trigger unit; an environment passive has none, so that group cannot hold. Passive 12
  // names no tag, which leaves nothing to fail.
  m.Passive(10, 1, {T::ShiptypeM}, ParamType::Fixed, 20);
  m.Passive(11, 3, {T::TargetPlayer, T::ShiptypeM}, ParamType::Fixed, 5);  // a side tag: nobody
  m.Passive(12, 5, {}, ParamType::Fixed, 7);
  m.Weather(WeatherId::Rain, "雨", {10, 11});
  m.Landform(LandformId::Rockreef, "岩礁", {12});
  m.DayPart(DayPartId::Night, "夜");
  m.SeaLevel(SeaLevelId::Billow, "高波");
  auto enemies = MakeSide("E", 6, 100, 20, 1000);
  // Enemy 2 drops out of passive 10 and keeps the untagged passive 12.
  enemies[2]->ShipType = {T::ShiptypeS};
  BattleParameter wave = WaveParameter(0);
  wave.Weather = WeatherId::Rain;
  wave.LandForm = LandformId::Rockreef;
  wave.DayPart = DayPartId::Night;
  wave.SeaLevel = SeaLevelId::Billow;
  SkillBattle b(m, {}, enemies, wave);
  EXPECT_EQ(b.system->Weather->Name, "雨");
  EXPECT_EQ(b.system->Weather->PassiveIds, (std::vector<int32_t>{10, 11}));
  // Effect order: the higher effect id first.
  EXPECT_EQ(PassiveIds(b.player(0)), (std::vector<int32_t>{12, 10}));
  EXPECT_EQ(PassiveIds(b.enemy(2)), std::vector<int32_t>{12});
  // Index 1 is passive 10, since passive 12 has effect id 5 and sorts before effect id 1.
  BattleEffect* e = b.player(0).ActiveEffects()[1];
  EXPECT_TRUE(e->isPassive);
  EXPECT_FALSE(e->isBadge);
  EXPECT_EQ(e->TriggerUnit(), nullptr);
  EXPECT_EQ(b.player(0).GetStatus(nullptr, 0).Atk, b.player(0).Status->Atk[0] + 20);
  // They end with the wave; the next wave creates its own.
  b.system->NextWave(WaveParameter(0), MakeSide("F", 6, 100, 20, 1000), 0);
  EXPECT_TRUE(PassiveIds(b.player(0)).empty());

  // IsNone is answered from the id alone, as there is no battle here. The id that counts as none
  // differs by kind: 2 for a landform, 1 for a sea level, 0 for the weather.
  EXPECT_TRUE(BattleLandform(nullptr, 2).IsNone());
  EXPECT_FALSE(BattleLandform(nullptr, 3).IsNone());
  EXPECT_TRUE(BattleSeaLevel(nullptr, 1).IsNone());
  EXPECT_FALSE(BattleSeaLevel(nullptr, 2).IsNone());
  EXPECT_TRUE(BattleWeather(nullptr, 0).IsNone());
  EXPECT_FALSE(BattleDayPart(nullptr, 5).IsNone());
  // A missing row: no name, no passives.
  BattleWeather missing(b.system.get(), 8);
  EXPECT_EQ(missing.Name, "");
  EXPECT_TRUE(missing.Passives().empty());
}

TEST(BattlePassiveTest, APassiveGivesEachUnitItReachesAnEffectOfItsOwn) {
  SkillMaster m;
  m.Passive(10, 1, {T::ShiptypeM}, ParamType::Fixed, 20);
  // Effect id 999 still yields an effect on each unit, which is why two effects per unit are
  // expected below.
  m.Passive(11, 999, {T::ShiptypeM});  // no kind: a warning for each unit
  m.Weather(WeatherId::Rain, "雨", {10, 11});
  BattleParameter wave = WaveParameter(0);
  wave.Weather = WeatherId::Rain;
  RecordingHost host;
  BadgeMaster data([&m] { return std::shared_ptr<const master::All>(m.all); });
  BattleSystem battle(MakeSide("P", 3, 100, 20, 1000), 0, -1, BattleServices{&data, &host, nullptr}, 1);
  battle.NextWave(wave, MakeSide("E", 2, 100, 20, 1000), 0);
  std::vector<BattleEffect*> given;
  for (auto* fleet : {battle.PlayerFleet.get(), battle.EnemyFleet.get()}) {
    for (auto& u : fleet->Units) {
      ASSERT_EQ(u->Effects().size(), 2u) << u->Name();
      // Passive 10 sits at index 1 because 999 is the higher effect id and comes first.
      BattleEffect* e = u->Effects()[1].get();
      EXPECT_EQ(e->PassiveId, 10);
      EXPECT_EQ(e->Unit(), u.get());
      EXPECT_EQ(e->SkillName, "passive10");
      EXPECT_EQ(u->GetStatus(nullptr, 0).Atk, u->Status->Atk[0] + 20);
      given.push_back(e);
    }
  }
  // Had two units been given the same effect or a copied serial, the set would be smaller than the
  // five effects collected from 3 players and 2 enemies.
  std::set<int64_t> serials;
  for (BattleEffect* e : given) serials.insert(e->Serial());
  EXPECT_EQ(serials.size(), given.size());
  // One warning for each of the 3 + 2 units that passive 11 reaches; a warning logged once per
  // passive would give 1.
  EXPECT_EQ(std::count_if(host.log.begin(), host.log.end(),
                          [](const std::string& line) { return line.find("未実装") != std::string::npos; }),
            5);
}

TEST(BattlePassiveTest, EnvironmentPassiveEffectsShowTheMasterEnvironmentText) {
  // The text needs a non-empty environment list, but its words are taken from the second target
  // list. In the first case rain, ship type M, storm, rain gives two names: the ship type is no
  // environment tag and the second rain is a repeat.
  struct Case {
    const char* name;
    std::vector<T> environment, targets2;
    const char* text;
  } cases[] = {
      {"names of the second list, once each", {T::TargetRain}, {T::TargetRain, T::ShiptypeM, T::TargetStorm, T::TargetRain}, "雨 / 嵐"},
      {"no environment tag", {T::TargetRain}, {T::ShiptypeM}, ""},
      {"not an environment passive", {}, {T::TargetRain}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SkillMaster m;
    auto passive = m.Passive(10, 1, {T::ShiptypeM}, ParamType::Fixed, 20);
    passive->Environment() = c.environment;
    passive->Targets2() = c.targets2;
    m.Weather(WeatherId::Rain, "雨", {10});
    BattleParameter wave = WaveParameter(0);
    wave.Weather = WeatherId::Rain;
    SkillBattle b(m, {}, {}, wave);
    // An assert, because the next line indexes the first active effect.
    ASSERT_EQ(PassiveIds(b.player(0)), std::vector<int32_t>{10});
    EXPECT_EQ(b.player(0).ActiveEffects()[0]->TargetNameDisplay, c.text);
  }
}

TEST(BattlePassiveTest, BadgeLevelsWithoutAValueWarnAndTakeTheFirstValue) {
  // Level 1 reads the value 2 and level 3 reads its explicit 0, both silently. Level 4 has no
  // value of its own, and 0 and 11 have no parameter either; these three fall back to the first
  // value, 2, and warn.
  struct Case {
    int32_t level;
    int32_t atk;
    bool warns;
  } cases[] = {{1, 2, false}, {3, 0, false}, {4, 2, true}, {0, 2, true}, {11, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    SkillMaster m;
    auto badge = m.Passive(21, 1, {T::TargetSelf}, ParamType::Fixed, 2);
    badge->SetParamsValueLevel3(0);  // present, though 0
    // Returns one normal badge, passive 21 at the level under test, whichever id is asked for.
    class LevelMaster : public MasterBattleData {
     public:
      LevelMaster(Source source, int32_t level) : MasterBattleData(std::move(source)), _level(level) {}
      std::optional<std::vector<BattleNormalBadge>> NormalBadges(int64_t) const override {
        return std::vector<BattleNormalBadge>{{21, _level}};
      }

     private:
      int32_t _level;
    } data([&m] { return std::shared_ptr<const master::All>(m.all); }, c.level);
    auto players = MakeSide("P", 1, 150, 30, 1000);
    // Opened before the battle is built, so that a warning raised anywhere up to the check below
    // is caught.
    base::LogCapture log;
    FakeHost host;
    BattleSystem b(players, 0, -1, BattleServices{&data, &host, nullptr}, 1);
    b.NextWave(WaveParameter(0), MakeSide("E", 1, 100, 20, 1000), 0);
    BattleUnit& unit = *b.PlayerFleet->Units[0];
    EXPECT_EQ(unit.GetStatus(nullptr, 0).Atk, unit.Status->Atk[0] + c.atk);
    EXPECT_EQ(log.Contains(base::Level::kWarning,
                           "Level" + std::to_string(c.level) + "はpassive21に存在しないパッシブレベルです。"),
              c.warns);
  }
}

TEST(BattlePassiveTest, BadgesAndSituationPassivesInOrder) {
  SkillMaster m;
  m.Passive(20, 1, {T::TargetSelf}, ParamType::Fixed, 1);
  auto normal = m.Passive(21, 1, {T::TargetPlayer, T::TargetFront}, ParamType::Fixed, 2);
  normal->SetParamsValueLevel3(30);
  m.Passive(22, 3, {T::TargetSelf}, ParamType::Fixed, 3);
  m.Passive(23, 5, {T::TargetSelf}, ParamType::Fixed, 4);
  auto players = MakeSide("P", 6, 150, 30, 1000);
  // Units 0 and 1 get identical settings, so a difference between them can only come from the
  // flagship rule for leader badges.
  for (int i : {0, 1}) {
    players[static_cast<size_t>(i)]->LeaderBadge = 20;
    players[static_cast<size_t>(i)]->PersonalBadges = std::vector<int32_t>{22, 99};
    players[static_cast<size_t>(i)]->SituationCollectionId = std::vector<int32_t>{23};
  }
  class BadgeMaster : public MasterBattleData {
   public:
    using MasterBattleData::MasterBattleData;
    // The id is ignored, so all six player units own badge 21 at level 3, worth 30 instead of the
    // first value 2.
    std::optional<std::vector<BattleNormalBadge>> NormalBadges(int64_t) const override {
      return std::vector<BattleNormalBadge>{{21, 3}};
    }
  } data([&m] { return std::shared_ptr<const master::All>(m.all); });
  FakeHost host;
  BattleSystem b(players, 0, -1, BattleServices{&data, &host, nullptr}, 1);
  b.NextWave(WaveParameter(0), MakeSide("E", 6, 100, 20, 1000), 0);
  BattleUnit& flagship = *b.PlayerFleet->Units[0];
  BattleUnit& other = *b.PlayerFleet->Units[1];
  // Leader (flagship only), personal, normal (each unit's own, at its level), situation.
  EXPECT_EQ(flagship.LeaderBadge->Name, "passive20");
  EXPECT_EQ(other.LeaderBadge, nullptr);
  EXPECT_EQ(flagship.PersonalBadges.size(), 2u);
  EXPECT_EQ(flagship.PersonalBadges[1]->Name, "");  // no master row: nothing activated
  EXPECT_EQ(flagship.NormalBadges[0]->PassiveLevel(), 3);
  EXPECT_EQ(flagship.SituationColleciton->PassiveId, 23);
  // Atk gains 1 from leader badge 20 and 30 from each of six copies of badge 21, one per player
  // unit: 1 + 180 = 181. Personal badge 22 gives Def 3 and situation passive 23 gives Avd 4.
  const BattleStatus s = flagship.GetStatus(nullptr, 0);
  // Every front unit of the player holds the normal badge 21 of units 0, 1 and 2 at level 3.
  EXPECT_EQ(s.Atk, flagship.Status->Atk[0] + 1 + 30 * 6);
  EXPECT_EQ(s.Def, flagship.Status->Def + 3);
  EXPECT_EQ(s.Avd, flagship.Status->Avd + 4);
  // Unit 1 gets the same 180 but not the leader's 1.
  EXPECT_EQ(other.GetStatus(nullptr, 0).Atk, other.Status->Atk[0] + 30 * 6);
  EXPECT_TRUE(flagship.ActiveEffects()[0]->isBadge);
}

}  // namespace
}  // namespace kavro::battle_system
