/*
 * Keeps notifications, channels and handlers in one process-wide state. Schedule stores a record
 * under a new id, DeliverDue moves due ids from the scheduled to the displayed list and calls the
 * handler, and Cancel drops an id from both lists and the map. Nothing fires by itself: the caller
 * has to pass the current time to DeliverDue. A channel must be registered before anything is
 * scheduled on it. Push messaging shares the state but only forwards tokens and messages to its
 * handlers.
 */
#include "engine/platform/notifications.h"
#include "base/reset_registry.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>

namespace engine::platform {
namespace {

struct NotificationState {
  std::vector<NotificationChannel> channels;
  std::map<int, LocalNotification> all;
  std::vector<int> scheduled;
  std::vector<int> displayed;
  int nextId = 1;
  std::function<void(int, const LocalNotification&)> received;
  std::function<base::DateTime()> clock;
  std::function<void(const std::string&)> token;
  std::function<void(const std::string&)> message;
};

NotificationState& State() {
  static NotificationState state;
  return state;
}

void Erase(std::vector<int>& ids, int id) { std::erase(ids, id); }

}  // namespace

void LocalNotifications::RegisterChannel(NotificationChannel channel) {
  auto& channels = State().channels;
  // A replaced channel keeps its position in the list.
  auto it = std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; });
  if (it != channels.end()) {
    *it = std::move(channel);
  } else {
    channels.push_back(std::move(channel));
  }
}

std::vector<NotificationChannel> LocalNotifications::Channels() { return State().channels; }

int LocalNotifications::Schedule(LocalNotification notification) {
  auto& s = State();
  const bool known = std::any_of(s.channels.begin(), s.channels.end(),
                                 [&](const auto& c) { return c.id == notification.channelId; });
  if (!known) throw std::invalid_argument("unknown notification channel: " + notification.channelId);
  // Taken after the channel check, so a refused notification uses up no id. Cancelled ids are not
  // handed out again until Reset restarts at 1.
  const int id = s.nextId++;
  s.all.emplace(id, std::move(notification));
  s.scheduled.push_back(id);
  return id;
}

void LocalNotifications::Cancel(int id) {
  auto& s = State();
  Erase(s.scheduled, id);
  Erase(s.displayed, id);
  s.all.erase(id);
}

std::vector<int> LocalNotifications::ScheduledIds() { return State().scheduled; }
std::vector<int> LocalNotifications::DisplayedIds() { return State().displayed; }

const LocalNotification* LocalNotifications::Find(int id) {
  auto& all = State().all;
  auto it = all.find(id);
  // Points into the map: other insertions leave it valid, but cancelling this id or a Reset ends
  // it.
  return it == all.end() ? nullptr : &it->second;
}

void LocalNotifications::SetReceivedHandler(std::function<void(int, const LocalNotification&)> handler) {
  State().received = std::move(handler);
}

void LocalNotifications::DeliverDue(base::DateTime nowUtc) {
  auto& s = State();
  // Collected first, because delivering erases from `scheduled`, which must not change while it is
  // being walked.
  std::vector<int> due;
  for (int id : s.scheduled) {
    if (s.all.at(id).fireTime <= nowUtc) due.push_back(id);
  }
  // Stable, so equal fire times keep scheduling order: ids 1, 2, 3 due at 12:05, 12:00, 12:00 are
  // delivered as 2, 3, 1.
  std::stable_sort(due.begin(), due.end(),
                   [&](int a, int b) { return s.all.at(a).fireTime < s.all.at(b).fireTime; });
  for (int id : due) {
    Erase(s.scheduled, id);
    s.displayed.push_back(id);
    if (!s.received) continue;
    // A copy: the handler may cancel the notification.
    LocalNotification copy = s.all.at(id);
    s.received(id, copy);
  }
}

base::DateTime LocalNotifications::UtcNow() {
  if (State().clock) return State().clock();
  constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // Nanoseconds become units of 100 ns: 1.5 s is 1,500,000,000 ns, or 15,000,000 ticks.
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return base::DateTime(kUnixEpochTicks + ticks, base::DateTimeKind::kUtc);
}

void LocalNotifications::SetClock(std::function<base::DateTime()> clock) { State().clock = std::move(clock); }

void LocalNotifications::Reset() {
  auto& s = State();
  // These two handlers belong to PushMessaging, which has its own Reset, so they are carried over
  // while the rest, the clock included, returns to its defaults.
  auto token = std::move(s.token);
  auto message = std::move(s.message);
  s = NotificationState{};
  s.token = std::move(token);
  s.message = std::move(message);
}

void PushMessaging::SetTokenReceived(std::function<void(const std::string&)> handler) {
  State().token = std::move(handler);
}
void PushMessaging::SetMessageReceived(std::function<void(const std::string&)> handler) {
  State().message = std::move(handler);
}
bool PushMessaging::HasHandlers() { return State().token && State().message; }
void PushMessaging::ReceiveToken(const std::string& token) {
  // A token that arrives with no handler set is dropped, not kept for a later one.
  if (State().token) State().token(token);
}
void PushMessaging::ReceiveMessage(const std::string& message) {
  if (State().message) State().message(message);
}
void PushMessaging::Reset() {
  State().token = nullptr;
  State().message = nullptr;
}

}  // namespace engine::platform

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EnginePlatform, "LocalNotifications", [] { ::engine::platform::LocalNotifications::Reset(); });
[[maybe_unused]] const bool kReset1 = base::RegisterReset(base::Layer::EnginePlatform, "PushMessaging", [] { ::engine::platform::PushMessaging::Reset(); });
}  // namespace
