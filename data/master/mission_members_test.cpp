/*
 * Checks the display members of a mission against a server clock fixed at kNow, and its number and
 * reward texts without any clock. Both tests reuse one Mission and overwrite its fields case by
 * case, so each expectation depends only on the values set just before it.
 */
#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"

namespace kavro::api::types::master {
namespace {

using ::base::DateTime;
using ::base::DateTimeKind;
using testing::Ts;

// 15:00 UTC is midnight in Japan, so the nine-hour shift also moves the date, from 1 July to 2
// July.
const DateTime kNow(2026, 7, 1, 15, 0, 0, 0, DateTimeKind::kUtc);

// Sets just the two fields that the reward members of a mission read.
std::shared_ptr<Reward> MakeReward(RewardType type, int32_t count) {
  auto r = std::make_shared<Reward>();
  r->SetType(type);
  r->SetCount(count);
  return r;
}

// The cases sit on the edges where the text changes form: days with hours from one day up, hours
// alone below that, minutes alone below one hour, and red below 30 minutes. 30:00 is still plain
// while 29:59 is red, and partial units are dropped, so 29:59 reads 29.
TEST(MasterMissionTest, RemainingTimeDisplay) {
  data::ScopedDataContext ctx(nullptr, nullptr, kNow);
  const std::string red = "<color=#FF4443>";
  struct Case {
    ::base::TimeSpan left;
    std::string text;
  } cases[] = {
      {::base::TimeSpan(2, 5, 10, 0), "残り 2 日 5 時間 "},
      {::base::TimeSpan(1, 0, 10, 0), "残り 1 日 0 時間 "},
      {::base::TimeSpan(23, 59, 0), "残り 23 時間"},
      {::base::TimeSpan(1, 0, 0), "残り 1 時間"},
      {::base::TimeSpan(0, 59, 0), "残り 59 分"},
      {::base::TimeSpan(0, 30, 0), "残り 30 分"},
      {::base::TimeSpan(0, 29, 59), red + "残り 29 分</color>"},
      {::base::TimeSpan(0, 0, 0), red + "残り 0 分</color>"},
      // Past the end: clamped to no time left.
      {::base::TimeSpan(0, -90, 0), red + "残り 0 分</color>"},
      {::base::TimeSpan(-3, 0, 0, 0), red + "残り 0 分</color>"},
  };
  Mission m;
  // No end date has been set yet, which must give the text for no limit and not zero minutes.
  EXPECT_EQ(m.RemainingTimeDisplay(), "残り 期限なし");
  for (const auto& c : cases) {
    m.SetEndDate(Ts(kNow + c.left));
    EXPECT_EQ(m.RemainingTimeDisplay(), c.text) << c.left.Ticks();
  }
  // Japan views: exactly 9 hours on, whatever the device zone.
  m.SetEndDate(Ts(kNow));
  EXPECT_EQ(m.EndDateLocal(), DateTime(2026, 7, 2, 0, 0, 0, 0, DateTimeKind::kUtc));
  // The end date equals the fixed clock here, so both Japan views must land on the same instant.
  EXPECT_EQ(m.ServerTime(), m.EndDateLocal());
}

TEST(MasterMissionTest, NumberAndRewardTexts) {
  struct Number {
    int32_t no;
    // Covers padding, an exact fit, a number longer than the pattern, a negative one and zero.
    const char* text;
  } numbers[] = {{7, "007"}, {42, "042"}, {1234, "1234"}, {-5, "-005"}, {0, "000"}, {5, "005"}};
  Mission m;
  for (const auto& n : numbers) {
    m.SetNo(n.no);
    EXPECT_EQ(m.IdDisplay(), n.text) << n.no;
  }
  // With no rewards at all, the three members must cope with the null main reward.
  EXPECT_EQ(m.MainReward(), nullptr);
  EXPECT_EQ(m.MainRewardCount(), "");
  EXPECT_FALSE(m.IsItem());
  struct Main {
    RewardType type;
    int32_t count;
    const char* countText;
    bool item;
  } rewards[] = {{RewardType::Item, 1, "", true},
                 {RewardType::Item, 2, "2", true},
                 {RewardType::Item, 0, "", true},
                 {RewardType::Admiral, 1500, "1500", false}};
  for (const auto& r : rewards) {
    // A later item reward changes nothing: only the first entry counts.
    m.Reward() = {MakeReward(r.type, r.count), MakeReward(RewardType::Item, 3)};
    // Compares pointers, so the very object at the front is expected, not an equal copy.
    EXPECT_EQ(m.MainReward(), m.Reward().front());
    EXPECT_EQ(m.MainRewardCount(), r.countText) << r.count;
    // In the Admiral case the second entry is an item, which would turn this true if later entries
    // were looked at.
    EXPECT_EQ(m.IsItem(), r.item);
  }
}

}  // namespace
}  // namespace kavro::api::types::master
