/*
 * Checks how wave enemies, NPCs and enemies become battle unit statuses and support records. Each
 * test builds a UnitWorld, which installs one admiral and one battleark as master data, then
 * points rows at those ids and compares the derived values. Expected numbers are written out by
 * hand, so a change in the order of multiplication or truncation shows up as a difference of one.
 * Tests that expect errors hold a LogCapture while the rows are read.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "base/log.h"
#include "data/battle_unit_status.h"
#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {
namespace {

namespace master = ::kavro::api::types::master;
using namespace testing;
using battle_system::BattleUnitStatus;

constexpr int32_t kTop = 120;  // every rarity's stats are at their top values here

// Master data with admiral 10 and battleark 20 only. The context shares the same All, so tests may
// edit rows through the all member after construction. Ids 11 and 21 are used elsewhere as rows
// that do not exist.
struct UnitWorld {
  std::shared_ptr<All> all = std::make_shared<All>();
  std::unique_ptr<data::ScopedDataContext> context;
  UnitWorld() {
    auto a = MakeAdmiral(10);
    a->SetName("[兵装]-アリス");
    a->Faction() = {TagType::FactionElect};
    a->Sex() = {TagType::SexFemale};
    a->Type() = {TagType::Arcana01};
    a->FleetId() = {static_cast<TagType>(301)};
    a->MakerId() = {static_cast<TagType>(401)};
    a->SetHp(1000), a->SetDef(150), a->SetAvd(50), a->SetRep(20), a->SetLuk(7);
    a->SetShortAtk(100), a->SetMiddleAtk(200), a->SetLongAtk(300);
    a->SetShortAcc(30), a->SetMiddleAcc(40), a->SetLongAcc(50);
    a->SetSmallShip(true), a->SetMediumShip(true);  // no large ships: the long pair is cut
    a->SetSkill1Id(5), a->SetSkill1Charge(3), a->SetSkill2Id(6), a->SetSkill2Charge(4);
    a->SetLeaderBadge(77);
    a->PersonalBadge() = {78, 79};
    a->SetAttribute(120);
    a->SetImageColor(AdmiralColor::Blue);
    a->SetImageId("adm10");
    a->SetVoiceAddress("Voice/10/");
    auto b = MakeBattleark(20, {TagType::ShiptypeS});
    b->SetName("ゼロ");
    b->SetHp(5000), b->SetDef(300), b->SetAvd(100), b->SetRep(30);
    b->SetShortAtk(1000), b->SetMiddleAtk(2000), b->SetLongAtk(3000);
    b->SetShortAcc(300), b->SetMiddleAcc(400), b->SetLongAcc(500);
    // The zero middle count drives the middle accuracy to 0, while middle attack is still
    // computed.
    b->SetShortCount(3), b->SetMiddleCount(0), b->SetLongCount(2);
    b->SetFireType(2);
    b->SituationCorrectionId() = {88};
    b->SetImageId("ark20");
    all->MutableAdmirals().Items() = {a};
    all->MutableBattlearks().Items() = {b};
    context = std::make_unique<data::ScopedDataContext>(all);
  }
  // Scales are stored as text in thousandths, so "1200" means 1.2. insert_or_assign lets a later
  // case replace the value of an earlier one; a plain insert would keep the first.
  void Scales(const char* hp, const char* atk, const char* def) {
    all->MutableSetting().Items().insert_or_assign("enemy_hp_scale", hp);
    all->MutableSetting().Items().insert_or_assign("enemy_atk_scale", atk);
    all->MutableSetting().Items().insert_or_assign("enemy_def_scale", def);
  }
};

// Works for wave enemies and NPCs alike, as both have these setters. A magnification of 0 selects
// the mode where the row's own fields are the stats.
template <class Row>
void Slot(Row& r, int32_t m, int32_t admiral = 10, int32_t battleark = 20) {
  r.SetMagnification(m);
  r.SetAdmiralId(admiral), r.SetAdmiralLevel(kTop);
  r.SetBattlearkId(battleark), r.SetBattlearkLevel(kTop);
}

// The eight combat stats as one comparable value; names, tags and skills are left out.
auto Stats(const BattleUnitStatus& s) {
  return std::make_tuple(s.Hp, s.Def, s.Avd, s.Rep, s.Luk, s.Atk, s.Acc, s.Count);
}

TEST(UnitStatusTest, UnitValues) {
  UnitWorld w;
  StageWaveEnemy slot;
  Slot(slot, 1000);
  // Hit points, evasion and repair are plain sums of admiral and battleark: 1000 + 5000 here.
  EXPECT_EQ(slot.UnitHp(), 6000);
  EXPECT_EQ(slot.UnitAvd(), 150);
  EXPECT_EQ(slot.UnitRep(), 50);
  EXPECT_EQ(slot.UnitDef(), 345);  // 1.15 × 300
  // The admiral's attack is a bonus in thousandths: 1000 × 1.1 and 2000 × 1.2. The long bonus of
  // 300 is dropped because the admiral has no large ship flag, leaving 3000.
  EXPECT_EQ(slot.UnitAtk(), (std::vector<int32_t>{1100, 2400, 3000}));
  // Accuracy adds instead of multiplying: 300 + 30. The long value loses the admiral's 50 for the
  // same reason as long attack.
  EXPECT_EQ(slot.UnitAcc(), (std::vector<int32_t>{330, 0, 500}));  // no middle guns
  EXPECT_EQ(slot.UnitLuk(), 7);
  EXPECT_EQ(slot.UnitCount(), (std::vector<int32_t>{3, 0, 2}));
  // A fresh NPC is needed because a row keeps its statuses once read. Its first read comes after
  // both defence edits.
  w.all->MutableBattlearks().Items()[0]->SetDef(301);
  NPC npc;
  Slot(npc, 1000);
  w.all->MutableAdmirals().Items()[0]->SetDef(155);
  EXPECT_EQ(npc.UnitDef(), 347);  // 1.155 × 301, truncated

  // The statuses are kept on the row and survive a sync of their tables; a missing row is not kept.
  const auto kept = slot.AdmiralStatus();
  // With empty master data the old slot still answers from what it kept, while a row read for the
  // first time finds nothing and its unit values are 0.
  w.context->SetMaster(std::make_shared<All>());
  EXPECT_EQ(slot.AdmiralStatus(), kept);
  NPC late;
  Slot(late, 1000);
  EXPECT_EQ(late.BattlearkStatus(), nullptr);
  EXPECT_EQ(late.UnitShortAcc(), 0);
  // The failed lookup was not remembered, so the same row finds its battleark once the data is
  // back.
  w.context->SetMaster(w.all);
  EXPECT_NE(late.BattlearkStatus(), nullptr);
}

TEST(UnitStatusTest, WaveEnemyAndNpcInBothModes) {
  UnitWorld w;
  const StageWaveEnemy::StageMagnification neutral{1000, 1000, 1000, 1000, 1000};
  // Each step truncates before the next one. Defence in the first case goes 345 × 1.5 = 517, × 1.1
  // = 568, × 1.2 = 681. Truncating once at the end would give the NPC 569 instead of 568.
  struct Case {
    const char* what;
    bool npc;
    int32_t m;
    const char* scale;  // hp, atk and def scales
    // The order is hp, atk, def, acc, avd, which differs from the expected columns below. In the
    // second case 900 therefore falls on attack (1650 to 1485) and 700 on evasion (247 to 172).
    StageWaveEnemy::StageMagnification wave;
    int32_t hp, def, avd, rep, luk;
    std::array<int32_t, 3> atk, acc;
    // Counts take only the row's bonus, not the magnification, scales or wave factors: 3 × 1.2,
    // which as a double is 3.5999999999999996.
    std::array<double, 3> count;
  } cases[] = {
      // U × M / 1000, × (1000 + field) / 1000, × scale / 1000, × wave / 1000.
      {"enemy M", false, 1500, "1200", {1000, 1000, 1000, 1000, 1000}, 12960, 681, 247, 90, 7,
       {1980, 6480, 5400}, {544, 0, 1350}, {3.5999999999999996, 0, 2}},
      {"enemy M, wave", false, 1500, "1000", {1200, 900, 1100, 800, 700}, 12960, 624, 172, 90, 7,
       {1485, 4860, 4050}, {435, 0, 1080}, {3.5999999999999996, 0, 2}},
      // The row's fields are the stats: scales and wave factors still apply.
      {"enemy 0", false, 0, "1500", {1200, 1000, 1000, 1000, 1000}, 18000, 150, 10, 20, 7,
       {300, 150, 0}, {40, 0, 50}, {200, 0, 0}},
      // NPCs take neither scales nor wave factors.
      {"npc M", true, 1500, "1200", {}, 10800, 568, 247, 90, 7, {1650, 5400, 4500}, {544, 0, 1350},
       {3.5999999999999996, 0, 2}},
      {"npc 0", true, 0, "1500", {}, 10000, 100, 10, 20, 0, {200, 100, 0}, {40, 0, 50}, {200, 0, 0}},
  };
  for (const auto& c : cases) {
    // Set for NPC cases too, to prove that they ignore the scales.
    w.Scales(c.scale, c.scale, c.scale);
    std::shared_ptr<BattleUnitStatus> s;
    if (c.npc) {
      NPC npc;
      Slot(npc, c.m);
      // With a magnification the fields are bonuses in thousandths, so 200 means × 1.2. With 0
      // they are the stats themselves, hence the two sets of values.
      npc.SetHp(c.m ? 200 : 10000), npc.SetDef(100), npc.SetAvd(c.m ? 100 : 10), npc.SetRep(c.m ? 200 : 20);
      npc.SetShortAtk(c.m ? 0 : 200), npc.SetMiddleAtk(c.m ? 500 : 100), npc.SetShortAcc(c.m ? 100 : 40);
      npc.SetLongAcc(c.m ? 800 : 50), npc.SetShortCount(200);
      s = npc.GetStatus();
    } else {
      StageWaveEnemy slot;
      Slot(slot, c.m);
      // Same field values as the NPC branch, so differing results come from the scales, the wave
      // factors and the source of luck.
      slot.SetHp(c.m ? 200 : 10000), slot.SetDef(100), slot.SetAvd(c.m ? 100 : 10), slot.SetRep(c.m ? 200 : 20);
      slot.SetShortAtk(c.m ? 0 : 200), slot.SetMiddleAtk(c.m ? 500 : 100), slot.SetShortAcc(c.m ? 100 : 40);
      slot.SetLongAcc(c.m ? 800 : 50), slot.SetShortCount(200);
      s = slot.GetStatus(&c.wave);
    }
    SCOPED_TRACE(c.what);
    EXPECT_EQ(s->Hp, c.hp);
    EXPECT_EQ(s->Def, c.def);
    EXPECT_EQ(s->Avd, c.avd);
    EXPECT_EQ(s->Rep, c.rep);
    // Luck is never multiplied here. A wave enemy keeps the admiral's 7 in both modes, but an NPC
    // with magnification 0 uses its own field, which is unset.
    EXPECT_EQ(s->Luk, c.luk);
    EXPECT_EQ(s->Atk, c.atk);
    EXPECT_EQ(s->Acc, c.acc);
    EXPECT_EQ(s->Count, c.count);
  }
  // No factor record: all five 1000.
  StageWaveEnemy slot;
  Slot(slot, 1300);
  slot.SetHp(50);
  EXPECT_EQ(Stats(*slot.GetStatus(nullptr)), Stats(*slot.GetStatus(&neutral)));
}

TEST(UnitStatusTest, SharedFieldsFromTheAdmiralAndBattleark) {
  UnitWorld w;
  StageWaveEnemy slot;
  Slot(slot, 1000);
  slot.SetBind(1);
  const auto s = slot.GetStatus(nullptr);
  // The full name keeps the armament mark and appends the battleark in brackets; AdmiralName drops
  // the mark.
  EXPECT_EQ(s->Name, "[兵装]-アリス(ゼロ)");
  EXPECT_EQ(s->AdmiralName, "アリス");
  EXPECT_EQ(s->AdmiralImageId, "adm10");
  EXPECT_EQ(s->BattlearkImageId, "ark20");
  EXPECT_EQ(s->AdmiralVoiceAddress, "Voice/10/");
  // The order is part of the check: type, sex, faction, fleet, maker.
  EXPECT_EQ(s->Tags, (std::vector<TagType>{TagType::Arcana01, TagType::SexFemale, TagType::FactionElect,
                                           static_cast<TagType>(301), static_cast<TagType>(401)}));
  EXPECT_EQ(s->ShipType, (std::vector<TagType>{TagType::ShiptypeS}));
  EXPECT_EQ(s->FireType, 2);
  EXPECT_EQ(s->AdmiralImageColor, AdmiralColor::Blue);
  EXPECT_EQ(s->AdmiralLevel, kTop);
  EXPECT_EQ(s->AdmiralRarity, 3);
  EXPECT_EQ(s->AdmiralId, 10);
  EXPECT_EQ(s->Attribute, 120);
  EXPECT_EQ(std::tie(s->Skill1Id, s->Skill1Charge, s->Skill1Level, s->Skill1OverCharge), std::make_tuple(5, 3, 1, 0));
  EXPECT_EQ(std::tie(s->Skill2Id, s->Skill2Charge, s->Skill2Level, s->Skill2OverCharge), std::make_tuple(6, 4, 1, 0));
  EXPECT_EQ(s->LeaderBadge, 77);
  EXPECT_EQ(s->PersonalBadges, (std::vector<int32_t>{78, 79}));
  EXPECT_EQ(s->SpecialBadgeLevel, 1);
  EXPECT_EQ(s->SituationCollectionId, (std::vector<int32_t>{88}));
  EXPECT_TRUE(s->ResistBind);
  // All seven kinds have an entry although UnitWorld sets no voice paths.
  EXPECT_EQ(s->BattleVoicePaths.size(), 7u);
  EXPECT_EQ(s->BattleVoicePaths.count("SkillCommon"), 1u);
  EXPECT_NE(s->CircleColor(), battle_system::BattleColor{});
}

// A missing row still yields a status object, with zero stats and an empty name, whereas a support
// record is refused with null.
TEST(UnitStatusTest, MissingRowsGiveAnEmptyStatusAndNoSupport) {
  UnitWorld w;
  base::LogCapture log;
  StageWaveEnemy slot;
  Slot(slot, 1000, 11, 21);
  auto s = slot.GetStatus(nullptr);
  EXPECT_EQ(s->Hp, 0);
  EXPECT_EQ(s->Name, "");
  // Both lookups are reported, admiral first; the first failure does not hide the second.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"指定された敵アドミラルは存在しません。AdmiralId: 11",
                                                   "指定された敵バトルアークは存在しません。BattlearkId: 21"}));
  NPC npc;
  Slot(npc, 1000, 10, 21);
  // Without this the slot's earlier message about battleark 21 would satisfy the check below.
  log.Clear();
  EXPECT_EQ(npc.GetStatus()->Hp, 0);
  EXPECT_EQ(npc.CreateNpcSupport(), nullptr);
  EXPECT_TRUE(log.Contains(base::Level::kError, "BattlearkId: 21"));
  Enemy enemy;
  enemy.SetAdmiralId(11), enemy.SetBattlearkId(20), enemy.SetHp(100);
  // The row's own 100 hit points are not used when its admiral is missing.
  EXPECT_EQ(enemy.GetUnitStatus(1000)->Hp, 0);
  EXPECT_EQ(enemy.CreateNpcSupport(), nullptr);
}

TEST(UnitStatusTest, WaveSlotsAndFactionFlags) {
  UnitWorld w;
  StageWave wave;
  auto first = std::make_shared<StageWaveEnemy>(), missing = std::make_shared<StageWaveEnemy>();
  Slot(*first, 1000);
  first->SetHp(100);
  Slot(*missing, 1000, 11);
  wave.SetEnemy1(first);
  wave.SetEnemy3(missing);
  wave.SetHp(1500), wave.SetAtk(1000), wave.SetDef(1000), wave.SetAcc(1000), wave.SetAvd(1000);
  const auto& slots = wave.Enemies();
  // Empty slots stay as null, so an index always matches its slot number.
  EXPECT_EQ(slots, (std::vector<std::shared_ptr<StageWaveEnemy>>{first, nullptr, missing, nullptr, nullptr, nullptr}));
  EXPECT_EQ(&wave.Enemies(), &slots);

  base::LogCapture log;
  // Unlike the slot list, this has no nulls: empty slots and the slot with a missing admiral all
  // give a zero status.
  const auto units = wave.EnemyUnits();
  ASSERT_EQ(units.size(), 6u);
  const StageWaveEnemy::StageMagnification neutral{1000, 1000, 1000, 1000, 1000};
  const auto plain = first->GetStatus(&neutral);
  // The wave's own factor is applied on top of the neutral result; the other factors are 1000 and
  // change nothing.
  EXPECT_EQ(units[0]->Hp, plain->Hp * 1500 / 1000);
  EXPECT_EQ(units[0]->Def, plain->Def);
  EXPECT_EQ(units[0]->Atk, plain->Atk);
  for (size_t i = 1; i < 6; ++i) {
    ASSERT_NE(units[i], nullptr);
    EXPECT_EQ(units[i]->Hp, 0);
  }
  EXPECT_EQ(log.Count(base::Level::kError), 1u);  // only the slot whose admiral is missing
  EXPECT_NE(wave.EnemyUnits()[0], units[0]);  // fresh statuses on every read

  const auto m = wave.StageMagnification();
  EXPECT_EQ(std::tie(m.Hp, m.Atk, m.Def, m.Acc, m.Avd), std::make_tuple(1500, 1000, 1000, 1000, 1000));
  // The flag comes from the first slot's admiral; the empty and missing slots must not disturb the
  // search.
  EXPECT_TRUE(wave.HasFactionElectEnemy());
  EXPECT_FALSE(wave.HasFactionAllEnemy());
  EXPECT_FALSE(wave.HasFactionEndEnemy());
  // Positions 1 to 4 each turn on exactly one distance flag; 0 and 5 lie outside and turn on none.
  struct Case {
    int32_t position;
    bool s, m, l, sl;
  } cases[] = {{0, false, false, false, false}, {1, true, false, false, false}, {2, false, true, false, false},
               {3, false, false, true, false},  {4, false, false, false, true}, {5, false, false, false, false}};
  for (const auto& c : cases) {
    wave.SetDefaultPosition(c.position);
    EXPECT_EQ(std::make_tuple(wave.IsShortDistance(), wave.IsMiddleDistance(), wave.IsLongDistance(),
                              wave.IsSuperLongDistance()),
              std::make_tuple(c.s, c.m, c.l, c.sl))
        << c.position;
  }
}

TEST(UnitStatusTest, SupportRecords) {
  UnitWorld w;
  NPC npc;
  Slot(npc, 1500);
  npc.SetId(42);
  npc.SetShortCount(200);
  npc.SetDef(100);
  const auto support = npc.CreateNpcSupport();
  ASSERT_NE(support, nullptr);
  EXPECT_EQ(support->UserName(), "アリス");
  EXPECT_EQ(support->UserLevel(), 0);
  EXPECT_EQ(support->FriendCode(), -1);
  EXPECT_EQ(support->NpcId(), 42);
  const auto& admiral = *support->All()->Admiral();
  // The admiral half carries no hit points or luck for an NPC. The finished unit stats go into the
  // battleark half, checked below.
  EXPECT_EQ(std::make_tuple(admiral.Id(), admiral.UserId(), admiral.AdmiralId(), admiral.Level(), admiral.Hp(),
                            admiral.Luk(), admiral.Skill1Level(), admiral.Skill2Level(), admiral.SpecialBadgeLevel()),
            std::make_tuple(int64_t{0}, int64_t{-1}, 10, kTop, 0, 0, 1, 1, 1));
  const auto& ship = *support->All()->Battleark();
  const auto status = npc.GetStatus();
  EXPECT_EQ(std::make_tuple(ship.Id(), ship.UserId(), ship.BattlearkId(), ship.Level()),
            std::make_tuple(int64_t{0}, int64_t{-1}, 20, kTop));
  // Defence is 345 × 1.5 = 517, then × 1.1 = 568, as in the status.
  EXPECT_EQ(std::make_tuple(ship.Hp(), ship.Def(), ship.Avd(), ship.Rep(), ship.ShortAtk(), ship.LongAcc()),
            std::make_tuple(status->Hp, 568, status->Avd, status->Rep, status->Atk[0], status->Acc[2]));
  EXPECT_DOUBLE_EQ(status->Count[0], 3.5999999999999996);
  EXPECT_EQ(ship.ShortCount(), 3);  // truncated
  EXPECT_EQ(ship.LongCount(), 2);

  Enemy enemy;
  enemy.SetName("敵");
  enemy.SetAdmiralId(10), enemy.SetBattlearkId(20), enemy.SetAdmiralLevel(30), enemy.SetBattlearkLevel(40);
  enemy.SetHp(1000), enemy.SetDef(50), enemy.SetLuk(9), enemy.SetShortAtk(300), enemy.SetLongCount(4);
  enemy.SetSkill1Id(5), enemy.SetSkill1Level(7), enemy.SetSpecialBadgeLevel(3);
  auto badge = std::make_shared<NormalBadge>();
  badge->SetId(8), badge->SetLevel(2);
  enemy.NormalBadge() = {badge};
  const auto s = enemy.GetUnitStatus(1500);
  EXPECT_EQ(s->Name, "敵");
  // An enemy's stats come from its own fields times the magnification: luck 9 × 1.5 = 13.5 is cut
  // to 13. The long count stays 4, and AdmiralId stays 0 although the row names admiral 10.
  EXPECT_EQ(std::make_tuple(s->Hp, s->Def, s->Luk, s->Atk[0], s->Count[2], s->Skill1Level, s->AdmiralId),
            std::make_tuple(1500, 75, 13, 450, 4.0, 7, 0));
  const auto enemySupport = enemy.CreateNpcSupport();
  ASSERT_NE(enemySupport, nullptr);
  EXPECT_EQ(enemySupport->FriendCode(), 0);
  EXPECT_EQ(enemySupport->NpcId(), 0);
  const auto& enemyAdmiral = *enemySupport->All()->Admiral();
  // Support takes the row's values without magnification: luck is 9 here, not 13, and the ship
  // below has 1000 hit points, not 1500.
  EXPECT_EQ(std::make_tuple(enemyAdmiral.Luk(), enemyAdmiral.Skill1Level(), enemyAdmiral.SpecialBadgeLevel(),
                            enemyAdmiral.Level()),
            std::make_tuple(9, 7, 3, 30));
  ASSERT_EQ(enemyAdmiral.NormalBadge().size(), 1u);
  EXPECT_NE(enemyAdmiral.NormalBadge()[0], badge);  // a copy
  EXPECT_EQ(enemyAdmiral.NormalBadge()[0]->Level(), 2);
  const auto& enemyShip = *enemySupport->All()->Battleark();
  EXPECT_EQ(std::make_tuple(enemyShip.Hp(), enemyShip.ShortAtk(), enemyShip.LongCount(), enemyShip.Level()),
            std::make_tuple(1000, 300, 4, 40));
  // UnitWorld adds no skill rows, so skill id 5 resolves to null, while the admiral's name is
  // still found.
  EXPECT_EQ(enemy.Skill1(), nullptr);
  EXPECT_EQ(enemy.AdmiralName(), "アリス");
}

}  // namespace
}  // namespace kavro::api::types::master
