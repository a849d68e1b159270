/*
 * Tests the player's admiral record against small master tables built in memory. A fixture owns
 * the master and user data and makes them current through a scoped context, and each test adds the
 * rows it needs before it asks the record. Together they cover combat power, range cuts, cache
 * lifetime, lookups without a row, level and experience limits, sorting, filtering and skill
 * costs. Tests that need hooks install a scoped source for the dialogs or skill texts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/log.h"
#include "data/data_context.h"
#include "data/master/growth_curve.h"
#include "data/master/master_test_fixture.h"
#include "data/user/user_test_fixture.h"

namespace kavro::api::types::user {
namespace {

using namespace testing;
using m::TagType;

// Member order matters: the context is built from master and user, so it must be declared after
// them, and it is then destroyed before them.
struct AdmiralFixture : ::testing::Test {
  std::shared_ptr<m::All> master = MasterWithTables();
  std::shared_ptr<All> user = UserWithLists();
  data::ScopedDataContext context{master, user};

  // The table and the caller share the returned row, so a test can go on changing it after it was
  // added.
  std::shared_ptr<m::Admiral> AddMaster(int32_t id, int32_t rarity = 3) {
    auto a = FlatAdmiral(id, rarity);
    master->Admirals()->Items().push_back(a);
    return a;
  }
};

TEST_F(AdmiralFixture, CombatPower) {
  AddMaster(1);
  auto a = PlayerAdmiral(10, 1);
  a->SetHp(1000);
  a->SetDef(50);
  a->SetAvd(125);
  a->SetRep(3);
  a->SetShortAtk(200);
  a->SetShortAcc(855);
  a->SetLongAtk(150);
  a->SetLongAcc(905);
  EXPECT_EQ(a->TotalValue(), 3095);  // terms 172 and 407.25, range value 290

  auto zero = PlayerAdmiral(11, 1);
  zero->SetHp(10);
  EXPECT_EQ(zero->TotalValue(), 10);  // every term 0: range value 0
  // 1250 is 125 percent in tenths. It counts as full accuracy, so the total equals the attack of
  // 100.
  auto capped = PlayerAdmiral(12, 1);
  capped->SetShortAcc(1250);
  capped->SetShortAtk(100);
  EXPECT_EQ(capped->TotalValue(), 100);  // 125 % counts as 100
}

// The cut starts at the long end and stops at the largest size the admiral can steer. Small only
// keeps the short range; large only keeps all three, although small and medium are off.
TEST_F(AdmiralFixture, ShipSizesCutTheBonusesFromTheLongEnd) {
  auto small = AddMaster(1);
  small->SetLargeShip(false);
  small->SetMediumShip(false);
  auto large = AddMaster(2);
  large->SetSmallShip(false);
  large->SetMediumShip(false);
  for (int32_t id : {1, 2}) {
    auto a = PlayerAdmiral(id, id);
    // Six different values, so a stat that landed in the wrong field would show.
    a->SetShortAtk(1);
    a->SetShortAcc(2);
    a->SetMiddleAtk(3);
    a->SetMiddleAcc(4);
    a->SetLongAtk(5);
    a->SetLongAcc(6);
    const auto& s = a->Status();
    const bool keepsAll = id == 2;
    EXPECT_EQ(s.ShortAtk, 1) << id;
    EXPECT_EQ(s.ShortAcc, 2) << id;
    EXPECT_EQ(s.MiddleAtk, keepsAll ? 3 : 0) << id;
    EXPECT_EQ(s.MiddleAcc, keepsAll ? 4 : 0) << id;
    EXPECT_EQ(s.LongAtk, keepsAll ? 5 : 0) << id;
    EXPECT_EQ(s.LongAcc, keepsAll ? 6 : 0) << id;
  }
  // With no steerable size even the short range goes, while Hp, which belongs to no range, stays.
  auto none = AddMaster(3);
  none->SetSmallShip(false);
  none->SetMediumShip(false);
  none->SetLargeShip(false);
  auto a = PlayerAdmiral(3, 3);
  a->SetShortAtk(1);
  a->SetHp(9);
  EXPECT_EQ(a->Status().ShortAtk, 0);
  EXPECT_EQ(a->Status().Hp, 9);
}

TEST_F(AdmiralFixture, CachesTagsAndCopies) {
  AddMaster(1);
  auto a = PlayerAdmiral(10, 1);
  a->SetDef(150);
  a->SetAvd(155);
  // Tenths of a percent: 150 is 15 percent, shown as a factor for Def, and 155 is 15.5 percent,
  // rounded to 16 for Avd.
  EXPECT_EQ(a->StatusDisplay().Def, "×1.15");
  EXPECT_EQ(a->StatusDisplay().Avd, "16%");
  // The setter leaves the filled cache alone, so Status() still reports 150 until RecalcStatus().
  a->SetDef(0);
  EXPECT_EQ(a->Status().Def, 150);
  a->HasFavoriteAnnotation = a->HasSteerableUnavailableAnnotation = true;
  // A clone starts with its annotations off and its caches empty, so it computes Def 0 at once.
  // Equality still holds, which shows that neither annotations nor caches take part in it.
  auto copy = a->Clone();
  EXPECT_FALSE(copy->HasFavoriteAnnotation || copy->HasSteerableUnavailableAnnotation);
  EXPECT_EQ(copy->Status().Def, 0);
  EXPECT_TRUE(copy->Equals(*a));
  a->RecalcStatus();
  EXPECT_EQ(a->Status().Def, 0);
  EXPECT_EQ(a->StatusDisplay().Def, "×1");

  // Skills are found once and kept for the life of the record.
  auto relation = std::make_shared<m::SkillRelation>();
  relation->SetId(5);
  // This has to come before the first Skills() call in the test, because that call fixes the list.
  master->SkillRelations()->Items().push_back(relation);
  master->Admirals()->Items()[0]->SetSkill1Id(5);
  ASSERT_EQ(a->Skills().size(), 2u);
  EXPECT_EQ(a->Skills()[0], relation);
  EXPECT_EQ(a->Skills()[1], nullptr);
  EXPECT_TRUE(a->Skill1Enable());
  EXPECT_FALSE(a->Skill2Enable());
  // With the table emptied, the cached list still holds the relation, while Skill1Enable() looks
  // again and finds nothing.
  master->SkillRelations()->Items().clear();
  a->RecalcStatus();
  EXPECT_EQ(a->Skills()[0], relation);
  EXPECT_FALSE(a->Skill1Enable());
}

TEST_F(AdmiralFixture, MasterNeverNull) {
  // No master row has id 404.
  auto a = PlayerAdmiral(10, 404);
  base::LogCapture log;
  ASSERT_NE(a->Master(), nullptr);
  EXPECT_EQ(a->Cost(), 0);
  EXPECT_EQ(a->Master()->Rarity(), 0);
  // One warning for each lookup: the direct Master() call, the one inside Cost(), and the one
  // before Rarity().
  EXPECT_EQ(log.Count(base::Level::kWarning), 3u);
  EXPECT_TRUE(log.Contains(base::Level::kWarning, "Admiral is null!"));
  auto row = AddMaster(7);
  a->SetMaster(row);
  EXPECT_EQ(a->AdmiralId(), 7);
  EXPECT_EQ(a->Master(), row);
}

TEST_F(AdmiralFixture, DifferenceTexts) {
  auto row = AddMaster(1);
  // Hp falls from 100 at level 1 to 95 at full growth, which gives a negative difference to check.
  row->SetMinHp(100);
  row->SetHp(95);
  row->SetMinDef(0);
  row->SetDef(25);
  row->SetMinAvd(0);
  row->SetAvd(4);
  auto a = PlayerAdmiral(10, 1);
  a->SetHp(1000);  // bonuses take no part
  auto same = a->GetDifferenceStatus(1, 0);
  for (const auto* t : {&same.Hp, &same.Def, &same.Avd, &same.Rep, &same.Luk, &same.ShortAtk, &same.MiddleAtk,
                        &same.LongAtk, &same.ShortAcc, &same.MiddleAcc, &same.LongAcc})
    EXPECT_EQ(*t, " ");
  // The target is the top level for rarity 3, where the full values of the row apply.
  auto up = a->GetDifferenceStatus(m::GrowthCurve::GetAdmiralMaxLv(3), 0);
  EXPECT_EQ(up.Hp, "-5");
  EXPECT_EQ(up.Def, "+3%");  // 25 tenths
  // 4 tenths is 0.4 percent, which rounds to zero and reads as no change.
  EXPECT_EQ(up.Avd, " ");
}

TEST_F(AdmiralFixture, LevelsAndExperience) {
  auto row = AddMaster(1);
  row->SetBonds(2);
  // Stage caps for rarity 3: level 3 at stage 0, then 5, then 9.
  master->AdmiralMaxLevel()->Items() = {m::testing::MakeCap(3, 0, 3), m::testing::MakeCap(3, 1, 5),
                                        m::testing::MakeCap(3, 2, 9)};
  // Level n runs from (n - 1) * 100 to n * 100 points, so 150 points lie in level 2.
  for (int32_t lv = 1; lv <= 6; ++lv)
    master->AdmiralLevel()->Items().push_back(m::testing::MakeLevel(3, m::GrowthType{}, lv, (lv - 1) * 100, lv * 100));
  auto bond = std::make_shared<m::AdmiralBondLevelInfo>();
  bond->SetLevel(4);
  bond->SetBonds(2);
  bond->SetNextLevelExperiment(77);
  master->AdmiralBondLevel()->Items().push_back(bond);

  auto a = PlayerAdmiral(10, 1, 2);
  a->SetExperimentPoint(150);
  a->SetNextExperimentPoint(200);
  EXPECT_EQ(a->MaxLevel(), 3);
  EXPECT_FALSE(a->IsMaxLevel());
  EXPECT_FALSE(a->IsFinalMaxLevel());  // the rarity's last cap row is 9
  EXPECT_EQ(a->NextMaxLevel(), 5);
  // 150 + 60 = 210 lies in level 3; the 5000 below would go far beyond it but is held at the cap
  // of 3.
  EXPECT_EQ(a->NextLevel(60), 3);
  EXPECT_EQ(a->NextLevel(5000), 3);
  EXPECT_EQ(a->CalcExperiment(10), 160);
  // Held at 200, the points at which the capped level 3 begins.
  EXPECT_EQ(a->CalcExperiment(5000), 200);
  EXPECT_EQ(a->NextLevelExperiment(), 50);
  a->SetLevel(3);
  // At the cap the stored 200 comes back whole, not reduced by the 150 points held.
  EXPECT_EQ(a->NextLevelExperiment(), 200);
  // The table is asked for the given level directly, so level 4 is found although the record is
  // capped at 3.
  EXPECT_FLOAT_EQ(a->GetLevelNextExperience(4), 400.0f);
  EXPECT_FLOAT_EQ(a->GetBondsLevelNextExperience(4), 77.0f);

  struct Dialogs : data::ForwardingDataSources {
    std::vector<int32_t> codes;
    void UnexpectedError(int32_t code) override { codes.push_back(code); }
  } sources;
  // The sources object is declared before its scope, so it outlives the installation.
  data::ScopedDataSources scoped(&sources);
  const std::vector<int32_t>& dialogs = sources.codes;
  base::LogCapture log;
  EXPECT_EQ(a->GetLevelNextExperience(40), 0.0f);
  EXPECT_EQ(a->GetBondsLevelNextExperience(5), 0.0f);
  EXPECT_EQ(dialogs, (std::vector<int32_t>{-1, -1}));
  EXPECT_EQ(log.Count(base::Level::kError), 2u);
  EXPECT_TRUE(log.Contains(base::Level::kError, "そのレベルは存在しません。"));

  // An evolve stage without a cap row: an error and the record's level.
  a->SetEvolveStage(6);
  // Drops the two errors from above, so that the count below can only come from the missing cap
  // row.
  log.Clear();
  EXPECT_EQ(a->MaxLevel(), 3);
  // A gain of 0 leaves 150 points, which belong to level 2, even though the record's level is set
  // to 3.
  EXPECT_EQ(a->NextLevel(0), 2);
  EXPECT_GE(log.Count(base::Level::kError), 1u);

  // An admiral that cannot grow.
  row->Sex() = {TagType::SexDanbo};
  // The answer is 1 even though stage 6 has no cap row, because the growth check comes before the
  // table.
  EXPECT_EQ(a->MaxLevel(), 1);
  EXPECT_TRUE(a->IsLukMax());
  EXPECT_TRUE(a->IsFinalMaxLevel());

  // Rarities 0, 1 and 7 lie outside the listed cases and check the default of 30.
  struct Limit {
    int32_t rarity, level;
  } limits[] = {{0, 30}, {1, 30}, {2, 70}, {3, 90}, {4, 100}, {5, 110}, {6, 120}, {7, 30}};
  for (const auto& l : limits) EXPECT_EQ(Admiral::GetUpperLimitLevel(l.rarity), l.level) << l.rarity;
}

TEST_F(AdmiralFixture, PlayerFacts) {
  auto row = AddMaster(1);
  auto a = PlayerAdmiral(10, 1);
  user->Profile()->SetFavoriteAdmiralId(10);
  EXPECT_TRUE(a->IsFavoriteAdmiral());
  // Record 11 has the same master row as record 10, so this shows that the favourite is matched by
  // record id.
  EXPECT_FALSE(PlayerAdmiral(11, 1)->IsFavoriteAdmiral());
  EXPECT_FALSE(a->Locked());
  a->SetLock(LockStatus::Locked);
  EXPECT_TRUE(a->Locked());
  EXPECT_FALSE(a->HasNormalBadge());
  a->NormalBadge().push_back(std::make_shared<NormalBadge>());
  EXPECT_TRUE(a->HasNormalBadge());
  EXPECT_FALSE(a->HasSpecialBadge());
  a->SetSpecialBadge(SpecialBadge::OverCharge);
  EXPECT_TRUE(a->HasSpecialBadge());
  a->SetLuk(99);
  EXPECT_FALSE(a->IsLukMax());
  a->SetLuk(100);
  EXPECT_TRUE(a->IsLukMax());
  EXPECT_TRUE(a->IsAvailable(nullptr));
  a->SetSkill1Level(8);
  EXPECT_EQ(a->NextSkillLevel(), 9);
  // 9 is the top skill level, so the next level stays at 9.
  a->SetSkill1Level(9);
  EXPECT_EQ(a->NextSkillLevel(), 9);
}

TEST_F(AdmiralFixture, SortAndFilter) {
  AddMaster(1, 3)->Faction() = {TagType::FactionElect};
  AddMaster(2, 3)->Faction() = {TagType::FactionAll, TagType::FactionEnd};
  auto expRow = AddMaster(3, 3);
  expRow->SetExpItem(m::ExpItem::Exponly);
  // The records b and c share a master row, so sorting by its values ties and their ids decide.
  auto a = PlayerAdmiral(20, 1), b = PlayerAdmiral(21, 2), c = PlayerAdmiral(22, 2), item = PlayerAdmiral(23, 3);

  EXPECT_EQ(a->SortOrder(4), 102);
  EXPECT_EQ(a->SortOrder(1), 3);
  // 77 is no known sort key and falls back to rarity.
  EXPECT_EQ(a->SortOrder(77), 3);
  const int32_t rarity = 1;
  EXPECT_EQ(a->Compare(*b, rarity, false, false), -1);
  EXPECT_EQ(a->Compare(*b, rarity, true, false), 1);
  EXPECT_EQ(b->Compare(*c, rarity, false, false), -1);
  EXPECT_EQ(b->Compare(*c, rarity, true, false), 1);
  // With the last flag set, the experience item comes first in both directions; without it, the
  // item is ordered by id like the rest.
  EXPECT_EQ(item->Compare(*a, rarity, false, true), -1);
  EXPECT_EQ(item->Compare(*a, rarity, true, true), -1);
  EXPECT_EQ(a->Compare(*item, rarity, true, true), 1);
  EXPECT_EQ(item->Compare(*a, rarity, false, false), 1);
  Battleark ship;
  // A record of another type has no order against an admiral and compares as 0.
  EXPECT_EQ(a->Compare(ship, rarity, false, false), 0);

  // Each row gives a key and whether a, b and the item pass it. 0x2002 fails for all because no
  // record has rarity 2, and 0x500 accepts b through either of its two factions.
  struct Case {
    int32_t key;
    bool a, b, item;
  } cases[] = {
      {0, true, true, true},
      {0x1000, true, true, false},
      {0x2004, false, false, true},
      {0x2002, false, false, false},
      {0x800, false, false, false},
      {0x200, true, false, false},
      {0x500, false, true, false},
      {0x4, true, true, true},
      {0x8, false, false, false},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(a->Filter(k.key), k.a) << std::hex << k.key;
    EXPECT_EQ(b->Filter(k.key), k.b) << std::hex << k.key;
    EXPECT_EQ(item->Filter(k.key), k.item) << std::hex << k.key;
  }
}

TEST_F(AdmiralFixture, SkillOneTextsAndMaterial) {
  auto row = AddMaster(1);
  row->SetSkill1Id(50);
  row->SetSkill1Charge(40);
  auto growth = std::make_shared<m::SkillGrowth>();
  growth->SetId(40);
  // Charges in tenths of a percent, set just for the levels this test reads.
  growth->SetLevel1(100);
  growth->SetLevel3(125);
  growth->SetLevel4(130);
  growth->SetLevel9(200);
  master->MutableSkillGrowth().Items().push_back(growth);
  auto relation = std::make_shared<m::SkillRelation>();
  relation->SetId(50);
  relation->SkillId() = {61, 62};
  master->SkillRelations()->Items().push_back(relation);
  auto skill = std::make_shared<m::Skill>();
  skill->SetId(61);
  master->MutableSkills().Items().push_back(skill);
  auto rank = [&](int32_t level, int32_t admiralId, int32_t number, std::vector<int32_t> ids,
                  std::vector<int32_t> counts) {
    auto r = std::make_shared<m::SkillRank>();
    r->SetLevel(level);
    r->SetAdmiralId(admiralId);
    r->SetNumber(number);
    r->ItemId() = std::move(ids);
    r->ItemCount() = std::move(counts);
    master->MutableSkillRank().Items().push_back(r);
  };
  rank(4, 1, 2, {13, 30}, {9, 9});          // another skill number
  // Item 13 is the crest, with count 5. Of the rest only item 30 remains, with count 2: id 0 is no
  // item, 31 has count 0, and 32 has no count at all.
  rank(4, 1, 1, {13, 30, 0, 31, 32}, {5, 2, 4, 0});  // counts shorter than ids
  rank(5, 1, 1, {13}, {0});                 // nothing needed but a row
  auto a = PlayerAdmiral(10, 1);

  // Texts: none until the battle engine installs its hook.
  a->SetSkill1Level(3);
  EXPECT_EQ(a->Skill1ChargeDisplay(), "12.5%");
  EXPECT_EQ(a->NextSkill1ChargeDisplay(), "13.0%");
  EXPECT_EQ(a->Skill1ParamDisplay(), std::nullopt);
  struct Texts : data::ForwardingDataSources {
    // Puts skill id, level and index into the text, so the checks below show exactly which
    // arguments arrived.
    std::optional<std::string> SkillDisplayParamText(const m::Skill& s, int32_t level, int32_t index) override {
      return std::to_string(s.Id()) + "@" + std::to_string(level) + "#" + std::to_string(index);
    }
  } sources;
  data::ScopedDataSources scoped(&sources);
  EXPECT_EQ(a->Skill1ParamDisplay(), "61@3#0");
  EXPECT_EQ(a->NextSkill1ParamDisplay(), "61@4#0");
  a->SetSkill1Level(9);
  EXPECT_EQ(a->Skill1ChargeDisplay(), "20.0%");
  // At level 9 the next level is also 9, so both texts agree.
  EXPECT_EQ(a->NextSkill1ChargeDisplay(), "20.0%");
  EXPECT_EQ(a->NextSkill1ParamDisplay(), "61@9#0");

  // Material: none at the top level; the crest entry never counts as material; a row that
  // needs nothing gives an empty list, no row none.
  auto cost = a->SkillMaterial();
  EXPECT_EQ(cost.Crest, 0);
  EXPECT_EQ(cost.Material, nullptr);
  // The cost of leaving level 3 stands in the row for level 4, so the level set is one below the
  // row expected.
  a->SetSkill1Level(3);
  cost = a->SkillMaterial();
  EXPECT_EQ(cost.Crest, 5);
  ASSERT_NE(cost.Material, nullptr);
  ASSERT_EQ(cost.Material->size(), 1u);
  EXPECT_EQ((*cost.Material)[0]->ItemId(), 30);
  EXPECT_EQ((*cost.Material)[0]->Count(), 2);
  a->SetSkill1Level(4);
  cost = a->SkillMaterial();
  ASSERT_NE(cost.Material, nullptr);
  EXPECT_TRUE(cost.Material->empty());
  a->SetSkill1Level(5);
  EXPECT_EQ(a->SkillMaterial().Material, nullptr);

  // A skill set whose first skill has no row, an admiral without skill 1 or without a growth row.
  auto unknownFirst = std::make_shared<m::SkillRelation>();
  unknownFirst->SetId(51);
  // Skill 99 has no row. Skill 61 does, but only the first entry is looked at, so there is no
  // text.
  unknownFirst->SkillId() = {99, 61};
  auto empty = std::make_shared<m::SkillRelation>();
  empty->SetId(52);
  master->SkillRelations()->Items().push_back(unknownFirst);
  master->SkillRelations()->Items().push_back(empty);
  row->SetSkill1Id(51);
  EXPECT_EQ(a->Skill1ParamDisplay(), std::nullopt);
  row->SetSkill1Id(52);
  EXPECT_EQ(a->Skill1ParamDisplay(), std::nullopt);
  row->SetSkill1Id(0);
  // No growth row has id 41, so the charge falls back to zero.
  row->SetSkill1Charge(41);
  EXPECT_EQ(a->Skill1ParamDisplay(), std::nullopt);
  EXPECT_EQ(a->Skill1ChargeDisplay(), "0.0%");
}

}  // namespace
}  // namespace kavro::api::types::user
