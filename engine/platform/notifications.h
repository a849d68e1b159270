// Local notifications with channels, and the push-messaging hooks. Headless: scheduled
// notifications are kept in memory and delivered when the clock passes their fire time.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace engine::platform {

enum class NotificationImportance { Default, High };

struct NotificationChannel {
  std::string id;
  std::string name;
  NotificationImportance importance = NotificationImportance::Default;
  std::string description;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  bool autoCancel = false;
  int badgeNumber = 0;
  base::DateTime fireTime;  // UTC
  std::string channelId;
};

class LocalNotifications {
 public:
  // Registering an id again replaces that channel.
  static void RegisterChannel(NotificationChannel channel);
  static std::vector<NotificationChannel> Channels();

  // Returns the notification's id (> 0). Throws std::invalid_argument for an unknown channel.
  static int Schedule(LocalNotification notification);
  // Cancels a scheduled notification or removes a displayed one; unknown ids are ignored.
  static void Cancel(int id);
  // Scheduled, not yet delivered, in scheduling order.
  static std::vector<int> ScheduledIds();
  // Delivered and still in the tray.
  static std::vector<int> DisplayedIds();
  static const LocalNotification* Find(int id);

  // Called for each notification delivered while the app runs.
  static void SetReceivedHandler(std::function<void(int id, const LocalNotification&)> handler);
  // Delivers every scheduled notification due at `nowUtc`, in fire-time order.
  static void DeliverDue(base::DateTime nowUtc);

  // The clock notifications are scheduled against; the system clock unless replaced.
  static base::DateTime UtcNow();
  static void SetClock(std::function<base::DateTime()> clock);

  static void Reset();
};

// The push-messaging service's token and message events.
class PushMessaging {
 public:
  static void SetTokenReceived(std::function<void(const std::string& token)> handler);
  static void SetMessageReceived(std::function<void(const std::string& message)> handler);
  static bool HasHandlers();
  // Raise the events (tests, the service bridge).
  static void ReceiveToken(const std::string& token);
  static void ReceiveMessage(const std::string& message);
  static void Reset();
};

}  // namespace engine::platform
