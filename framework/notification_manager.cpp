/*
 * Type values 1 to 4 serve as indexes into the channel ids and the kept message ids, with 0
 * standing for no type and no message. OnEnable registers the channels and handlers,
 * AddNotification stores the id that scheduling returns, and RemoveNotification or an arrival in
 * focus sets it back to 0. Awake publishes the instance, and OnDestroy takes the handlers down
 * only while this object is still that instance.
 */
#include "framework/notification_manager.h"

#include "engine/core/while_alive.h"
#include "engine/platform/notifications.h"

namespace core::notification {

using engine::platform::LocalNotification;
using engine::platform::LocalNotifications;
using engine::platform::NotificationChannel;
using engine::platform::NotificationImportance;

namespace {

struct ChannelText {
  const char* name;
  const char* description;
};

// In the order of the enum but without None, so type i finds its texts at i - 1: DockBBuilding is
// 3 and uses kChannels[2].
constexpr ChannelText kChannels[] = {
    {"AP全回復通知", "APを全回復した時に通知されます。"},
    {"DOCK-A造船完了通知", "DOCK-Aの造船が完了した時に通知されます。"},
    {"DOCK-B造船完了通知", "DOCK-Bの造船が完了した時に通知されます。"},
    {"DOCK-C造船完了通知", "DOCK-Cの造船が完了した時に通知されます。"},
};

// Folds None and values outside the enum into 0, which keeps every array lookup below in bounds.
int IndexOf(NotificationManager::NotificationType type) {
  const int index = static_cast<int>(type);
  return index >= 1 && index <= 4 ? index : 0;
}

}  // namespace

const std::map<NotificationManager::NotificationType, std::string>& NotificationManager::Messages() {
  static const std::map<NotificationType, std::string> messages{
      {NotificationType::ApAllRecover, "APが全回復しました"},
      {NotificationType::DockABuilding, "DOCK-Aにて造船が完了しました"},
      {NotificationType::DockBBuilding, "DOCK-Bにて造船が完了しました"},
      {NotificationType::DockCBuilding, "DOCK-Cにて造船が完了しました"},
  };
  return messages;
}

void NotificationManager::Awake() { Instance = this; }

void NotificationManager::OnDestroy() {
  // If another manager has since taken over Instance, the handlers are left for it.
  if (Instance != this) return;
  Instance = nullptr;
  LocalNotifications::SetReceivedHandler(nullptr);
  engine::platform::PushMessaging::Reset();
}

void NotificationManager::OnEnable() {
  for (int i = 1; i <= 4; ++i) {
    LocalNotifications::RegisterChannel(NotificationChannel{_androidChannelId[i], kChannels[i - 1].name,
                                                            NotificationImportance::High,
                                                            kChannels[i - 1].description});
  }
  auto forget = engine::WhileAlive(this, [](NotificationManager* m, int id) {
    // Slot 0 never holds an id, so the search starts at 1.
    for (int i = 1; i < static_cast<int>(m->_messageIds.size()); ++i) {
      if (m->_messageIds[i] == id) m->_messageIds[i] = 0;
    }
  });
  // A notice that arrives in focus is taken off even when the manager is gone.
  LocalNotifications::SetReceivedHandler([forget](int id, const LocalNotification&) mutable {
    // An empty function counts as being out of focus: the notification stays displayed and its id
    // stays kept.
    if (!IsApplicationFocus || !IsApplicationFocus()) return;
    LocalNotifications::Cancel(id);
    forget(id);
  });
  engine::platform::PushMessaging::SetTokenReceived(engine::WhileAlive(this, &NotificationManager::OnTokenReceived));
  engine::platform::PushMessaging::SetMessageReceived(engine::WhileAlive(this, &NotificationManager::OnMessageReceived));
}

void NotificationManager::AddNotification(NotificationType type, double sec) {
  const int index = IndexOf(type);
  // Written as !(sec > 0) so that NaN is refused too. Leaving here for index 0 also keeps
  // Messages().at from throwing on None.
  if (index == 0 || !(sec > 0)) return;
  LocalNotification n;
  n.text = Messages().at(type);
  n.smallIcon = "icon_0";
  n.autoCancel = true;
  n.badgeNumber = 1;
  n.fireTime = LocalNotifications::UtcNow().AddSeconds(sec);
  n.channelId = _androidChannelId[index];
  _messageIds[index] = LocalNotifications::Schedule(std::move(n));
}

void NotificationManager::RemoveNotification(NotificationType type) {
  const int index = IndexOf(type);
  if (index == 0) return;
  if (_messageIds[index] != 0) LocalNotifications::Cancel(_messageIds[index]);
  _messageIds[index] = 0;
}

void NotificationManager::OnTokenReceived(const std::string&) {}
void NotificationManager::OnMessageReceived(const std::string&) {}

// None reads slot 0, which is never written, and so gives 0.
int NotificationManager::MessageId(NotificationType type) const { return _messageIds[IndexOf(type)]; }

}  // namespace core::notification
