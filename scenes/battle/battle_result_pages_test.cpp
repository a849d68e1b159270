// The win's result pages from the records before and after the battle-end request.
#include "scenes/battle/battle_result_pages.h"

#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/user/user_test_fixture.h"
#include "engine/platform/analytics_sink.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::scenes::battle {
namespace {

namespace master = api::types::master;
namespace user = api::types::user;
using ui::battleresult::AdmiralType;
using ui::battleresult::ExperimentMeterData;
using ui::battleresult::LevelUpDetailData;
using Meters = std::vector<ExperimentMeterData>;

// Analytics events are sent for a logged-in player only.
struct PagesServices : core::FrameworkServices {
  // Overrides the login state so that the tests can count events without a real session.
  bool IsLogin() override { return true; }
};

// Sets up master tables, stage rewards and the player's values before the battle; each test adds
// the admirals it needs. The deck lists in `_before` stay unset until a test fills them, and
// Admirals returns null while either one is unset.
class BattleResultPagesTest : public ::testing::Test {
 protected:
  PagesServices _services;
  // Declared after `_services` because it holds its address: members are built in order of
  // declaration and destroyed in reverse, so the services outlive their installation.
  core::ScopedFrameworkServices _installed{&_services};

  void SetUp() override {
    engine::platform::AnalyticsSink::SetProjectId(std::string(core::Analytics::kDevelopmentProject));
    _master = user::testing::MasterWithTables();
    auto row = user::testing::FlatAdmiral(5);
    row->SetName("提督A");
    row->SetImageId("Admiral/5/");
    _master->Admirals()->Items().push_back(row);
    _master->Battlearks()->Items().push_back(user::testing::FlatBattleark(8));
    // Level 1 needs 100 points, level 2 needs 200 and level 3 needs 300, each counted from 0
    // within the level.
    for (int32_t level : {1, 2, 3}) {
      auto info = std::make_shared<master::LevelInfo>();
      info->SetLevel(level);
      info->SetRarity(3);
      info->SetNextLevelExperiment(100 * level);
      _master->AdmiralLevel()->Items().push_back(info);
    }
    // Bond curve 0: 10 points to level 2, the top.
    for (auto [level, next] : {std::pair{1, 10}, std::pair{2, 0}}) {
      auto info = std::make_shared<master::AdmiralBondLevelInfo>();
      info->SetLevel(level);
      info->SetNextLevelExperiment(next);
      _master->AdmiralBondLevel()->Items().push_back(info);
    }
    auto players = std::make_shared<master::PlayerLevels>();
    // Player levels are cumulative: each level's lower bound equals the upper bound of the one
    // before, so level 2 spans 100 to 250.
    for (auto [level, current, next] : {std::tuple{1, 0, 100}, std::tuple{2, 100, 250}, std::tuple{3, 250, 500}}) {
      auto info = std::make_shared<master::PlayerLevelInfo>();
      info->SetLevel(level);
      info->SetCurrentLevelExperiment(current);
      info->SetNextLevelExperiment(next);
      players->Items().push_back(info);
    }
    _master->SetPlayerLevel(players);
    // The stage's shares, subtracted from the gains to get the bonuses: 50 for the player, 40 for
    // an admiral and 3 for its bond.
    _stage.SetPlayerExp(50);
    _stage.SetAdmiralExp(40);
    _stage.SetBondExp(3);

    _before.Level = 1;
    _before.ExperimentPoint = 40;
    _before.Cost = 30;
    _before.MaxStamina = 50;
  }
  // Recorded events are kept in static state, so without the reset they could carry over into the
  // next test's counts.
  void TearDown() override {
    core::Analytics::Reset();
    engine::platform::AnalyticsSink::Reset();
  }

