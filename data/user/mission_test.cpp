/*
 * Tests mission sorting, clear targets, badges and remaining time against a small master table and
 * a clock fixed at kNow. Missions are built from an id, a count and a received flag, and with a
 * target of 1 a count of 1 is complete. Expected texts are compared exactly, including colour tags
 * and trailing spaces.
 */
#include "data/user/mission.h"

#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/remaining_time.h"
#include "data/user/user_test_fixture.h"

namespace kavro::api::types::user {
namespace {

using testing::kNow;

std::shared_ptr<master::Mission> Row(int32_t id, int32_t no, int32_t count = 1, int32_t addCount = 0) {
  auto row = std::make_shared<master::Mission>();
  row->SetId(id);
  row->SetNo(no);
  row->SetCount(count);
  row->SetAddCount(addCount);
  return row;
}

std::shared_ptr<MissionDetail> Detail(int32_t id, int32_t count, bool received = false) {
  auto d = std::make_shared<MissionDetail>();
  d->SetId(id);
  d->SetCount(count);
  // Having a received date at all is what marks the reward as claimed; the value 1 is arbitrary.
  if (received) d->MutableReceivedDate().SetSeconds(1);
  return d;
}

class MissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Rows 1 and 4 share number 1 to force a tie in sorting. Row 5 alone has a target that grows
    // with clears.
    _master->MutableMissions().Items() = {Row(1, 1), Row(2, 2), Row(3, 3), Row(4, 1), Row(5, 9, 3, 2)};
  }
  std::shared_ptr<master::All> _master = std::make_shared<master::All>();
  data::ScopedDataContext _context{_master, nullptr, kNow};
};

TEST_F(MissionTest, ListsSortStablyByThreeKeys) {
  Mission m;
  // Mission 1 is claimed and goes last, and 2 is incomplete at 0 of 1. Of the complete pair, 4 has
  // number 1 and so precedes 3 with number 3.
  m.DailyMission() = {Detail(1, 1, true), Detail(2, 0), Detail(3, 1), Detail(4, 1)};
  std::vector<int32_t> ids;
  for (const auto& d : m.DailyList()) ids.push_back(d->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{4, 3, 2, 1}));
  m.MainMission() = {Detail(3, 1), Detail(1, 1), Detail(4, 1)};  // 1 and 4 share no 1
  ids.clear();
  for (const auto& d : m.MainList()) ids.push_back(d->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 4, 3}));
}

TEST_F(MissionTest, TargetsGrowWithClears) {
  auto d = Detail(5, 5);
  // One clear raises the target from 3 to 3 + 2 * 1 = 5.
  d->SetClearCount(1);
  EXPECT_EQ(d->MasterCount(), 5);
  EXPECT_TRUE(d->IsComplete());
  EXPECT_TRUE(d->IsWaitingForReceive());
  d->SetCount(7);
  EXPECT_EQ(d->CountDisplay(), 5);
  d->SetCount(4);
  EXPECT_FALSE(d->IsComplete());
  auto orphan = Detail(99, 0);  // no master row: target 0, so complete
  EXPECT_EQ(orphan->MasterCount(), 0);
  EXPECT_TRUE(orphan->IsWaitingForReceive());
  EXPECT_EQ(MasterOf(*orphan), nullptr);
  EXPECT_EQ(orphan->RemainingTimeDisplay(), "残り 期限なし");
}

TEST_F(MissionTest, BadgesCountWaitingRewards) {
  Mission m;
  EXPECT_EQ(m.NotificationCountDisplay(), "");
  EXPECT_EQ(m.NotReceivedDailyMissionDisplay(), "");
  // Missions 1 and 2 meet their target of 1 and mission 3 does not, so two rewards wait.
  m.DailyMission() = {Detail(1, 1), Detail(2, 2), Detail(3, 0)};
  m.LoungeMission() = {Detail(1, 1), Detail(2, 1, true)};
  // The stage mission is complete and unclaimed, yet the total below stays at 2 daily + 1 lounge =
  // 3.
  m.StageMission() = {Detail(1, 1)};
  EXPECT_EQ(m.NotReceivedDailyMissionDisplay(), "02");
  EXPECT_EQ(m.NotReceivedLoungeMissionDisplay(), "01");
  EXPECT_EQ(m.NotReceivedWeeklyMissionDisplay(), "");
  EXPECT_EQ(m.NotificationCount(), 3);
  EXPECT_EQ(m.NotificationCountDisplay(), "03");
}

TEST_F(MissionTest, RemainingTimeAtItsBounds) {
  // Only the larger units are shown: days with hours, hours alone, or minutes alone, each rounded
  // down. The warning colour applies below 30 minutes, so 29:59 is coloured and exactly 30:00 is
  // not.
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {
      {2 * 86400 + 5 * 3600 + 600, "残り 2 日 5 時間 "},
      {2 * 86400 + 600, "残り 2 日 0 時間 "},
      {5 * 3600 + 59 * 60, "残り 5 時間"},
      {45 * 60, "残り 45 分"},
      {29 * 60 + 59, "<color=#FF4443>残り 29 分</color>"},
      {30 * 60, "残り 30 分"},
      {-600, "<color=#FF4443>残り 0 分</color>"},  // a passed deadline reads 0 minutes
  };
  const int64_t now = base::ToUnixSeconds(kNow);
  for (const auto& c : cases) {
    auto d = Detail(1, 0);
    d->MutableEndDate().SetSeconds(now + c.seconds);
    EXPECT_EQ(d->RemainingTimeDisplay(), c.text) << c.seconds;
  }
  // Without its own end_date a mission shows its master row's deadline.
  auto d = Detail(1, 0);
  EXPECT_EQ(d->RemainingTimeDisplay(), "残り 期限なし");
  // Item 0 is the row of mission 1. The existing detail picks up the change because the deadline
  // is looked up on each call.
  _master->MutableMissions().Items()[0]->MutableEndDate().SetSeconds(now + 3 * 3600);
  EXPECT_EQ(d->RemainingTimeDisplay(), "残り 3 時間");
  EXPECT_EQ(data::RemainingTimeText(base::TimeSpan(0, 0, 59, 59)), "残り 59 分");
}

}  // namespace
}  // namespace kavro::api::types::user
