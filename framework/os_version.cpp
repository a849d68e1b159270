/*
 * Takes the Android version code from the engine's DeviceInfo anew at each call and gives no iOS
 * build number.
 */
#include "framework/os_version.h"

#include "engine/platform/device.h"

namespace core {

AndroidVersion::PackageInfo AndroidVersion::GetPackageInfo() {
  return PackageInfo{engine::platform::DeviceInfo::VersionCode()};
}

std::int32_t AndroidVersion::GetVersionCode() { return GetPackageInfo().versionCode; }

std::optional<std::string> iOSVersion::GetBuildNumber() { return std::nullopt; }

}  // namespace core
