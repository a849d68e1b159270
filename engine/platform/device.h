// Device facts, opened addresses and the clipboard: in-memory stand-ins tests can read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::platform {

class DeviceInfo {
 public:
  static std::string Model();
  static std::string OperatingSystem();
  // The installed build's version code.
  static int32_t VersionCode();
  // The build number on platforms that have one; none here.
  static std::optional<std::string> BuildNumber();
  // The culture of the device's language and region, for culture-aware text order; "ja-JP"
  // unless set.
  static std::string Culture();

  static void SetModel(std::string model);
  static void SetOperatingSystem(std::string os);
  static void SetVersionCode(int32_t code);
  static void SetCulture(std::string culture);
  static void Reset();
};

// Network reachability: whether any network is available.
class Network {
 public:
  // Some interface other than loopback is up and running (getifaddrs), unless a value was set.
  static bool IsReachable();
  // A fixed answer for tests; none returns to the interfaces.
  static void SetReachable(std::optional<bool> reachable);
};

// Opening an address in the browser records it instead.
void OpenUrl(std::string url);
std::vector<std::string> OpenedUrls();
void ClearOpenedUrls();

class Clipboard {
 public:
  static void SetText(std::string text);
  static std::string Text();
  static void Reset();
};

}  // namespace engine::platform
