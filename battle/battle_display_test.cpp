/*
 * Checks the texts, colours and flags that the battle offers to display bindings, by resolving
 * dotted paths through reflection on a live battle. Bind walks a path from the battle object to a
 * value, and Text turns that value into the compared string. The tests set up master rows, build a
 * battle on them, then change units, effects or waves and read the paths again.
 */
#include <gtest/gtest.h>

#include "battle/battle_reflection.h"
#include "battle/skill/battle_skill_util.h"
#include "battle/skill/skill_test_fixture.h"
#include "engine/reflect/reflect.h"

namespace kavro::battle_system {
namespace {

using namespace testing;
namespace r = engine::reflect;

// A binding path below the root "BattleSystem", e.g. "PlayerFleet.Units.0.DisplayShortAtk".
r::Value Bind(BattleSystem& battle, std::string_view path) {
  // Registering on each call lets a test run alone or in any order, so registration has to
  // tolerate repeats.
  RegisterBattleReflection();
  r::Value v = r::Ref(battle);
  while (!path.empty()) {
    const size_t dot = path.find('.');
    const std::string_view part = path.substr(0, dot);
    if (r::IsList(v)) {
      // A list takes its segment as a decimal index, so a non-numeric segment throws from
      // std::stoll. An index without an element leaves a null value for the next step.
      v = r::ElementAt(v, std::stoll(std::string(part))).value_or(r::Value());
    } else {
      auto member = r::GetMember(v, part);
      // The marker text puts the wrong segment into the failed comparison: an absent Foo reads as
      // "<no member Foo>".
      if (!member) return r::Value("<no member " + std::string(part) + ">");
      v = *member;
    }
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return v;
}
std::string Text(BattleSystem& battle, std::string_view path) { return r::ConvertToText(Bind(battle, path)); }

class HideHost : public FakeHost {
 public:
  std::vector<bool> hidden;
  void HideMaxHp(bool isPlayer) override { hidden.push_back(isPlayer); }
};

TEST(BattleDisplayTest, BattleAndFleetTexts) {
  SkillMaster m;
  // Rain lists passives 1 and 2, which move the same attack value in opposite directions: 20% up
  // and 5% down give the 15% expected below.
  m.Passive(1, 1, {TagType::ShiptypeS}, ParamType::Percent, 20);
  m.Passive(2, 2, {TagType::ShiptypeS}, ParamType::Percent, 5);
  // Permill 25 is 25 / 1000, shown as 2.5%.
  m.Passive(3, 7, {TagType::ShiptypeM}, ParamType::Permill, 25);
  m.Passive(4, 106, {}, ParamType::Fixed, 1);
  m.Passive(5, 4, {TagType::ShiptypeM}, ParamType::Fixed, 0);
  m.Weather(WeatherId::Rain, "雨", {1, 2});
  m.DayPart(DayPartId::Night, "夜", {3});
  m.Landform(LandformId::Island, "島");
  m.Landform(LandformId::Rockreef, "岩礁", {5});
  m.SeaLevel(SeaLevelId::Shallow, "浅瀬");
  BattleParameter wave = WaveParameter(3);
  wave.Weather = WeatherId::Rain;
  wave.DayPart = DayPartId::Night;
  // The island has a name in the master rows, yet the environment name expected below leaves it
  // out.
  wave.LandForm = LandformId::Island;
  wave.SeaLevel = SeaLevelId::Shallow;
  SkillBattle b(m, {}, {}, wave);
  BattleSystem& s = *b.system;
  EXPECT_EQ(Text(s, "DistanceName"), "長距離");
  EXPECT_EQ(Text(s, "DistanceAttackPossibleType"), "DistanceStatus_3");
  EXPECT_EQ(Text(s, "Turn"), "1");
  EXPECT_EQ(Text(s, "DisplayEnvironmentName"), "#夜 #雨 #浅瀬");
  EXPECT_EQ(Text(s, "DisplayEnvironmentSmallAtk"), "<color=#00FF5D>15%</color>");
  EXPECT_EQ(Text(s, "DisplayEnvironmentMediumAcc"), "<color=#00FF5D>2.5%</color>");
  EXPECT_EQ(Text(s, "DisplayEnvironmentMediumAtk"), "<color=#2BC0CB>-------</color>");
  EXPECT_TRUE(Bind(s, "DisplayEnvironmentHasAtkEffect").AsBool());
  EXPECT_TRUE(Bind(s, "DisplayEnvironmentHasAccEffect").AsBool());
  EXPECT_FALSE(Bind(s, "DisplayEnvironmentHasDefEffect").AsBool());
  EXPECT_FALSE(Bind(s, "DisplayEnvironmentHasSwitch").AsBool());
  EXPECT_EQ(Text(s, "DisplayEnvironmentSwitch"), "<color=#00FF5D>可能</color>");

  // A landform of id 3 shows; a zero-valued passive is no effect; the switch ban.
  m.all->MutableWeathers().Items()[0]->Passive() = {4, 2};
  BattleParameter other = WaveParameter(0);
  other.LandForm = LandformId::Rockreef;
  other.Weather = WeatherId::Rain;
  other.DayPart = DayPartId::Unknown;
  s.NextWave(other, MakeSide("F", 6, 100, 20, 1000), 0);
  EXPECT_EQ(Text(s, "DisplayEnvironmentName"), "#雨 #岩礁");
  EXPECT_FALSE(Bind(s, "DisplayEnvironmentHasDefEffect").AsBool());
  // The 20% rise is gone from Rain's list, so passive 2 alone turns the same value into -5%, in
  // red.
  EXPECT_EQ(Text(s, "DisplayEnvironmentSmallAtk"), "<color=#FF0028>-5%</color>");
  EXPECT_TRUE(Bind(s, "DisplayEnvironmentHasSwitch").AsBool());
  EXPECT_EQ(Text(s, "DisplayEnvironmentSwitch"), "<color=#FF0028>不可</color>");
  s.NextWave(WaveParameter(0), MakeSide("G", 6, 100, 20, 1000), 0);
  // Id 0 in these parts gives no name, and the joined text is then empty rather than a lone "#".
  s.DayPart = std::make_shared<BattleDayPart>(&s, 0);
  s.Weather = std::make_shared<BattleWeather>(&s, 0);
  s.SeaLevel = std::make_shared<BattleSeaLevel>(&s, 0);
  EXPECT_EQ(Text(s, "DisplayEnvironmentName"), "");

  HideHost host;
  // Built directly instead of through SkillBattle so that HideHost receives the calls. The host is
  // declared first and therefore outlives the battle that is given its address.
  BattleSystem beaten(MakeSide("P", 2, 10, 0, 100), 0, -1, BattleServices{&m.data, &host, nullptr}, 1);
  beaten.NextWave(WaveParameter(0), MakeSide("E", 2, 10, 0, 100), 0);
  EXPECT_EQ(Text(beaten, "PlayerFleet.HpDisplay"), "200");
  // Reading HpDisplay is what reports the hidden maximum: the living player side read above adds
  // nothing to the host's list, and the one read of the beaten side adds a single false.
  beaten.EnemyFleet->Hp = 0;
  EXPECT_EQ(Text(beaten, "EnemyFleet.HpDisplay"), "BREAK DOWN");
  EXPECT_EQ(host.hidden, std::vector<bool>{false});
  EXPECT_TRUE(Bind(beaten, "EnemyFleet.IsDead").AsBool());
  EXPECT_EQ(Text(beaten, "EnemyFleet.MaxHp"), "200");
}

TEST(BattleDisplayTest, UnitTexts) {
  SkillMaster m;
  auto players = MakeSide("P", 6, 150, 30, 1000);
  // The slots are short, middle and long range. With 0 shots at short range, both attack and
  // accuracy there show the out-of-range text in red.
  players[0]->Count = {0, 1.5, 2};
  // Accuracy is in permill per range and is shown as the nearest whole percent: 955 at middle
  // range gives 96%, while unit 1's 954 at short range gives 95%.
  players[0]->Acc = {900, 955, 700};
  players[1]->Acc = {954, 800, 700};
  // Fire type 9 has no name of its own: the text falls back to the one unit 0 shows, and a warning
  // is logged.
  players[1]->FireType = 9;
  players[1]->ShipType = {TagType::ShiptypeP};
  players[2]->ShipType = {};
  SkillBattle b(m, players);
  BattleSystem& s = *b.system;
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"PlayerFleet.Units.0.DisplayShortAtk", "射程範囲外"},
      {"PlayerFleet.Units.0.DisplayShortAtkColor", "#FF0028"},
      {"PlayerFleet.Units.0.DisplayShortAcc", "射程範囲外"},
      {"PlayerFleet.Units.0.DisplayShortAccColor", "#FF0028"},
      {"PlayerFleet.Units.0.DisplayMiddleAtk", "150"},
      {"PlayerFleet.Units.0.DisplayMiddleAcc", "96%"},
      {"PlayerFleet.Units.0.DisplayMiddleAccColor", "#FFFFFF"},
      {"PlayerFleet.Units.1.DisplayShortAcc", "95%"},
      {"PlayerFleet.Units.0.DisplayAvd", "10%"},
      {"PlayerFleet.Units.0.DisplayCount", "2"},
      // 1.5 shots at base, no debuff: unchanged.
      {"PlayerFleet.Units.1.DisplayCountColor", "#FFFFFF"},
      {"PlayerFleet.Units.0.DisplayFireTypeName", "ガトリングガン"},
      {"PlayerFleet.Units.1.DisplayFireTypeName", "ガトリングガン"},
      {"PlayerFleet.Units.1.DisplayShipTypeName", "強化素材"},
      {"PlayerFleet.Units.2.DisplayShipTypeName", "中型艦"},
      {"PlayerFleet.Units.0.DisplayShipTypeName", "中型艦"},
      {"PlayerFleet.Units.0.ShipTypeAddress", "Medium"},
      {"PlayerFleet.Units.4.Row", "1"},
      {"PlayerFleet.Units.4.Column", "1"},
      {"PlayerFleet.Units.0.Name", "P0"},
      {"PlayerFleet.Units.0.IsFlagship", "True"},
      {"PlayerFleet.Units.0.Status.AdmiralImageId", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(s, c.path), c.expected) << c.path;
  EXPECT_EQ(std::count(b.host.log.begin(), b.host.log.end(), "Unknown FireType"), 1);
  EXPECT_EQ(std::count(b.host.log.begin(), b.host.log.end(), "Unknown ShipType"), 1);

  // Buffs and debuffs colour the values; a fleet of effects shows the expand button.
  FakeHost host;
  BattleUnit& u = b.player(3);
  // Passive effects are flagged as badges and the others as icons, so no effect given here counts
  // as both. Four half-turns display as 4 / 2 = 2 turns.
  auto give = [&](int32_t id, int32_t value, bool passive) {
    auto e = BattleSkillUtil::CreateBattleEffect(id, value, ParamType::Fixed, 0, ParamType::None, "badge" + std::to_string(id),
                                                 1000, m.data, host);
    e->isPassive = passive;
    e->isBadge = passive;
    e->isShowIcon = !passive;
    e->HalfTurn = 4;
    u.ApplyEffect(*e);
  };
  // Ids 1 and 13 raise attack and shot count, shown in green; 4 lowers defence, shown in red; 10
  // takes its value of 3 off Rep.
  give(1, 10, false);
  give(4, 5, false);
  give(13, 1, false);
  give(10, 3, false);
  EXPECT_EQ(Text(s, "PlayerFleet.Units.3.DisplayShortAtkColor"), "#00FF5D");
  EXPECT_EQ(Text(s, "PlayerFleet.Units.3.DisplayDefColor"), "#FF0028");
  EXPECT_EQ(Text(s, "PlayerFleet.Units.3.DisplayCountColor"), "#00FF5D");
  EXPECT_EQ(Text(s, "PlayerFleet.Units.3.DisplayRep"), std::to_string(u.Status->Rep - 3));
  EXPECT_FALSE(Bind(s, "PlayerFleet.Units.3.IsShowExpandButton").AsBool());
  // Four shown effects leave the expand button off; the fifth brings it up.
  give(5, 10, false);
  EXPECT_TRUE(Bind(s, "PlayerFleet.Units.3.IsShowExpandButton").AsBool());
  EXPECT_EQ(r::Count(Bind(s, "PlayerFleet.Units.3.DisplayEffects")), 5u);
  EXPECT_EQ(Text(s, "PlayerFleet.Units.3.DisplayEffects.0.TurnDisplay"), " / 2ターン");
  // Six badges compete for five places: from the highest id down, 17, 15, 11, 9 and 7 stay and 3
  // drops out.
  for (int32_t id : {3, 7, 9, 11, 15, 17}) give(id, 1, true);
  const r::Value badges = Bind(s, "PlayerFleet.Units.3.BadgesAddress");
  // The elements below are dereferenced unchecked, so a wrong count must stop the test here.
  ASSERT_EQ(r::Count(badges), 5u);
  // Effect order: higher effect ids first.
  EXPECT_EQ(r::ConvertToText(*r::ElementAt(badges, 0)), "badge17");
  EXPECT_EQ(r::ConvertToText(*r::ElementAt(badges, 4)), "badge7");
  EXPECT_FLOAT_EQ(static_cast<float>(r::ConvertToDouble(Bind(s, "PlayerFleet.Units.3.IconAlpha.a"))), 1.0f);
  // Unit 0 has no shot at short range.
  EXPECT_FLOAT_EQ(static_cast<float>(r::ConvertToDouble(Bind(s, "PlayerFleet.Units.0.CircleAlpha.a"))), 0.4f);
  EXPECT_FLOAT_EQ(static_cast<float>(r::ConvertToDouble(Bind(s, "PlayerFleet.Units.0.IconAlpha.a"))), 0.65f);
}

TEST(BattleDisplayTest, SkillPropertiesThroughBindings) {
  SkillMaster m;
  m.Row(10, 1, {TagType::TargetEnemy, TagType::TargetFront}, ParamType::Fixed, 30, 2);
  m.Relation(1, "突撃", {10});
  SkillBattle b(m);
  // SpView shows a tenth of the gauge, 600 / 10 = 60. At 600 the skill still counts as short and
  // gives a reason.
  b.player(0).Skills[0]->Sp = 600;
  EXPECT_EQ(Text(*b.system, "PlayerFleet.Units.0.Skills.0.Name"), "突撃");
  EXPECT_EQ(Text(*b.system, "PlayerFleet.Units.0.Skills.0.SpView"), "60");
  EXPECT_EQ(Text(*b.system, "PlayerFleet.Units.0.Skills.0.DisableText"), "SPが不足しています。");
  EXPECT_TRUE(Bind(*b.system, "PlayerFleet.Units.0.Skills.0.IsShortage").AsBool());
  EXPECT_EQ(Text(*b.system, "PlayerFleet.Units.0.Skills.0.MeterPercentDisplay.4"), "100%");
  EXPECT_EQ(Text(*b.system, "PlayerFleet.Units.0.Skills.0.TurnDisplay"), " / 2ターン");
  EXPECT_EQ(Text(*b.system, "PlayerFleet.Units.0.Skills.0.TargetNameDisplay"), "敵軍 / 前衛");
  b.player(0).Skills[0]->Sp = 1000;
  // With the gauge at 1000 the reason is null, not an empty text, so the value itself is checked
  // instead of its conversion.
  EXPECT_TRUE(Bind(*b.system, "PlayerFleet.Units.0.Skills.0.DisableText").IsNull());
  EXPECT_TRUE(Bind(*b.system, "PlayerFleet.Units.0.Skills.0.IsPossible").AsBool());

  // The texts of the effects it gives read and write as texts.
  ASSERT_NE(b.player(0).Skill(0), nullptr);
  EXPECT_EQ(Text(*b.system, "EnemyFleet.Units.0.DisplayEffects.0.SkillName"), "突撃");
  EXPECT_EQ(Text(*b.system, "EnemyFleet.Units.0.DisplayEffects.0.TargetNameDisplay"), "敵軍 / 前衛");
  // The value must refer to the live effect: the new name is checked both through a fresh path and
  // through the C++ accessor, which a write to a copy would not reach.
  const r::Value effect = Bind(*b.system, "EnemyFleet.Units.0.DisplayEffects.0");
  ASSERT_TRUE(r::SetMember(effect, "Name", r::Value("改名")));
  EXPECT_EQ(Text(*b.system, "EnemyFleet.Units.0.DisplayEffects.0.Name"), "改名");
  EXPECT_EQ(b.enemy(0).DisplayEffects()[0]->Name, "改名");
}

}  // namespace
}  // namespace kavro::battle_system
