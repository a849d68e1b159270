/*
 * Keeps device facts, opened addresses, the clipboard and an optional reachability answer in one
 * process-wide DeviceState. The accessors take its mutex for the length of one read or write and
 * return copies, so callers never hold a reference into shared state. Reachability is the
 * exception to plain storage: without a set answer it is worked out from the machine's network
 * interfaces. At load time the file also registers resets for the device facts, the clipboard and
 * reachability.
 */
#include "engine/platform/device.h"
#include "base/reset_registry.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <mutex>

namespace engine::platform {
namespace {

struct DeviceState {
  std::mutex mutex;
  std::string model = "Headless";
  std::string os = "Linux";
  int32_t version_code = 1;
  std::string culture = "ja-JP";
  std::vector<std::string> urls;
  std::string clipboard;
  std::optional<bool> reachable;
};

// Built on first use, so it is ready even when another file's static initialiser asks for it. The
// mutex is not recursive: code that holds it must not call another accessor here.
DeviceState& state() {
  static DeviceState s;
  return s;
}

}  // namespace

bool Network::IsReachable() {
  {
    std::lock_guard lock(state().mutex);
    // A set value wins even when it is false. The lock ends with this block, so the interface scan
    // below does not hold up other callers.
    if (state().reachable) return *state().reachable;
  }
  ifaddrs* list = nullptr;
  // When the interfaces cannot be listed, the answer is "not reachable", and there is no list to
  // free.
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) {
    unsigned flags = a->ifa_flags;
    // Entries may come without an address, and those do not count. The test reads interface flags
    // and contacts no host, so a running interface on a network without internet still gives true.
    up = a->ifa_addr != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

void Network::SetReachable(std::optional<bool> reachable) {
  std::lock_guard lock(state().mutex);
  state().reachable = reachable;
}

std::string DeviceInfo::Model() {
  std::lock_guard lock(state().mutex);
  return state().model;
}
std::string DeviceInfo::OperatingSystem() {
  std::lock_guard lock(state().mutex);
  return state().os;
}
int32_t DeviceInfo::VersionCode() {
  std::lock_guard lock(state().mutex);
  return state().version_code;
}
std::optional<std::string> DeviceInfo::BuildNumber() { return std::nullopt; }
std::string DeviceInfo::Culture() {
  std::lock_guard lock(state().mutex);
  return state().culture;
}
void DeviceInfo::SetModel(std::string model) {
  std::lock_guard lock(state().mutex);
  state().model = std::move(model);
}
void DeviceInfo::SetOperatingSystem(std::string os) {
  std::lock_guard lock(state().mutex);
  state().os = std::move(os);
}
void DeviceInfo::SetVersionCode(int32_t code) {
  std::lock_guard lock(state().mutex);
  state().version_code = code;
}
void DeviceInfo::SetCulture(std::string culture) {
  std::lock_guard lock(state().mutex);
  state().culture = std::move(culture);
}
// Repeats the initialisers of DeviceState, so a changed default must be changed in both places.
// Addresses, clipboard and reachability are left alone.
void DeviceInfo::Reset() {
  std::lock_guard lock(state().mutex);
  DeviceState& s = state();
  s.model = "Headless";
  s.os = "Linux";
  s.version_code = 1;
  s.culture = "ja-JP";
}

void OpenUrl(std::string url) {
  std::lock_guard lock(state().mutex);
  state().urls.push_back(std::move(url));
}
std::vector<std::string> OpenedUrls() {
  std::lock_guard lock(state().mutex);
  return state().urls;
}
void ClearOpenedUrls() {
  std::lock_guard lock(state().mutex);
  state().urls.clear();
}

void Clipboard::SetText(std::string text) {
  std::lock_guard lock(state().mutex);
  state().clipboard = std::move(text);
}
std::string Clipboard::Text() {
  std::lock_guard lock(state().mutex);
  return state().clipboard;
}
void Clipboard::Reset() {
  std::lock_guard lock(state().mutex);
  state().clipboard.clear();
}

}  // namespace engine::platform

// Static state this file owns, reset by the test environment after each test.
namespace {
// The constants exist so that the registration runs during static initialisation; their values are
// not read, hence maybe_unused.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EnginePlatform, "DeviceInfo", [] { ::engine::platform::DeviceInfo::Reset(); });
[[maybe_unused]] const bool kReset1 = base::RegisterReset(base::Layer::EnginePlatform, "Clipboard", [] { ::engine::platform::Clipboard::Reset(); });
[[maybe_unused]] const bool kReset2 = base::RegisterReset(base::Layer::EnginePlatform, "Network", [] { ::engine::platform::Network::SetReachable(std::nullopt); });
}  // namespace
