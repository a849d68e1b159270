/*
 * Checks how a deck turns six id pairs into units, and how those units yield stats, cost, flagship
 * and factions. The fixture fills small master and player tables, MakeDeck writes the slots, and
 * the first read that needs units builds and caches them. Tests change the flag, the profile limit
 * or the master rows between reads to show what is cached and what is read again. The unit tests
 * at the end reuse the same data to check single units without going through a deck's array.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/log.h"
#include "data/data_context.h"
#include "data/user/unit.h"
#include "data/user/user_test_fixture.h"

namespace kavro::api::types::user {
namespace {

using namespace testing;
using m::TagType;

// The context is built from master and user, so both must be declared above it. Tests change the
// tables through these pointers afterwards.
struct DeckFixture : ::testing::Test {
  std::shared_ptr<m::All> master = MasterWithTables();
  std::shared_ptr<All> user = UserWithLists();
  data::ScopedDataContext context{master, user};

  void SetUp() override {
    // Master rows 1 and 2 (admirals) and 1 (battleark); player records 11, 12, 13 and 21, 22, 23.
    auto all = FlatAdmiral(1);
    all->Faction() = {TagType::FactionAll};
    all->SetCost(4);
    all->SetGroup(8);
    auto elect = FlatAdmiral(2);
    elect->Faction() = {TagType::FactionElect};
    elect->Sex() = {TagType::SexMale};
    elect->SetCost(5);
    master->Admirals()->Items() = {all, elect};
    // Mob units need master rows of their own. The mobs in these tests take their admiral from
    // this group, by the flagship's faction and sex, and their ship from row 98.
    for (int32_t mob : {366, 367, 368, 369, 370, 371}) {
      auto row = FlatAdmiral(mob);
      row->SetCost(1);
      master->Admirals()->Items().push_back(row);
    }
    auto ship = FlatBattleark(1);
    ship->SetCost(10);
    // One short shot and no others, so middle and long accuracy count as 0 for units on this ship.
    // The mob ship gets no shots here.
    SetCounts(*ship, 1, 0, 0);
    auto mobShip = FlatBattleark(98);
    mobShip->SetCost(2);
    master->Battlearks()->Items() = {ship, mobShip};
    user->Admirals()->Items() = {PlayerAdmiral(11, 1), PlayerAdmiral(12, 2), PlayerAdmiral(13, 1)};
    user->Battlearks()->Items() = {PlayerBattleark(21, 1), PlayerBattleark(22, 1), PlayerBattleark(23, 1)};
    user->Profile()->SetCost(100);
  }

  // Writes slots and flag without building units, so a test can still look at the state before the
  // first build.
  static std::shared_ptr<Deck> MakeDeck(std::array<std::array<int64_t, 2>, 6> slots, int32_t flagShip) {
    auto d = std::make_shared<Deck>();
    for (int32_t i = 0; i < 6; ++i) d->SetUnit(i, slots[i][0], slots[i][1]);
    d->SetFlagShip(flagShip);
    return d;
  }
};

TEST_F(DeckFixture, UnitsWithSupportSlotAndMobs) {
  // Slot 4 is already the support place, so no other is chosen and the empty slots 2, 3 and 5
  // become mobs.
  auto deck = MakeDeck({{{11, 21}, {12, 22}, {0, 0}, {0, 0}, {-1, -1}, {0, 0}}}, 0);
  EXPECT_EQ(deck->Supportship(), 4);
  auto& units = deck->Units();
  EXPECT_EQ(units[0]->AdmiralId(), 11);
  EXPECT_EQ(units[0]->BattlearkId(), 21);
  EXPECT_EQ(units[1]->AdmiralId(), 12);
  EXPECT_TRUE(units[4]->IsSupport);
  EXPECT_FALSE(units[4]->Admiral);
  for (int i : {2, 3, 5}) {
    ASSERT_TRUE(units[i]->IsMobAdmiral && units[i]->IsMobBattleark) << i;
    EXPECT_EQ(units[i]->Admiral->Id(), 0) << i;
    EXPECT_EQ(units[i]->Admiral->Level(), 1) << i;
    EXPECT_EQ(units[i]->Admiral->AdmiralId(), 367) << i;  // the All faction, female
    EXPECT_EQ(units[i]->Battleark->BattlearkId(), 98) << i;
    EXPECT_EQ(*units[i]->MobSex, "Female");
  }
  EXPECT_NE(units[2], units[3]);  // a fresh copy each
  EXPECT_NE(units[2]->Admiral, units[0]->Admiral);
  EXPECT_EQ(units[0]->Admiral, user->Admirals()->Items()[0]);  // the store's record itself
  // Compares addresses, which shows that the second call returned the same array and not an equal
  // new one.
  EXPECT_EQ(&deck->Units(), &units);                          // cached
  // Cost counts the mobs' own rows and leaves the support slot out.
  EXPECT_EQ(deck->Cost(), (4 + 10) + (5 + 10) + 3 * (1 + 2));

  deck->SetFlagShip(1);
  // SetFlagShip leaves the cached units in place, so the mobs would still follow the old flagship
  // without this reset.
  deck->ResetUnits();
  auto& byElect = deck->Units();
  EXPECT_EQ(byElect[2]->Admiral->AdmiralId(), 368);  // Elect, male
  EXPECT_EQ(*byElect[2]->MobSex, "Male");
}

TEST_F(DeckFixture, SupportSlotChosenWhenTheDeckHasNone) {
  auto deck = MakeDeck({{{11, 21}, {12, 22}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0);
  auto& units = deck->Units();
  // Slot 2 is the first empty one and becomes the support place, which leaves mobs for slots 3 to
  // 5.
  EXPECT_TRUE(units[2]->IsSupport);
  for (int i : {3, 4, 5}) EXPECT_TRUE(units[i]->IsMobAdmiral) << i;
  EXPECT_EQ(deck->Supportship(), -1);  // the deck's own fields hold no -1
  EXPECT_EQ(deck->Admiral3(), 0);

  // With no empty slot, slot 5 gives up its pair 13 and 23 for the support placeholder, even
  // though the flag points there.
  auto full = MakeDeck({{{11, 21}, {12, 22}, {13, 23}, {11, 21}, {12, 22}, {13, 23}}}, 5);
  auto& six = full->Units();
  EXPECT_TRUE(six[5]->IsSupport);
  EXPECT_EQ(six[5]->AdmiralId(), 0);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(six[i]->IsMobAdmiral) << i;
  EXPECT_EQ(full->FlagShip(), 5);
}

TEST_F(DeckFixture, FlagshipUpkeep) {
  // Slot 2 has an admiral but no battleark, so no slot is complete and the flag stays -1. Without
  // a flagship there is nothing to model mobs on, and the empty slots hold units without records.
  auto none = MakeDeck({{{0, 0}, {0, 0}, {12, 0}, {0, 0}, {0, 0}, {0, 0}}}, -1);
  auto& units = none->Units();
  EXPECT_EQ(none->FlagShip(), -1);
  for (int i : {0, 1, 3, 4}) EXPECT_TRUE(!units[i]->Admiral && !units[i]->IsMobAdmiral) << i;
  EXPECT_EQ(units[2]->AdmiralId(), 12);  // a half-filled slot has one record
  EXPECT_FALSE(units[2]->Battleark);

  // The flag starts on empty slot 3, and slot 1 is the one complete slot it can move to.
  auto moved = MakeDeck({{{0, 0}, {11, 21}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 3);
  moved->UpdateFlagShip();
  EXPECT_EQ(moved->FlagShip(), 1);
  for (int32_t outside : {7, -3}) {
    moved->SetFlagShip(outside);  // names no slot
    EXPECT_FALSE(moved->IsSetFlagShipAdmiral());
    moved->UpdateFlagShip();
    EXPECT_EQ(moved->FlagShip(), 1) << outside;
  }
  EXPECT_TRUE(moved->IsSetFlagShipAdmiral());
  EXPECT_EQ(moved->FlagShipAdmiral(), user->Admirals()->Items()[0]);
  EXPECT_EQ(moved->FlagShipBattleark(), user->Battlearks()->Items()[0]);
}

// IsFlagShip gives up as soon as the unit is not found, before it would repair the flag. That is
// why the flag stays on empty slot 4 until Units() moves it to 0.
TEST_F(DeckFixture, FlagshipTestsNeverBuildTheUnits) {
  auto deck = MakeDeck({{{11, 21}, {12, 22}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 4);  // flag on an empty slot
  // Equal to the unit of slot 0 by its ids, but made by hand, so finding it depends on the deck's
  // array having been built.
  Unit probe(11, 21, deck);
  EXPECT_EQ(deck->GetUnitIndex(probe), -1);
  EXPECT_FALSE(deck->IsFlagShip(probe));
  EXPECT_EQ(deck->FlagShip(), 4);  // untouched: nothing was built
  auto& units = deck->Units();
  EXPECT_EQ(deck->FlagShip(), 0);
  EXPECT_EQ(deck->GetUnitIndex(*units[1]), 1);
  EXPECT_TRUE(deck->IsFlagShip(*units[0]));
  EXPECT_FALSE(deck->IsFlagShip(*units[1]));
  EXPECT_FALSE(deck->IsFlagShip(*units[2]));  // the support placeholder's slot holds zeros
  deck->SetUnit(7, 1, 1);                     // writes nothing, empties the cache
  EXPECT_EQ(deck->GetUnitIndex(probe), -1);
  EXPECT_EQ(deck->Admirals(), (std::array<int64_t, 6>{11, 12, 0, 0, 0, 0}));
}

TEST_F(DeckFixture, MissingFlagshipRecordsGiveNoMobs) {
  // Id 99 is positive, so slot 0 counts as complete and keeps the flag, yet the player has no such
  // record. Slot 2 becomes the support place, and slots 3 to 5 would have been mobs.
  auto deck = MakeDeck({{{99, 21}, {12, 22}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0);
  base::LogCapture log;
  auto& units = deck->Units();
  EXPECT_FALSE(units[0]->Admiral);
  for (int i : {3, 4, 5}) EXPECT_TRUE(!units[i]->Admiral && !units[i]->IsMobAdmiral) << i;
  EXPECT_TRUE(log.Contains(base::Level::kWarning, "no mob units"));
}

TEST_F(DeckFixture, SumsCostAndSortie) {
  auto& admirals = user->Admirals()->Items();
  admirals[0]->SetHp(100);
  admirals[0]->SetShortAcc(30);
  admirals[1]->SetHp(50);
  auto& ships = user->Battlearks()->Items();
  ships[0]->SetShortAcc(500);
  ships[1]->SetShortAcc(601);
  auto deck = MakeDeck({{{11, 21}, {12, 22}, {-1, -1}, {0, 0}, {0, 0}, {0, 0}}}, 0);
  // Mobs count: slots 3 to 5 copy the flagship's bonuses (hp 100) on the mob ship, which has no
  // short shots (accuracy 0).
  EXPECT_EQ(deck->Hp(), 100 + 50 + 3 * 100);
  // The first unit has 30 + 500 = 530 and the second 601. The three mobs add 0 but still count, so
  // 1131 / 5 gives 226, and the percentage reads 22.
  EXPECT_EQ(deck->ShortAcc(), (530 + 601) / 5);
  EXPECT_EQ(deck->ShortAccPercent(), deck->ShortAcc() / 10);
  EXPECT_EQ(deck->MiddleAcc(), 0);

  // In the first four cases the flagship pair costs 14. Empty slots 1 to 4 become mobs at 3 each,
  // so a deck with one pair costs 26, and the limit is tested at 26 and at 25.
  struct Case {
    std::array<std::array<int64_t, 2>, 6> slots;
    int32_t flag, limit;
    bool sortie;
  } cases[] = {
      {{{{11, 21}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, -1}}}, 0, 100, true},
      {{{{11, 21}, {12, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, -1}}}, 0, 100, false},  // an admiral without a battleark
      {{{{11, 21}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, -1}}}, 0, 4 + 10 + 4 * 3, true},      // exactly the limit
      {{{{11, 21}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, -1}}}, 0, 4 + 10 + 4 * 3 - 1, false},  // one over
      {{{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, -1}}}, -1, 100, false},  // no complete slot
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The limit comes from the shared profile, so it has to be set again for each case.
    user->Profile()->SetCost(cases[i].limit);
    auto d = MakeDeck(cases[i].slots, cases[i].flag);
    EXPECT_EQ(d->CanSortie(), cases[i].sortie) << i;
  }

  user->Profile()->SetCost(50);
  // Slot 3 is the support place and costs nothing, which leaves five pairs adding up to 72. The
  // limit is read on each call, so the same cached deck loses its colour once the limit rises to
  // 72.
  auto costly = MakeDeck({{{11, 21}, {12, 22}, {13, 23}, {-1, -1}, {11, 21}, {12, 22}}}, 0);
  EXPECT_EQ(costly->Cost(), 14 + 15 + 14 + 14 + 15);
  EXPECT_EQ(costly->CostView(), "<color=#F00>72</color>");
  user->Profile()->SetCost(72);
  EXPECT_EQ(costly->CostView(), "72");
}

TEST_F(DeckFixture, TextsFactionsAndGroups) {
  Deck deck;
  EXPECT_TRUE(deck.IsEmpty());
  // A support place counts as empty, while a lone battleark in slot 3 does not.
  deck.SetUnit(2, -1, -1);
  EXPECT_TRUE(deck.IsEmpty());
  deck.SetUnit(3, 0, 5);
  EXPECT_FALSE(deck.IsEmpty());
  struct Case {
    int32_t no;
    const char* text;
  } numbers[] = {{3, "03"}, {12, "12"}, {-3, "[03]"}, {0, "00"}};
  for (const auto& n : numbers) {
    deck.SetDeckNo(n.no);
    EXPECT_EQ(deck.DeckNoView(), n.text) << n.no;
  }
  user->Profile()->SetActiveDeckNo(12);
  deck.SetDeckNo(12);
  EXPECT_TRUE(deck.IsActive());

  // Two of the first faction, none of the second, three of the third.
  auto end = FlatAdmiral(3);
  end->Faction() = {TagType::FactionEnd};
  master->Admirals()->Items().push_back(end);
  // Replaces the player's admirals before the next deck builds its units, so that the ids 14 and
  // 15 can be found.
  user->Admirals()->Items() = {PlayerAdmiral(11, 1), PlayerAdmiral(12, 1), PlayerAdmiral(13, 3), PlayerAdmiral(14, 3),
                               PlayerAdmiral(15, 3)};
  auto mixed = MakeDeck({{{11, 21}, {12, 22}, {13, 23}, {14, 21}, {15, 22}, {-1, -1}}}, 0);
  EXPECT_EQ(mixed->FactionCount(), (std::array<int32_t, 3>{2, 0, 3}));
  // Changes the master row in place. The deck keeps its cached units, but their faction is read
  // from the row at each count, so the three admirals move from the third count to the second.
  end->Faction() = {TagType::FactionEnd, TagType::FactionElect};  // the first of 101, 102, 103 held
  EXPECT_EQ(mixed->FactionCount(), (std::array<int32_t, 3>{2, 3, 0}));
  end->Faction() = {TagType::FactionEnd};
  // In single precision: 3 x 0.18 + 0.1 is 0.64000005, one step above the float nearest 0.64.
  const auto chart = mixed->FactionChart();
  // Two units give 2 x 0.18 + 0.1 = 0.46, and the faction without units keeps the base of 0.1.
  EXPECT_EQ(chart[0], 0.46f);
  EXPECT_EQ(chart[1], 0.1f);
  EXPECT_FLOAT_EQ(chart[2], 0.64f);
  EXPECT_TRUE(mixed->GetHasSameAdmiralGroup(8));
  EXPECT_FALSE(mixed->GetHasSameAdmiralGroup(9));
  user->Admirals()->Items() = {PlayerAdmiral(11, 1), PlayerAdmiral(12, 1), PlayerAdmiral(13, 1), PlayerAdmiral(14, 1),
                               PlayerAdmiral(15, 1), PlayerAdmiral(16, 1)};
  // Six admirals of one faction are set, but the last slot is given up for support, so five are
  // counted and the value ends at exactly 1.
  auto one = MakeDeck({{{11, 21}, {12, 22}, {13, 23}, {14, 21}, {15, 22}, {16, 21}}}, 0);
  EXPECT_EQ(one->FactionChart()[0], 1.0f);  // five: slot 5 is the support placeholder
}

TEST_F(DeckFixture, CopyHasNoUnits) {
  auto deck = MakeDeck({{{11, 21}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0);
  auto& units = deck->Units();
  // The clone equals its source although it has no units yet. It therefore finds no index for a
  // unit that the source finds at 0.
  auto copy = deck->Clone();
  EXPECT_TRUE(copy->Equals(*deck));
  Unit probe(11, 21, deck);
  EXPECT_EQ(copy->GetUnitIndex(*units[0]), -1);
  EXPECT_EQ(deck->GetUnitIndex(probe), 0);
}

// Gives the unit tests a suite name of their own on the same tables.
struct UnitFixture : DeckFixture {};

// Hp, accuracy, evasion and rep of the two records are added, while the admiral's attack and
// defence raise the ship's per mille: 100 x (1 + 500 / 1000) = 150 defence and 100 x 2 = 200
// attack. Rep 4 + 6 gives the 15, and evasion 25 + 100 rounds to the 13 used in the total.
TEST_F(UnitFixture, CombinedStatsAndCombatPower) {
  auto& ship = *user->Battlearks()->Items()[0];
  ship.SetHp(500);
  ship.SetDef(100);
  ship.SetAvd(25);
  ship.SetRep(4);
  ship.SetShortAtk(100);
  ship.SetShortAcc(350);
  ship.SetMiddleAcc(80);  // no middle shots: the accuracy counts 0
  auto& admiral = *user->Admirals()->Items()[0];
  admiral.SetHp(500);
  admiral.SetDef(500);  // per mille
  admiral.SetAvd(100);
  admiral.SetRep(6);
  admiral.SetShortAtk(1000);
  admiral.SetShortAcc(500);
  admiral.SetLuk(7);
  Unit unit(11, 21, nullptr);
  EXPECT_EQ(unit.Hp(), 1000);
  EXPECT_EQ(unit.Def(), 150);
  EXPECT_EQ(unit.ShortAtk(), 200);
  EXPECT_EQ(unit.ShortAcc(), 850);
  EXPECT_EQ(unit.MiddleAcc(), 0);
  EXPECT_EQ(unit.Luk(), 7);
  EXPECT_EQ(unit.Count(), (std::array<int32_t, 3>{1, 0, 0}));
  // s = 85, one term 0.85 x 200 = 170; a = 13; 15 + (1000 + 170 + 1300 + 1500)
  EXPECT_EQ(unit.TotalValue(), 3985);
  EXPECT_EQ(unit.Cost(), 14);
  EXPECT_TRUE(unit.IsUnitExist());

  // With one half missing, the unit's combat power is that of the record it has. The ship's
  // defence stays at 100, since there is no admiral to raise it.
  Unit shipOnly(0, 21, nullptr);
  EXPECT_EQ(shipOnly.TotalValue(), ship.TotalValue());
  EXPECT_EQ(shipOnly.Def(), 100);
  // Accuracy needs a ship with shots, so the admiral's 500 alone gives 0. The cost of 4 still
  // counts.
  Unit admiralOnly(11, 0, nullptr);
  EXPECT_EQ(admiralOnly.TotalValue(), admiral.TotalValue());
  EXPECT_EQ(admiralOnly.ShortAcc(), 0);
  EXPECT_EQ(admiralOnly.Cost(), 4);
  EXPECT_FALSE(admiralOnly.IsUnitExist());
  Unit support(-1, -1, nullptr);
  EXPECT_TRUE(support.IsSupport);
  EXPECT_EQ(support.TotalValue(), 0);
}

TEST_F(UnitFixture, EqualityByRecordIdsAndDeckValue) {
  auto deck = MakeDeck({{{11, 21}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, 0);
  auto same = deck->Clone();
  // Units a and b hold the same ids but different deck objects, which are equal until one of them
  // is renamed. Id 404 has no record and so equals id 0.
  Unit a(11, 21, deck), b(11, 21, same), c(11, 22, deck), missing(404, 21, deck), empty(0, 21, deck);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a.Equals(c));
  EXPECT_TRUE(missing.Equals(empty));  // a missing record counts as 0
  // Unit b refers to this deck object, so renaming it afterwards is enough to make the two units
  // differ.
  same->SetName("other");
  EXPECT_FALSE(a.Equals(b));
}

}  // namespace
}  // namespace kavro::api::types::user
