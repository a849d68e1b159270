// Static methods of native plug-in classes, found by class name. A class exists only where the
// program installs it; the platform installs none by itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

class PluginClass {
 public:
  using LongMethod = std::function<std::int64_t()>;

  // Installs (or replaces) a static method without arguments returning a 64-bit integer.
  static void Install(const std::string& className, const std::string& method, LongMethod body);
  // The class's handle, or null when no class of that name is installed.
  static std::shared_ptr<PluginClass> Find(std::string_view className);
  // The method's result; none when the class has no such method.
  std::optional<std::int64_t> CallStaticLong(std::string_view method) const;

  static void Reset();

 private:
  std::map<std::string, LongMethod, std::less<>> _methods;
};

// This process's resident memory in kilobytes ("VmRSS" of /proc/self/status); 0 when it
// cannot be read.
std::int64_t ResidentKilobytes();

}  // namespace engine::platform