  // Each admiral built here uses master row 5 whatever its own id, so they share the name, image
  // and level curve set up above.
  static std::shared_ptr<user::Admiral> Admiral(int64_t id, int32_t level, int32_t exp, int32_t bonds, int32_t bondExp) {
    auto a = user::testing::PlayerAdmiral(id, 5, level);
    a->SetExperimentPoint(exp);
    a->SetBondsLevel(bonds);
    a->SetBondsExperimentPoint(bondExp);
    return a;
  }
  // The answer's store: the profile, the deck (slot 0 the flagship) and the records after.
  std::shared_ptr<api::types::RpcResult> After(int32_t level, int32_t exp, int32_t cost, int32_t stamina,
                                              std::vector<std::shared_ptr<user::Admiral>> admirals) {
    auto all = user::testing::UserWithLists();
    all->SetUser(std::make_shared<user::User>());
    all->Profile()->SetLevel(level);
    all->Profile()->SetExperimentPoint(exp);
    all->Profile()->SetCost(cost);
    all->Profile()->SetMaxStamina(stamina);
    auto deck = std::make_shared<user::Deck>();
    deck->SetDeckNo(1);
    for (size_t i = 0; i < admirals.size(); ++i) {
      // The battleark's id is the admiral's plus 100. The same rule is used for the record added
      // below, which lets the deck's ids be found in the list.
      deck->SetUnit(static_cast<int32_t>(i), admirals[i]->Id(), 100 + admirals[i]->Id());
      all->Admirals()->Items().push_back(admirals[i]);
      all->Battlearks()->Items().push_back(user::testing::PlayerBattleark(100 + admirals[i]->Id(), 8));
    }
    deck->SetFlagShip(0);
    all->Decks()->Items().push_back(deck);
    auto result = std::make_shared<api::types::RpcResult>();
    result->SetUser(all);
    return result;
  }
  // Only the names are kept, in the sink's order, as the tests just count how often an event
  // occurs.
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& e : engine::platform::AnalyticsSink::Events()) out.push_back(e.name);
    return out;
  }

  std::shared_ptr<master::All> _master;
  master::Stage _stage;
  BattleResultBefore _before;
};

TEST_F(BattleResultPagesTest, ThePlayersGaugeHasASegmentPerLevel) {
  // `_master` reaches the code under test only through this context, so the level bounds expected
  // below depend on it being in place.
  data::ScopedDataContext context(_master);
  // No level change: one segment from the old to the new experience, no lines.
  auto same = BattleResultPages::Master(_before, *After(1, 90, 30, 50, {}), _stage);
  // The bonus is 90 - 50 - 40 = 0: the whole gain came from the stage.
  EXPECT_EQ(same->ExpData->NormalExperiment->ExperimentMeters, (Meters{{1, 100, 0, 40, 90, 0}}));
  EXPECT_TRUE(same->LvData->Details.empty());
  EXPECT_TRUE(same->LvData->DetailTexts.empty());
  EXPECT_EQ(same->LvData->AdmiralType, AdmiralType::Master);
  EXPECT_EQ(same->ExpData->FaceImageString, "Battle/Hallam/Default/");
  // The player has no bonds, so Master leaves that gauge unset instead of giving it an empty one.
  EXPECT_FALSE(same->ExpData->BondsExperiment);

  // Two levels: the top of the first, the whole second, the start of the third.
  auto rose = BattleResultPages::Master(_before, *After(3, 300, 32, 50, {}), _stage);
  // The gain is 260 and the stage's share 50, so 210 stands in each of the segments.
  EXPECT_EQ(rose->ExpData->NormalExperiment->ExperimentMeters,
            (Meters{{1, 100, 0, 40, 100, 210}, {2, 250, 100, 100, 250, 210}, {3, 500, 250, 250, 300, 210}}));
  // The maximum stamina stays at 50, so there is no AP line, while the recovery text below still
  // appears.
  EXPECT_EQ(rose->LvData->Details, (std::vector<LevelUpDetailData>{{"マスターレベル", 1, 3}, {"COST", 30, 32}}));
  EXPECT_EQ(rose->LvData->DetailTexts, (std::vector<std::string>{"AP が全回復しました"}));
  EXPECT_EQ(rose->ExpData->NormalExperiment->StartLevel, 1);
  EXPECT_EQ(rose->ExpData->NormalExperiment->EndLevel, 3);
}

