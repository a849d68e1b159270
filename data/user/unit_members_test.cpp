/*
 * Checks the unit members against small master tables and user lists that SetUp builds afresh for
 * each fixture test. The tests change rows or held records in place and read them back through
 * units, clones, mobs and battle statuses, which works because units share the records of the
 * installed context. Stats are cached in the records, so a change made after a read has to be
 * followed by RecalcStatus, called directly or through GetUnitStatus.
 */
#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "data/battle_unit_status.h"

#include "data/data_context.h"
#include "data/user/unit.h"
#include "data/user/user_test_fixture.h"

namespace kavro::api::types::user {
namespace {

using namespace testing;
using m::TagType;

// The context is declared after master and user because members are initialised in order and it
// takes both. SetUp then fills the same objects the context was given. Held admirals 11 and 12
// point at master rows 1 and 2; held battlearks 21 and 22 both point at row 1. Rows 368 and 98 are
// the ones CreateMob picks for a male Elect flagship.
struct UnitMembersTest : ::testing::Test {
  std::shared_ptr<m::All> master = MasterWithTables();
  std::shared_ptr<All> user = UserWithLists();
  data::ScopedDataContext context{master, user};
  void SetUp() override {
    auto elect = FlatAdmiral(1);
    elect->Faction() = {TagType::FactionElect};
    elect->Sex() = {TagType::SexMale};
    elect->SetImageId("Admiral/1/");
    auto mob = FlatAdmiral(368);
    mob->Faction() = {TagType::FactionElect};
    master->Admirals()->Items() = {elect, mob, FlatAdmiral(2)};
    auto ship = FlatBattleark(1);
    ship->SetImageId("Battleark/1/");
    // Two short shots, none at middle range and one long, so this ship's middle accuracy reads as
    // 0.
    SetCounts(*ship, 2, 0, 1);
    master->Battlearks()->Items() = {ship, FlatBattleark(98)};
    user->Admirals()->Items() = {PlayerAdmiral(11, 1), PlayerAdmiral(12, 2)};
    user->Battlearks()->Items() = {PlayerBattleark(21, 1), PlayerBattleark(22, 1)};
  }
};

TEST_F(UnitMembersTest, DisplaysRoundTenthsHalfAwayFromZero) {
  // The unit below holds this same record, so each pass changes what the unit shows. The admiral
  // adds nothing to the tenths.
  auto& ship = *user->Battlearks()->Items()[0];
  Unit unit(11, 21, nullptr);
  struct Case {
    int32_t tenths;
    const char* text;
  } cases[] = {{125, "13%"}, {124, "12%"}, {0, "0%"}, {-125, "-13%"}};
  for (const auto& c : cases) {
    ship.SetAvd(c.tenths);
    ship.SetShortAcc(c.tenths);
    ship.SetLongAcc(c.tenths);
    // Drops the stats cached by the previous pass, which the getters would otherwise go on
    // reading.
    ship.RecalcStatus();
    EXPECT_EQ(unit.AvdDisplay(), c.text);
    EXPECT_EQ(unit.ShortAccDisplay(), c.text);
    EXPECT_EQ(unit.LongAccDisplay(), c.text);
    EXPECT_EQ(unit.MiddleAccDisplay(), "0%");  // no middle shots
  }
  EXPECT_EQ(unit.AdmiralImageId(), "Admiral/1/UI/Icon");
  EXPECT_EQ(unit.BattlearkImageId(), "Battleark/1/UI/Icon");
  Unit empty(0, 0, nullptr);
  EXPECT_EQ(empty.AdmiralImageId(), "");
  EXPECT_EQ(empty.BattlearkImageId(), "");
}

TEST_F(UnitMembersTest, PresenceAndRecordChanges) {
  Unit support(-1, -1, nullptr);
  EXPECT_TRUE(support.IsSupport);
  // IsNormalUnitEmpty excludes support slots, while IsEmpty asks only whether a unit that is no
  // mob lacks a record, so it holds here.
  EXPECT_FALSE(support.IsNormalUnitEmpty());
  EXPECT_TRUE(support.IsEmpty());
  Unit empty(0, 0, nullptr);
  EXPECT_TRUE(empty.IsNormalUnitEmpty());
  EXPECT_TRUE(empty.IsEmptyAdmiral());
  EXPECT_FALSE(empty.IsFlagShip());
  empty.SetAdmiral(12);
  EXPECT_TRUE(empty.HasAdmiral());
  EXPECT_FALSE(empty.HasUnit());
  empty.SetBattleark(22);
  EXPECT_TRUE(empty.HasUnit());
  EXPECT_FALSE(empty.IsEmpty());
  empty.SetAdmiral(404);
  EXPECT_FALSE(empty.HasAdmiral());
}

TEST_F(UnitMembersTest, ClonesOwnCopiesAndAreNoSupportSlot) {
  auto deck = std::make_shared<Deck>();
  Unit unit(11, 21, deck);
  auto copy = unit.Clone();
  EXPECT_TRUE(copy->Equals(unit));
  EXPECT_EQ(copy->Deck, deck);  // the deck is shared

  // A deck's own unit only refers to its deck: its clone owns a copy and outlives the deck.
  std::shared_ptr<Unit> kept;
  {
    auto owner = std::make_shared<Deck>();
    owner->SetUnit(0, 11, 21);
    // The unit's pointer to `owner` does not own it, so after this scope only the deck copied by
    // Clone is left to read.
    kept = owner->Units()[0]->Clone();
  }
  ASSERT_NE(kept->Deck, nullptr);
  EXPECT_EQ(kept->Deck->Admiral1(), 11);
  EXPECT_TRUE(kept->IsFlagShip());
  EXPECT_NE(copy->Admiral, unit.Admiral);
  copy->Admiral->SetHp(999);
  EXPECT_EQ(unit.Admiral->Hp(), 0);

  Unit support(-1, -1, nullptr);
  support.Admiral = PlayerAdmiral(-1, 2);
  support.Battleark = PlayerBattleark(-1, 1);
  EXPECT_TRUE(support.IsSupport);
  EXPECT_FALSE(support.IsUnitExist());
  auto supportCopy = support.Clone();
  EXPECT_TRUE(supportCopy->IsSupport);  // built again from the ids -1 and -1
  // The ids 500 and 501 are in no held list. The clone's constructor finds nothing and is not
  // given -1 twice, so IsSupport ends false, while the records come from the deep copies.
  Unit lent(-1, -1, nullptr);
  lent.Admiral = PlayerAdmiral(500, 2);
  lent.Battleark = PlayerBattleark(501, 1);
  auto lentCopy = lent.Clone();
  EXPECT_FALSE(lentCopy->IsSupport);  // the copy of a support slot is no support slot
  EXPECT_EQ(lentCopy->AdmiralId(), 500);
  EXPECT_NE(lentCopy->Admiral, lent.Admiral);
}

TEST_F(UnitMembersTest, MobsOwnTheirRecordsAndShowTheMobPictures) {
  // Set before the mob is made, so the checks can tell the changed copy (level 1) from the
  // untouched original (level 50).
  user->Admirals()->Items()[0]->SetLevel(50);
  Unit flag(11, 21, nullptr);
  auto mob = Unit::CreateMob(flag);
  EXPECT_EQ(mob->Admiral->AdmiralId(), 368);
  EXPECT_EQ(mob->Battleark->BattlearkId(), 98);
  EXPECT_EQ(mob->Admiral->Id(), 0);
  EXPECT_EQ(mob->Admiral->Level(), 1);
  EXPECT_EQ(mob->MobSex, "Male");
  EXPECT_EQ(mob->AdmiralImageId(), "Formation/Mob/ElectMale");
  EXPECT_EQ(mob->BattlearkImageId(), "Formation/Mob/MobBattleark");
  EXPECT_EQ(flag.Admiral->Level(), 50);  // the store's record is untouched
  auto mobCopy = mob->Clone();
  EXPECT_TRUE(mobCopy->IsMob());
  EXPECT_EQ(mobCopy->MobSex, "Male");
}

TEST_F(UnitMembersTest, BattleStatusOfAUnitRecomputesStatsAndJoinsMasterRows) {
  auto& am = *master->Admirals()->Items()[0];
  // The bracketed prefix stays in the status Name but is left out of AdmiralName, as the checks
  // below expect.
  am.SetName("[兵装]-Vale");
  am.SetVoiceAddress("Voice/1/");
  am.Type() = {TagType::Arcana01};
  am.FleetId() = {TagType::Fleet01};
  am.MakerId() = {TagType::Maker01};
  am.SetRarity(4);
  am.SetSkill1Id(31);
  am.SetSkill1Charge(7);
  am.SetSkill2Id(32);
  am.SetSkill2Charge(8);
  am.SetLeaderBadge(40);
  am.PersonalBadge() = {41, 42};
  am.SetAttribute(-120);
  auto start = std::make_shared<m::AdmiralVoice>();
  start->SetType(AdmiralVoiceType::Battle);
  start->SetFileName("BattleStart01");
  am.VoiceNormal().push_back(start);
  auto& bm = *master->Battlearks()->Items()[0];
  bm.SetName("Kestrel");
  bm.SetFireType(3);
  bm.SituationCorrectionId() = {90};
  bm.SetShortAtk(333);
  bm.SetMinShortAtk(333);
  // Only this clip is said to exist, so BattleWin gets one path and SkillCommon stays empty,
  // though no voice record here names BattleWin.
  context.SetAudioClipExists([](const std::string& a) { return a == "Voice/1/Battle/BattleWin01.wav"; });
  auto& a = *user->Admirals()->Items()[0];
  a.SetLevel(7);
  a.SetSkill1Level(3);
  a.SetSkill2OverCharge(20);
  a.SetSpecialBadge(::kavro::api::types::SpecialBadge::OverCharge);
  a.SetSpecialBadgeLevel(2);
  a.SetShortAtk(150);
  Unit unit(11, 21, nullptr);
  EXPECT_EQ(unit.ShortAtk(), 382);  // 333 x 1.15 truncated
  a.SetHp(40);  // the records' cached stats are dropped before the status is built
  user->Battlearks()->Items()[0]->SetHp(60);

  auto s = unit.GetUnitStatus();
  EXPECT_EQ(s->Name, "[兵装]-Vale(Kestrel)");
  EXPECT_EQ(s->AdmiralName, "Vale");
  EXPECT_EQ(s->AdmiralImageId, "Admiral/1/");
  EXPECT_EQ(s->BattlearkImageId, "Battleark/1/");
  EXPECT_EQ(s->AdmiralVoiceAddress, "Voice/1/");
  // 40 from the admiral plus 60 from the battleark, both set after the stats were first read.
  EXPECT_EQ(s->Hp, 100);
  EXPECT_EQ(s->Atk, (std::array<int32_t, 3>{382, 0, 0}));
  EXPECT_EQ(s->Count, (std::array<double, 3>{2.0, 0.0, 1.0}));
  EXPECT_EQ(s->Tags, (std::vector<TagType>{TagType::Arcana01, TagType::SexMale, TagType::FactionElect, TagType::Fleet01,
                                           TagType::Maker01}));
  EXPECT_EQ(s->Sex, (std::vector<TagType>{TagType::SexMale}));
  EXPECT_EQ(s->ShipType, (std::vector<TagType>{TagType::ShiptypeM}));
  EXPECT_EQ(s->FireType, 3);
  ASSERT_EQ(s->BattleVoicePaths.size(), 7u);
  EXPECT_EQ(s->BattleVoicePaths["BattleWin"], (std::vector<std::string>{"Voice/1/Battle/BattleWin01.wav"}));
  EXPECT_TRUE(s->BattleVoicePaths["SkillCommon"].empty());
  EXPECT_EQ(s->AdmiralLevel, 7);
  EXPECT_EQ(s->AdmiralRarity, 4);
  // Skill 1 has a level but no overcharge and skill 2 the reverse, so values swapped between the
  // two would show.
  EXPECT_EQ(std::tie(s->Skill1Id, s->Skill1Charge, s->Skill1Level, s->Skill1OverCharge), std::tuple(31, 7, 3, 0));
  EXPECT_EQ(std::tie(s->Skill2Id, s->Skill2Charge, s->Skill2Level, s->Skill2OverCharge), std::tuple(32, 8, 0, 20));
  EXPECT_EQ(s->LeaderBadge, 40);
  EXPECT_EQ(s->PersonalBadges, (std::vector<int32_t>{41, 42}));
  EXPECT_EQ(s->SpecialBadgeId, ::kavro::api::types::SpecialBadge::OverCharge);
  EXPECT_EQ(s->SpecialBadgeLevel, 2);
  EXPECT_EQ(s->UserAdmiralId, 11);
  EXPECT_EQ(s->AdmiralId, 1);
  EXPECT_EQ(s->SituationCollectionId, (std::vector<int32_t>{90}));
  EXPECT_EQ(s->Attribute, -120);
  EXPECT_FALSE(s->ResistBind);
}

TEST_F(UnitMembersTest, MobStatusTakesTheFlagshipsLooksAndAQuarterOfItsOwnStats) {
  auto& flagRow = *master->Admirals()->Items()[0];
  flagRow.SetName("Flag");
  auto& mobRow = *master->Admirals()->Items()[1];
  mobRow.SetVoiceAddress("Voice/368/");
  context.SetAudioClipExists([](const std::string& a) { return a == "Voice/368/Battle/NextWave01.wav"; });
  master->Battlearks()->Items()[0]->SetName("Ship");
  master->Battlearks()->Items()[0]->SetFireType(2);
  auto mobShip = master->Battlearks()->Items()[1];
  mobShip->SetImageId("Battleark/98/");
  // Setting Hp and MinHp alike leaves one base value. A quarter of 1001 is 250 after truncation,
  // and the attack of -999 below becomes -249.
  mobShip->SetHp(1001);
  mobShip->SetMinHp(1001);
  SetCounts(*mobShip, 3, 0, 0);
  mobShip->SetShortAtk(-999);
  mobShip->SetMinShortAtk(-999);
  auto deck = std::make_shared<Deck>();
  deck->SetUnit(0, 11, 21);
  deck->SetFlagShip(0);
  user->Decks()->Items() = {deck};
  // The mob takes this deck pointer over from the flagship, and GetMobUnitStatus needs it to reach
  // the flagship's records.
  Unit flag(11, 21, deck);
  auto mob = Unit::CreateMob(flag);
  auto s = mob->GetMobUnitStatus();
  EXPECT_EQ(s->Name, "Flag(Ship)");
  EXPECT_EQ(s->AdmiralImageId, "Admiral/1/");
  // The fire type is that of the flagship's ship, but the picture is the mob row's.
  EXPECT_EQ(s->BattlearkImageId, "Battleark/98/");
  EXPECT_EQ(s->FireType, 2);
  EXPECT_EQ(s->BattleVoicePaths["NextWave"], (std::vector<std::string>{"Voice/368/Battle/NextWave01.wav"}));
  EXPECT_EQ(s->Hp, 250);
  EXPECT_EQ(s->Atk[0], -249);
  EXPECT_EQ(s->Count[0], 3.0);  // not corrected
  EXPECT_EQ(s->AdmiralLevel, 1);
  EXPECT_EQ(s->AdmiralRarity, 1);
  // The flagship's row has SexMale, yet a mob status carries no sex tags.
  EXPECT_TRUE(s->Sex.empty());
  EXPECT_EQ(s->UserAdmiralId, 0);
  // Stays 0 although the mob's admiral points at master row 368.
  EXPECT_EQ(s->AdmiralId, 0);

  // Without the deck's flagship there is nothing to build from.
  mob->Deck = nullptr;
  EXPECT_EQ(mob->GetMobUnitStatus()->Hp, 0);
}

TEST_F(UnitMembersTest, FormationPictureOfFullAndEmptySlots) {
  // The returned pointer owns the status, so it stays valid after the temporary unit is gone.
  auto full = Unit(11, 21, nullptr).GetUnitDisplay();
  EXPECT_EQ(full->AdmiralImageId, "Admiral/1/");
  EXPECT_EQ(full->BattlearkImageId, "Battleark/1/");
  EXPECT_EQ(full->Sex, (std::vector<TagType>{TagType::SexMale}));
  auto empty = Unit(0, 0, nullptr).GetUnitDisplay();
  EXPECT_EQ(empty->AdmiralName, "");
  EXPECT_EQ(empty->AdmiralImageId, "");
  EXPECT_EQ(empty->BattlearkImageId, "");
  EXPECT_TRUE(empty->Sex.empty());
  EXPECT_EQ(empty->ShipType, (std::vector<TagType>{TagType::ShiptypeM}));
}

TEST(UnitCorrectionTest, QuartersInWrappingInt32) {
  std::array<int32_t, 2> status{1001, -999};
  auto same = Unit::CorrectedStatus(status, 250);
  EXPECT_EQ(same.data(), status.data());
  EXPECT_EQ(status, (std::array<int32_t, 2>{250, -249}));
  // 10,000,000 x 1000 is 10,000,000,000, which wraps to 1,410,065,408 in int32; dividing by 1000
  // then gives 1,410,065.
  EXPECT_EQ(Unit::CorrectedStatus(10'000'000, 1000), 1'410'065);  // the product wraps
}

}  // namespace
}  // namespace kavro::api::types::user
