/*
 * Checks the dates, activity, lists and count of notices under a fixed server clock. Notice builds
 * rows from UTC instants, while the expected results follow the Japan day nine hours ahead. The
 * list test depends on call order: the first reads fill the caches, then the clock moves within
 * the same context to show what stays and what is computed again.
 */
#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

using ::base::DateTime;
using ::base::DateTimeKind;

using testing::Ts;

DateTime Utc(int y, int mo, int d, int h, int mi = 0) { return DateTime(y, mo, d, h, mi, 0, 0, DateTimeKind::kUtc); }

// The status is taken as a number so that a test can pass 2, which is neither Unpublish nor
// Publish. The default of 1 makes a row that both the lists and the count accept.
std::shared_ptr<Notification> Notice(int32_t id, NotificationType type, DateTime start, DateTime end,
                                     int32_t active = 1) {
  auto n = std::make_shared<Notification>();
  n->SetId(id);
  n->SetType(type);
  n->SetActive(static_cast<ActiveStatus>(active));
  n->SetStartDate(Ts(start));
  n->SetEndDate(Ts(end));
  return n;
}

// Reduces a list to its ids, so that one comparison checks both membership and order.
std::vector<int32_t> Ids(const Notifications::NotificationList& list) {
  std::vector<int32_t> out;
  for (const auto& n : list) out.push_back(n->Id());
  return out;
}

const DateTime kNoticeNow = Utc(2026, 3, 10, 12);

// The start at 15:00 UTC on 31 March is midnight on 1 April in Japan, so an unshifted date would
// show the wrong month.
TEST(NotificationTest, JapanViewsAndDisplay) {
  data::ScopedDataContext ctx(nullptr, nullptr, kNoticeNow);
  auto n = Notice(1, NotificationType::Info, Utc(2020, 3, 31, 15), Utc(2020, 4, 30, 0));
  EXPECT_EQ(n->StartDateDisplay(), "2020.04.01");
  EXPECT_EQ(n->StartDateTime(), DateTime(2020, 4, 1, 0, 0, 0, 0, DateTimeKind::kUtc));
  EXPECT_FALSE(n->HasImage());
  n->Files().push_back("a.png");
  EXPECT_TRUE(n->HasImage());
  Notification undated;
  EXPECT_FALSE(undated.IsActive());
  EXPECT_FALSE(undated.IsNewInformation());
}

// The end lies before the start on purpose, which shows that its value does not matter. In Japan
// time the four clocks read 23:30 and 23:59 on 10 March, 00:00 on 11 March and 23:59 on 9 March,
// so the first two alone share the start's day.
TEST(NotificationTest, NewInformationByCalendarDay) {
  // Starts 23:30 Japan time on 10 March (14:30 UTC).
  auto n = Notice(1, NotificationType::Info, Utc(2026, 3, 10, 14, 30), Utc(2026, 3, 9, 0));
  struct Case {
    DateTime now;
    bool isNew;
  } cases[] = {{Utc(2026, 3, 10, 14, 30), true},
               {Utc(2026, 3, 10, 14, 59), true},
               {Utc(2026, 3, 10, 15, 0), false},  // midnight in Japan, before the 04:00 game day
               {Utc(2026, 3, 9, 14, 59), false}};
  for (const auto& c : cases) {
    // The context lives for one pass of the loop, so each case gets its own clock.
    data::ScopedDataContext ctx(nullptr, nullptr, c.now);
    EXPECT_EQ(n->IsNewInformation(), c.isNew) << c.now.ToString("yyyy-MM-dd HH:mm");
  }
  // Whatever its end, but not without one.
  data::ScopedDataContext ctx(nullptr, nullptr, Utc(2026, 3, 10, 14, 30));
  n->SetEndDate(nullptr);
  EXPECT_FALSE(n->IsNewInformation());
}

// Every row differs from a plain active notice in one respect, so a wrong limit or filter shows up
// as a particular id in the lists or the count.
TEST(NotificationTest, ListsAndCountsAtTheirBoundaries) {
  data::ScopedDataContext ctx(nullptr, nullptr, kNoticeNow);
  Notifications table;
  table.Items() = {
      Notice(1, NotificationType::Info, kNoticeNow.AddHours(-5), kNoticeNow),         // ends now: listed, not counted
      Notice(2, NotificationType::Info, kNoticeNow, kNoticeNow.AddHours(5)),          // starts now: both
      Notice(3, NotificationType::Info, kNoticeNow.AddHours(-5), kNoticeNow.AddHours(5)),  // same start as 1
      Notice(4, NotificationType::Info, kNoticeNow.AddHours(-1), kNoticeNow.AddHours(5), 2),  // active 2: listed only
      Notice(5, NotificationType::Event, kNoticeNow.AddHours(-1), kNoticeNow.AddHours(5)),    // counted, no list
      Notice(6, NotificationType::Info, kNoticeNow.AddHours(-1), kNoticeNow.AddHours(5), 0),  // unpublished
      Notice(7, NotificationType::Member, kNoticeNow.AddHours(1), kNoticeNow.AddHours(5)),    // not yet
  };
  // Stored with the oldest start first, from 10 hours ago to 6 hours ago, so the expected order 14
  // to 10 proves the sort.
  for (int i = 0; i < 5; ++i)
    table.Items().push_back(Notice(10 + i, NotificationType::Bug, kNoticeNow.AddHours(-10 + i), kNoticeNow.AddHours(1)));
  // Starts are now for 2, one hour ago for 4, and five hours ago for 1 and 3, which keep their
  // stored order. Row 6 is unpublished and row 5 is of another kind.
  EXPECT_EQ(Ids(table.NormalNotificationList()), (std::vector<int32_t>{2, 4, 1, 3}));
  EXPECT_EQ(Ids(table.SimplicityNormalNotificationList()), (std::vector<int32_t>{2, 4, 1}));
  EXPECT_EQ(Ids(table.BugNotificationList()), (std::vector<int32_t>{14, 13, 12, 11, 10}));
  EXPECT_EQ(Ids(table.SimplicityBugNotificationList()), (std::vector<int32_t>{14, 13}));
  EXPECT_TRUE(table.HasBugNotification());
  // Row 7 starts in an hour, so this read finds nothing and leaves the cache open for a later
  // search.
  EXPECT_TRUE(table.MemberNotificationList().empty());
  EXPECT_FALSE(table.HasMemberNotification());
  EXPECT_EQ(table.NotificationCount(), 1 + 1 + 1 + 5);  // 2, 3, 5 and the bugs

  // Later: the filled lists stay as they were, the empty one fills, the count moves.
  ctx.SetNow(kNoticeNow.AddHours(2));
  // Row 1 ended two hours ago but remains, because this list was filled before the clock moved.
  EXPECT_EQ(Ids(table.NormalNotificationList()), (std::vector<int32_t>{2, 4, 1, 3}));
  EXPECT_EQ(Ids(table.MemberNotificationList()), (std::vector<int32_t>{7}));
  EXPECT_TRUE(table.HasMemberNotification());
  // The five bug notices ended an hour ago and drop out, while row 7 has begun. Row 4 is still not
  // counted because of its status.
  EXPECT_EQ(table.NotificationCount(), 4);  // 2, 3, 5, 7
  // A copy starts without caches.
  Notifications copy(table);
  // The copy builds its list at the later time, so row 1 is gone.
  EXPECT_EQ(Ids(copy.NormalNotificationList()), (std::vector<int32_t>{2, 4, 3}));
}

}  // namespace
}  // namespace kavro::api::types::master
