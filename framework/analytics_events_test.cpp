/*
 * Runs the game events against a small master store and player store and checks the names and
 * parameters that reach the sink. The helpers build units, rewards and both stores, and the
 * fixture installs them with a logged-in session and the development project so that the gate is
 * open. One test follows a present through the matching of its rewards, the other pins the layout
 * of a battle result.
 */
#include <gtest/gtest.h>

#include "data/data_context.h"
#include "engine/platform/analytics_sink.h"
#include "framework/framework_services.h"
#include "framework/analytics.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"
#include "kavro/types/user.msg.h"

namespace core {
namespace {

namespace types = kavro::api::types;
using engine::platform::AnalyticsParameter;
using engine::platform::AnalyticsSink;

std::shared_ptr<types::user::Admiral> UserAdmiral(std::int64_t id, std::int32_t masterId, std::int32_t level) {
  auto unit = std::make_shared<types::user::Admiral>();
  unit->SetId(id);
  unit->SetAdmiralId(masterId);
  unit->SetLevel(level);
  return unit;
}

std::shared_ptr<types::Reward> Reward(types::RewardType type, std::int32_t id, std::int32_t count) {
  auto reward = std::make_shared<types::Reward>();
  reward->SetType(type);
  reward->SetId(id);
  reward->SetCount(count);
  return reward;
}

// The store: admirals 7 and 8, items 1 (a prism) and 5; the player's admirals 500 and 901 of
// master 7 and 900 of master 8.
std::shared_ptr<types::master::All> Master() {
  auto all = std::make_shared<types::master::All>();
  // Names are made from the ids, so an expected "Admiral7" shows which row was looked up.
  for (std::int32_t id : {7, 8}) {
    auto row = std::make_shared<types::master::Admiral>();
    row->SetId(id);
    row->SetName("Admiral" + std::to_string(id));
    all->MutableAdmirals().Items().push_back(row);
  }
  for (std::int32_t id : {1, 5}) {
    auto row = std::make_shared<types::master::Item>();
    row->SetId(id);
    row->SetNotationName("Item" + std::to_string(id));
    // This detail id makes item 1 a prism, so its rewards take the currency branch of GetItem
    // while item 5 takes the plain one.
    if (id == 1) row->SetDetailId(types::master::ItemDetail::RavEzede1);
    all->MutableItems().Items_().push_back(row);
  }
  return all;
}

std::shared_ptr<types::user::All> User() {
  auto all = std::make_shared<types::user::All>();
  // Unit 500 stands first, so a search that stopped at the first match for master 7 would return
  // it instead of 901.
  for (auto unit : {UserAdmiral(500, 7, 3), UserAdmiral(900, 8, 1), UserAdmiral(901, 7, 1)}) {
    all->MutableAdmirals().Items().push_back(unit);
  }
  return all;
}

struct LoggedIn : FrameworkServices {
  bool IsLogin() override { return true; }
};

class AnalyticsEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AnalyticsSink::SetProjectId(std::string(Analytics::kDevelopmentProject));
  }
  // Declared ahead of `services`, which holds its address; members are destroyed in reverse order,
  // so the session outlives it.
  LoggedIn session;
  ScopedFrameworkServices services{&session};
  kavro::data::ScopedDataContext data{Master(), User()};
};

TEST_F(AnalyticsEventsTest, UnitRewardsAreMatchedByMasterId) {
  types::user::Present present;
  present.SetDetailId(42);
  present.SetName("gift");
  // Three of the six rewards log nothing: no unit has master id 99, the first item 5 has count 0,
  // and item 500 has no row. With the present itself that leaves four events, in reward order.
  present.Reward() = {Reward(types::RewardType::Admiral, 7, 1), Reward(types::RewardType::Admiral, 99, 1),
                      Reward(types::RewardType::Item, 5, 0), Reward(types::RewardType::Item, 1, 50),
                      Reward(types::RewardType::Item, 5, 2), Reward(types::RewardType::Item, 500, 2)};
  Analytics::GetPresent(present);
  auto events = AnalyticsSink::Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].name, "present");
  EXPECT_EQ(events[1].name, "get_admiral");
  EXPECT_EQ(events[1].parameters,
            (std::vector<AnalyticsParameter>{{"name", std::string("Admiral7")},
                                             {"id", std::int64_t{7}},
                                             {"user_id", std::int64_t{901}},
                                             {"level", std::int64_t{1}},
                                             {"from", std::string("Present")}}));
  EXPECT_EQ(events[2].name, AnalyticsSink::kEventEarnVirtualCurrency);  // prism item of amount 50
  EXPECT_EQ(events[3].name, "get_item");
  EXPECT_EQ(events[3].parameters[0], (AnalyticsParameter{"name", std::string("Item5")}));
}

TEST_F(AnalyticsEventsTest, BattleResultsWriteListsAsText) {
  types::master::Stage stage;
  stage.SetId(1001);
  stage.SetParentId(10);
  stage.SetName("1-1");
  Analytics::BattleWin(stage, {101, 102, 103}, {}, {5}, {}, 0, -1, {3, 4}, 2);
  auto events = AnalyticsSink::Events();
  ASSERT_EQ(events.size(), 1u);
  const auto& p = events[0].parameters;
  // Three stage parameters and eight of the battle. "turns" is the seventh of those eight, hence
  // index 9.
  ASSERT_EQ(p.size(), 11u);
  EXPECT_EQ(p[2], (AnalyticsParameter{"parent_id", std::int64_t{10}}));
  EXPECT_EQ(p[3], (AnalyticsParameter{"admiral_ids", std::string("[101,102,103]")}));
  EXPECT_EQ(p[4], (AnalyticsParameter{"battleark_ids", std::string("[]")}));
  EXPECT_EQ(p[9], (AnalyticsParameter{"turns", std::string("[3,4]")}));
  // Text, not an integer, as BattleResult converts this count.
  EXPECT_EQ(p[10], (AnalyticsParameter{"continue_count", std::string("2")}));
}

}  // namespace
}  // namespace core