TEST_F(BattleResultPagesTest, AdmiralGaugesRestartEachLevelAndOnlyTheFlagshipHasABonus) {
  // Admiral 41 rises in both level and bond, and 42 keeps both, so the two branches of
  // LevelSegments are covered in one call.
  _before.Admirals = std::vector{Admiral(41, 1, 80, 1, 5), Admiral(42, 2, 10, 2, 0)};
  // The ids follow the 100 + admiral id rule of After, and the levels match on both sides, so no
  // battleark rise comes into play.
  _before.Battlearks = std::vector{user::testing::PlayerBattleark(141, 8), user::testing::PlayerBattleark(142, 8)};
  auto answer = After(1, 90, 30, 50, {Admiral(41, 2, 30, 2, 0), Admiral(42, 2, 60, 2, 0)});
  data::ScopedDataContext context(_master, answer->User());  // the merged store
  auto result = BattleResultPages::Admirals(_before, *answer, _stage, 1);
  ASSERT_TRUE(result);
  ASSERT_EQ(result->ExpList.size(), 2u);

  // The flagship rose a level: 20 + 30 gained, 40 of it the stage's, so a bonus of 10.
  const auto& flag = *result->ExpList[0];
  EXPECT_TRUE(flag.IsFlagShip);
  EXPECT_TRUE(flag.IsUnit);
  EXPECT_EQ(flag.CharacterName, "提督A");
  EXPECT_EQ(flag.FaceImageString, "Admiral/5/");
  EXPECT_EQ(flag.NormalExperiment->ExperimentMeters, (Meters{{1, 100, 0, 80, 100, 10}, {2, 200, 0, 0, 30, 10}}));
  EXPECT_EQ(flag.NormalExperiment->StrBeforeLevelText, "LV.");
  EXPECT_EQ(flag.NormalExperiment->StrBeforeFlagShipText, "FLAGSHIP BONUS ");
  // Its bond level reached the top: the new level starts at 0 and shows 1 of 1; the bonus
  // counts the 5 points really gained, 2 beyond the stage's 3.
  EXPECT_EQ(flag.BondsExperiment->ExperimentMeters, (Meters{{1, 10, 0, 5, 10, 2}, {2, 1, 0, 0, 1, 2}}));
  EXPECT_EQ(flag.BondsExperiment->StrBeforeLevelText, "絆LV.");

  // The other kept its levels: one segment each, no bonus, and at the top bond level no 1 of 1.
  const auto& other = *result->ExpList[1];
  EXPECT_FALSE(other.IsFlagShip);
  // This admiral gained 50 points, 10 more than the stage's 40, so the 0 shows that the flagship
  // check and not the size of the gain holds the bonus back.
  EXPECT_EQ(other.NormalExperiment->ExperimentMeters, (Meters{{2, 200, 0, 10, 60, 0}}));
  EXPECT_EQ(other.BondsExperiment->ExperimentMeters, (Meters{{2, 0, 0, 0, 0, 0}}));

  // Only the risen admiral has a level-up page; each rise is logged once.
  ASSERT_EQ(result->LevelUpList.size(), 1u);
  EXPECT_EQ(result->LevelUpList[0]->Details,
            (std::vector<LevelUpDetailData>{{"アドミラルレベル", 1, 2}, {"絆レベル", 1, 2}}));
  EXPECT_EQ(result->LevelUpList[0]->StandingImageString, "Admiral/5/");
  EXPECT_TRUE(result->LevelUpList[0]->DetailTexts.empty());
  auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "level_up_admiral"), 1);
  // Bond events are sent per level passed, so the single event here comes from the one step from 1
  // to 2.
  EXPECT_EQ(std::count(events.begin(), events.end(), "bonds_up_admiral"), 1);
}

