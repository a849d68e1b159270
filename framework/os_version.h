// The app's build number as the operating system reports it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace core {

class AndroidVersion {
 public:
  struct PackageInfo {
    std::int32_t versionCode = 0;
  };
  static std::int32_t GetVersionCode();
  static PackageInfo GetPackageInfo();
};

class iOSVersion {
 public:
  // None on this platform.
  static std::optional<std::string> GetBuildNumber();
};

}  // namespace core
