/*
 * Pins the texts, stat cuts, caps, costs, luck, colours and steering of master admirals on small
 * rows built in place. Tests that need no tables work on admirals alone, while AdmiralLookupTest
 * fills an All object and installs it before each test. Expected errors and warnings are read back
 * through LogCapture.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "data/data_context.h"
#include "data/master/admiral_colors.h"
#include "data/master/master_test_fixture.h"
#include "data/master/status_text.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

using namespace testing;

// Inputs are tenths of a percent. Halves round away from zero, so 155 gives 16% and -155 gives
// -16%, while 154 gives 15%. Trailing zeros are dropped: 1000 shows as ×2.
TEST(StatusTextTest, MultipliersAndPercents) {
  struct Case {
    int32_t x;
    const char* multiplier;
    const char* percent;
  } cases[] = {
      {150, "×1.15", "15%"}, {155, "×1.16", "16%"}, {0, "×1", "0%"},      {5, "×1.01", "1%"},
      {154, "×1.15", "15%"}, {-155, "×0.85", "-16%"}, {-4, "×1", "0%"}, {1000, "×2", "100%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(data::MultiplierText(c.x), c.multiplier) << c.x;
    EXPECT_EQ(data::PercentText(c.x), c.percent) << c.x;
  }
}

// At the top level each stat reaches its full value, so only the size flags change the result.
// Medium keeps short and middle, no size clears all three, and large brings long back.
TEST(AdmiralTest, StatusCutsRangesFromTheLongEnd) {
  auto a = MakeAdmiral(1, 1);  // rarity 1: level 30 is the top
  a->SetHp(500);
  a->SetDef(150);
  a->SetShortAtk(10);
  a->SetMiddleAtk(20);
  a->SetLongAtk(30);
  a->SetShortAcc(11);
  a->SetMiddleAcc(21);
  a->SetLongAcc(31);
  a->SetMediumShip(true);
  auto s = a->GetStatus(30, 0);
  EXPECT_EQ(s.Hp, 500);
  EXPECT_EQ(s.ShortAtk, 10);
  EXPECT_EQ(s.MiddleAcc, 21);
  EXPECT_EQ(s.LongAtk, 0);
  EXPECT_EQ(s.LongAcc, 0);
  a->SetMediumShip(false);
  s = a->GetStatus(30, 0);
  // The inputs are not negative, so a sum of 0 proves that each of the six fields is 0.
  EXPECT_EQ(s.ShortAtk + s.MiddleAtk + s.LongAtk + s.ShortAcc + s.MiddleAcc + s.LongAcc, 0);
  EXPECT_EQ(s.Def, 150);
  a->SetLargeShip(true);
  EXPECT_EQ(a->GetStatus(30, 0).LongAtk, 30);

  // The lowest status reads the Min fields, so MinDef is set besides Def. MinHp is left unset and
  // shows as 0.
  a->SetMinDef(150);
  a->SetMinAvd(0);
  Admiral::StatusDisplay d = a->StatusMinDisplay();
  EXPECT_EQ(d.Def, "×1.15");
  EXPECT_EQ(d.Avd, "0%");
  EXPECT_EQ(d.Hp, "0");
}

TEST(AdmiralTest, Texts) {
  Admiral a;
  // The tag stands at both ends of the name to show that each occurrence is removed, not just the
  // first.
  a.SetName("[兵装]-リラ[兵装]-");
  a.SetEnglishName("Lira ärm-2");
  a.SetRarity(4);
  EXPECT_EQ(a.SimpleNameDisplay(), "リラ");
  EXPECT_EQ(a.ENGLISH_NAME(), "LIRA äRM-2");  // ASCII letters only
  EXPECT_EQ(a.ColummNameDisplay(), "【★4】[兵装]-リラ[兵装]-");
  EXPECT_EQ(a.RarityStars(), "★★★★");
  EXPECT_EQ(a.RarityDisplay(), "レアリティ4");
  EXPECT_EQ(a.ArmamentTypeDisplay(), "NORMAL");
  a.ArmamentType() = {TagType::ArmamentArmament};
  EXPECT_EQ(a.ArmamentTypeDisplay(), "ARMAMENT");

  a.SetSmallShip(true);
  a.SetMediumShip(true);
  a.SetLargeShip(true);
  EXPECT_EQ(a.ShipType(), "小型艦 / 中型艦");
  a.Ship() = {TagType::ShiptypeM};
  EXPECT_EQ(a.SpecialtyShipName(), "中型艦");

  // Tags go in as End, All, Elect and texts come out as All, Elect, End, so the list order has no
  // effect.
  a.Faction() = {TagType::FactionEnd, TagType::FactionAll, TagType::FactionElect};
  EXPECT_EQ(a.FactionName(), "全人類移民派 / 選民移民派 / 終末派");
  EXPECT_EQ(a.AbbreviationFactionName(), "全人派 / 選民派 / 終末派");
  EXPECT_EQ(a.CrestName(), "GREEN CREST / BLUE CREST / RED CREST");
  EXPECT_EQ(a.FactionNameTag(), "All");
  a.Faction() = {TagType::FactionEnd, TagType::FactionElect};
  EXPECT_EQ(a.FactionNameTag(), "Elect");
  EXPECT_EQ(a.SkillPointFactionNameTag(), "BlueCrest");
  a.Faction() = {};
  EXPECT_EQ(a.FactionNameTag(), "");
  EXPECT_EQ(a.FactionName(), "");
}

// Cases sit on both sides of band edges, such as 100 and 101 or -500 and -501. The last one is the
// smallest int32_t, written as a subtraction because 2147483648 does not fit the type.
TEST(AdmiralTest, AttributeBands) {
  struct Case {
    int32_t attribute;
    const char* type;
  } cases[] = {{1, "Light1"},   {100, "Light1"}, {101, "Light2"}, {500, "Light5"}, {501, "Light1"},
               {-1, "Dark1"},   {-100, "Dark1"}, {-101, "Dark2"}, {-500, "Dark5"}, {-501, "Light1"},
               {0, "Light1"},   {-2147483647 - 1, "Light1"}};
  for (const auto& c : cases) {
    Admiral a;
    a.SetAttribute(c.attribute);
    EXPECT_EQ(a.AttributeType(), c.type) << c.attribute;
  }
}

TEST(AdmiralTest, ArcanaNamesKeepTheTwentyOneNames) {
  Admiral a;
  // The second arcana is listed first, yet the main one leads the name, because each is found by
  // its number range.
  a.Type() = {TagType::SubArcana03, TagType::Arcana14};
  EXPECT_EQ(a.ArcanaType(), TagType::Arcana14);
  EXPECT_EQ(a.SubArcanaType(), TagType::SubArcana03);
  EXPECT_EQ(a.ArcanaName(), "節制 / 女教皇");
  a.Type() = {TagType::Arcana22};
  EXPECT_EQ(a.ArcanaName(), "");
  a.Type() = {TagType::SubArcana03};  // a second arcana without a first shows nothing
  EXPECT_EQ(a.ArcanaName(), "");
  EXPECT_EQ(Admiral::GetArcanaName(TagType::Arcana01), "愚者");
  EXPECT_EQ(Admiral::GetArcanaName(TagType::Arcana13), "刑死者");
  EXPECT_EQ(Admiral::GetArcanaName(TagType::SubArcana21), "世界");
  EXPECT_EQ(Admiral::GetArcanaName(TagType::SubArcana22), "");
  EXPECT_EQ(Admiral::GetArcanaName(TagType::FactionAll), "");
}

TEST(AdmiralTest, Colours) {
  Admiral a;
  a.SetImageColor(AdmiralColor::Red);
  EXPECT_EQ(AdmiralColorOf(a), (data::Color32{229, 48, 31, 255}));
  // None of these values has a colour of its own, so all three end in the default branch.
  for (int32_t c : {0, 10, 99}) {
    a.SetImageColor(static_cast<AdmiralColor>(c));
    EXPECT_EQ(AdmiralColorOf(a), (data::Color32{0, 0, 0, 255})) << c;
  }
  a.Faction() = {TagType::FactionEnd, TagType::FactionElect};
  EXPECT_EQ(CircleColorOf(a), (data::Color32{87, 167, 252, 255}));
  a.Faction() = {};
  // The capture must exist before CircleColorOf runs, or the warning would be missed.
  base::LogCapture log;
  EXPECT_EQ(CircleColorOf(a), (data::Color32{0, 0, 0, 255}));
  EXPECT_TRUE(log.Contains(base::Level::kWarning, "派閥が設定されていません！！"));
}

// Each case is checked from the admiral's side and from the battleark's, so changing one rule
// without the other fails here.
TEST(AdmiralTest, SteeringFromBothSides) {
  struct Case {
    bool small, medium, large;
    int32_t rarity;
    std::vector<TagType> shipType, joinShip;
    bool steerable;
  } cases[] = {
      {true, false, false, 1, {TagType::ShiptypeS}, {}, true},
      {false, true, false, 6, {TagType::ShiptypeS}, {}, false},  // no size in common
      {true, true, true, 6, {TagType::ShiptypeC}, {}, false},
      {false, false, true, 2, {TagType::ShiptypeL}, {TagType::Admiral4, TagType::Admiral2}, true},
      {false, false, true, 1, {TagType::ShiptypeL}, {TagType::Admiral5, TagType::Admiral1}, true},
      {false, false, true, 1, {TagType::ShiptypeL}, {TagType::Admiral3, TagType::Admiral1}, true},
      {false, false, true, 1, {TagType::ShiptypeL}, {TagType::Admiral1, TagType::Admiral6}, true},
      {false, false, true, 4, {TagType::ShiptypeL}, {TagType::Admiral5}, false},
      {false, false, true, 5, {TagType::ShiptypeL}, {TagType::Admiral5}, true},
      {false, false, true, 6, {TagType::ShiptypeL}, {TagType::RudColorRed}, false},
      {false, true, false, 6, {TagType::ShiptypeM}, {TagType::Admiral6}, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    Admiral a;
    a.SetSmallShip(c.small);
    a.SetMediumShip(c.medium);
    a.SetLargeShip(c.large);
    a.SetRarity(c.rarity);
    Battleark b;
    b.ShipType() = c.shipType;
    b.JoinShip() = c.joinShip;
    EXPECT_EQ(a.GetIsSteerable(&b), c.steerable) << i;
    EXPECT_EQ(b.GetIsSteerable(&a), c.steerable) << i;
  }
  EXPECT_TRUE(Admiral().GetIsSteerable(nullptr));
  EXPECT_TRUE(Battleark().GetIsSteerable(nullptr));
}

// Installs a small master data set of passives, level caps, crest costs and evolution ranks. The
// tests also rely on what it leaves out, such as bond caps and a level cap for rarity 6.
class AdmiralLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    all = std::make_shared<All>();
    auto& passives = all->MutablePassives().Items();
    passives.push_back(MakePassive(7));
    passives.push_back(MakePassive(8));
    // Naming the tuple type on the first entry lets the remaining braces convert to it. Rarity 3
    // gets three caps, so the choice among them can be tested.
    for (auto [r, s, cap] : {std::tuple{3, 0, 50}, {3, 1, 60}, {3, 2, 70}, {4, 0, 80}})
      all->MutableAdmiralMaxLevel().Items().push_back(MakeCap(r, s, cap));
    // Rarity 5 is priced twice, so using its second row would turn the sum checked below from 60
    // into 119.
    for (auto [rarity, cost] : {std::pair{2, 10}, {5, 40}, {5, 99}}) {
      auto row = std::make_shared<Crest>();
      row->SetRarity(rarity);
      row->SetCost(cost);
      all->MutableCrest().Items().push_back(row);
    }
    // The ranks are unsorted: reading the last row instead of the highest would give 2, not 3.
    for (int32_t rank : {3, 1, 2}) {
      auto row = std::make_shared<AdmiralEvolutionRank>();
      row->SetAdmiralId(1);
      row->SetRank(rank);
      all->MutableAdmiralEvolutionRank().Items().push_back(row);
    }
    context.SetMaster(all);
  }
  std::shared_ptr<All> all;
  data::ScopedDataContext context;
};

TEST_F(AdmiralLookupTest, BadgesCapsCostsAndStages) {
  auto a = MakeAdmiral(1, 3);
  a->PersonalBadge() = {8, 999, 7};
  a->SetLeaderBadge(7);
  base::LogCapture log;
  auto badges = a->PersonalBadgePassives();
  ASSERT_EQ(badges.size(), 3u);
  EXPECT_EQ(badges[0]->Id(), 8);
  EXPECT_EQ(badges[1], nullptr);  // logged, left for the caller to skip
  EXPECT_EQ(badges[2]->Id(), 7);
  EXPECT_TRUE(log.Contains(base::Level::kError, "PassiveId: 999"));
  EXPECT_EQ(a->LeaderBadgePassive()->Id(), 7);
  EXPECT_TRUE(a->HasLeaderBadge());
  a->SetLeaderBadge(0);
  EXPECT_EQ(a->LeaderBadgePassive(), nullptr);

  EXPECT_EQ(a->MaxLevel(), 70);  // the last cap row of the rarity
  EXPECT_EQ(a->MaxEvolveStage(), 3);
  EXPECT_EQ(a->NextEvolveStage(2), 3);
  EXPECT_EQ(a->NextEvolveStage(3), 3);
  // Admiral 2 has no rank rows, so its maximum is 0 and stage 0 has nowhere to go.
  EXPECT_EQ(MakeAdmiral(2)->MaxEvolveStage(), 0);
  EXPECT_EQ(MakeAdmiral(2)->NextEvolveStage(0), 0);
  // This tag stops growth, which overrides the rarity 3 cap of 70 checked above.
  a->Sex() = {TagType::SexMendako};
  EXPECT_FALSE(a->CanGrowth());
  EXPECT_EQ(a->MaxLevel(), 1);

  // Drops the earlier error about passive 999, so the count below covers the missing cap row
  // alone.
  log.Clear();
  EXPECT_EQ(MakeAdmiral(3, 6)->MaxLevel(), 1);  // no cap row: neutral, never a throw
  EXPECT_EQ(log.Count(base::Level::kError), 1u);
  EXPECT_EQ(MakeAdmiral(3)->MaxAdmiralBound(), std::nullopt);

  // Crests: the first row of a rarity prices it; an unpriced rarity costs nothing.
  std::vector<std::shared_ptr<Admiral>> materials{MakeAdmiral(5, 2), MakeAdmiral(6, 2), MakeAdmiral(7, 5),
                                                  MakeAdmiral(8, 6), nullptr};
  // The sum is 10 + 10 + 40, with 0 for the unpriced rarity 6 and nothing for the null.
  EXPECT_EQ(Admiral::PowerupCostSum(materials), 60);
}

TEST(AdmiralTest, LuckPreview) {
  auto same6 = MakeAdmiral(10, 6);
  auto other6 = MakeAdmiral(11, 6);
  auto same7 = MakeAdmiral(10, 7);
  // A matching material of rarity 6 is worth 5, so 20 + 5 + 5 = 30.
  EXPECT_EQ(Admiral::PreviewLuk(20, 10, false, {same6, same6}), 30);
  EXPECT_EQ(Admiral::PreviewLuk(20, 10, false, {other6}), 20);
  EXPECT_EQ(Admiral::PreviewLuk(98, 10, false, {same6, same6, same6}), 113);  // not cut at 100
  EXPECT_EQ(Admiral::PreviewLuk(100, 10, true, {same6}), 100);
  // The rarity 7 material matches by id but its gain is 0, and the null is skipped.
  EXPECT_EQ(Admiral::PreviewLuk(20, 10, false, {same7, nullptr}), 20);
  int32_t expected[] = {0, 1, 1, 1, 2, 3, 5, 0};
  for (int32_t r = 0; r <= 7; ++r) EXPECT_EQ(Admiral::MinLukUp(r), expected[r]) << r;
}

// The numbers 399999 and 400000 sit on either side of the limit, and the result keeps the list's
// order instead of sorting by No.
TEST(AdmiralTest, DisplayListLeavesOutHighNumbers) {
  Admirals list;
  for (int32_t no : {399999, 400000, 1}) {
    auto a = MakeAdmiral(no);
    a->SetNo(no);
    list.Items().push_back(a);
  }
  auto shown = list.DisplayAdmirals();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->No(), 399999);
  EXPECT_EQ(shown[1]->No(), 1);
  // The row left out of display can still be looked up by id.
  EXPECT_EQ(list[400000]->No(), 400000);
}

}  // namespace
}  // namespace kavro::api::types::master