// The flagship is found by its deck slot, whatever empty slots stand before it.
TEST_F(BattleResultPagesTest, TheFlagshipIsTheAdmiralOfTheFlagshipSlot) {
  // One deck layout with its flagship slot and the id of the admiral that must carry the flag.
  struct Case {
    std::vector<int64_t> slots;  // admiral id per slot, 0 for an empty slot
    int32_t flagShip;
    int64_t flagged;
  };
  // With {0, 42, 43} and slot 2 the flagship is second in the list of records, and with only slot
  // 5 filled it is first. Taking the list position for the slot would fail in both; the layouts
  // without a gap before the flagship serve as the plain case.
  const Case cases[] = {
      {{41, 42, 43}, 0, 41}, {{0, 42, 43}, 2, 43}, {{41, 0, 43}, 2, 43},
      {{0, 0, 0, 0, 0, 46}, 5, 46}, {{0, 42, 0, 44}, 3, 44}, {{41, 0, 43}, 0, 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("flagship slot " + std::to_string(c.flagShip));
    // Each case starts with fresh analytics state, as the fixture's TearDown runs only after the
    // last one.
    core::Analytics::Reset();
    auto all = user::testing::UserWithLists();
    all->SetUser(std::make_shared<user::User>());
    auto deck = std::make_shared<user::Deck>();
    deck->SetDeckNo(1);
    std::vector<std::shared_ptr<user::Admiral>> before;
    std::vector<std::shared_ptr<user::Battleark>> beforeArks;
    for (size_t i = 0; i < c.slots.size(); ++i) {
      const int64_t id = c.slots[i];
      // An empty slot sets no unit and adds no record on either side, so the lists close up while
      // the deck keeps the gap.
      if (id == 0) continue;
      deck->SetUnit(static_cast<int32_t>(i), id, 100 + id);
      all->Admirals()->Items().push_back(Admiral(id, 1, 80, 1, 5));
      all->Battlearks()->Items().push_back(user::testing::PlayerBattleark(100 + id, 8));
      // The same admiral with 10 points before and 80 after, at an unchanged level, gives a single
      // segment and a gain of 70.
      before.push_back(Admiral(id, 1, 10, 1, 0));
      beforeArks.push_back(user::testing::PlayerBattleark(100 + id, 8));
    }
    deck->SetFlagShip(c.flagShip);
    all->Decks()->Items().push_back(deck);
    api::types::RpcResult answer;
    answer.SetUser(all);
    _before.Admirals = before;
    _before.Battlearks = beforeArks;
    // Built anew for each case because the store differs; it is released at the end of the loop
    // body.
    data::ScopedDataContext context(_master, all);
    auto result = BattleResultPages::Admirals(_before, answer, _stage, 1);
    ASSERT_TRUE(result);
    // Comes before the inner loop as an assertion, since the loop indexes ExpList by the positions
    // in `before`.
    ASSERT_EQ(result->ExpList.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
      const bool flagged = before[k]->Id() == c.flagged;
      EXPECT_EQ(result->ExpList[k]->IsFlagShip, flagged) << "admiral " << before[k]->Id();
      // 70 points gained, 40 of them the stage's: the bonus is the flagship's alone.
      EXPECT_EQ(result->ExpList[k]->NormalExperiment->ExperimentMeters.back().BonusValue(), flagged ? 30.0f : 0.0f);
    }
  }
}

TEST_F(BattleResultPagesTest, NoDeckBuildsNoAdmiralPages) {
  data::ScopedDataContext context(_master);
  // Only the battleark list is set, so the first call fails on the missing admiral list alone.
  _before.Battlearks = std::vector<std::shared_ptr<user::Battleark>>{};
  EXPECT_FALSE(BattleResultPages::Admirals(_before, *After(1, 90, 30, 50, {}), _stage, 1));  // none before
  _before.Admirals = std::vector<std::shared_ptr<user::Admiral>>{};
  // The store holds deck 1 only, so asking for deck 2 finds nothing even though both lists from
  // before are now set.
  EXPECT_FALSE(BattleResultPages::Admirals(_before, *After(1, 90, 30, 50, {}), _stage, 2));  // none after
  // An existing deck with no units is not a missing one: its lists are empty but set, so a result
  // is returned, with no panels in it.
  EXPECT_TRUE(BattleResultPages::Admirals(_before, *After(1, 90, 30, 50, {}), _stage, 1));
}

}  // namespace
}  // namespace kavro::scenes::battle
