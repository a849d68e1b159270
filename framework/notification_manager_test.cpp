/*
 * Drives the manager through the engine's notification service with a fixed clock, then reads the
 * channels, scheduled ids and displayed ids back from that service. Each test gets a fresh manager
 * on its own node, and teardown clears the world, the service and the static focus function.
 */
#include "framework/notification_manager.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/notifications.h"

namespace core::notification {
namespace {

using engine::platform::LocalNotifications;
using Type = NotificationManager::NotificationType;

class NotificationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads `now` at each call, which makes fire times exact: 90 seconds gives now +
    // 90.
    LocalNotifications::SetClock([this] { return now; });
    manager = engine::Node::Create("Notifications")->AddComponent<NotificationManager>();
  }
  void TearDown() override {
    engine::World::Reset();
    LocalNotifications::Reset();
    // The focus function is static, so one replaced in a test would otherwise carry over into the
    // next.
    NotificationManager::IsApplicationFocus = [] { return true; };
  }
  base::DateTime now{2026, 1, 1, 0, 0, 0, 0, base::DateTimeKind::kUtc};
  NotificationManager* manager = nullptr;
};

TEST_F(NotificationManagerTest, RegistersOneHighImportanceChannelPerType) {
  // Nothing is called on the manager first: adding the component has already run Awake and
  // OnEnable.
  auto channels = LocalNotifications::Channels();
  ASSERT_EQ(channels.size(), 4u);
  EXPECT_EQ(channels[0].id, "ApAllRecover");
  EXPECT_EQ(channels[0].name, "AP全回復通知");
  EXPECT_EQ(channels[3].id, "DockCBuilding");
  EXPECT_EQ(channels[3].description, "DOCK-Cの造船が完了した時に通知されます。");
  EXPECT_EQ(channels[2].importance, engine::platform::NotificationImportance::High);
  EXPECT_EQ(NotificationManager::Instance, manager);
  EXPECT_TRUE(engine::platform::PushMessaging::HasHandlers());
}

TEST_F(NotificationManagerTest, SchedulesOnTheTypesChannelAndCancelsTheKeptOne) {
  manager->AddNotification(Type::ApAllRecover, 90);
  const int ap = manager->MessageId(Type::ApAllRecover);
  const auto* n = LocalNotifications::Find(ap);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->text, "APが全回復しました");
  EXPECT_EQ(n->title, "");
  EXPECT_EQ(n->smallIcon, "icon_0");
  EXPECT_TRUE(n->autoCancel);
  EXPECT_EQ(n->badgeNumber, 1);
  EXPECT_EQ(n->channelId, "ApAllRecover");
  EXPECT_EQ(n->fireTime, now.AddSeconds(90));

  // Neither a zero delay nor None may schedule anything or disturb the kept id.
  manager->AddNotification(Type::ApAllRecover, 0);
  manager->AddNotification(Type::None, 10);
  EXPECT_EQ(manager->MessageId(Type::ApAllRecover), ap);
  EXPECT_EQ(LocalNotifications::ScheduledIds().size(), 1u);

  manager->AddNotification(Type::DockBBuilding, 60);
  const int first = manager->MessageId(Type::DockBBuilding);
  manager->AddNotification(Type::DockBBuilding, 120);
  // Only the 120 second notification is cancelled, since its id replaced the first one; the 60
  // second one stays scheduled.
  manager->RemoveNotification(Type::DockBBuilding);
  EXPECT_EQ(LocalNotifications::ScheduledIds(), (std::vector<int>{ap, first}));
  EXPECT_EQ(manager->MessageId(Type::DockBBuilding), 0);
  manager->RemoveNotification(Type::DockBBuilding);  // nothing kept: nothing cancelled
  EXPECT_EQ(LocalNotifications::ScheduledIds().size(), 2u);
}

TEST_F(NotificationManagerTest, ANotificationArrivingWithTheFocusLeavesTheTray) {
  manager->AddNotification(Type::DockABuilding, 10);
  manager->AddNotification(Type::DockCBuilding, 20);
  // At 15 seconds the dock A notification (10) is due and dock C (20) is not.
  LocalNotifications::DeliverDue(now.AddSeconds(15));
  EXPECT_TRUE(LocalNotifications::DisplayedIds().empty());
  EXPECT_EQ(manager->MessageId(Type::DockABuilding), 0);

  NotificationManager::IsApplicationFocus = [] { return false; };
  const int dockC = manager->MessageId(Type::DockCBuilding);
  // Without focus the handler returns before it cancels or forgets, so dock C stays displayed and
  // its id stays kept.
  LocalNotifications::DeliverDue(now.AddSeconds(30));
  EXPECT_EQ(LocalNotifications::DisplayedIds(), std::vector<int>{dockC});
  EXPECT_EQ(manager->MessageId(Type::DockCBuilding), dockC);
}

}  // namespace
}  // namespace core::notification
