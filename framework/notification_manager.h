// Schedules and cancels the game's local notifications: stamina recovered, and ship building
// finished per dock. One channel per type; the id of the last notification per type is kept
// so that it can be cancelled.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/core/component.h"

namespace core::notification {

class NotificationManager : public engine::Component {
 public:
  enum class NotificationType { None = 0, ApAllRecover = 1, DockABuilding = 2, DockBBuilding = 3, DockCBuilding = 4 };

  static inline NotificationManager* Instance = nullptr;
  // Whether the app has the input focus; the shell installs its own answer.
  static inline std::function<bool()> IsApplicationFocus = [] { return true; };

  // Freed with its node but never destroyed (a world reset), it is no longer the instance.
  ~NotificationManager() override {
    if (Instance == this) Instance = nullptr;
  }
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Nothing for None or a time not above 0; an earlier notification of the type is not cancelled.
  void AddNotification(NotificationType type, double sec);
  void RemoveNotification(NotificationType type);

  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const std::string& message);

  int MessageId(NotificationType type) const;

 private:
  static const std::map<NotificationType, std::string>& Messages();
  std::array<std::string, 5> _androidChannelId{"", "ApAllRecover", "DockABuilding", "DockBBuilding", "DockCBuilding"};
  std::array<int, 5> _messageIds{};
};

}  // namespace core::notification
