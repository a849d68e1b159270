/*
 * Keeps a process-wide table of callable methods grouped by class name, and reads the process's
 * resident memory from procfs. Install fills the table, Find hands out a shared handle and
 * CallStaticLong runs a method through it.
 */
#include "engine/platform/plugin_class.h"

#include <fstream>
#include <limits>

#include "base/reset_registry.h"

namespace engine::platform {
namespace {

// Built at first use, so it is ready even for a call made during static initialisation. The
// transparent comparator lets Find search by string_view without building a string.
std::map<std::string, std::shared_ptr<PluginClass>, std::less<>>& Classes() {
  static std::map<std::string, std::shared_ptr<PluginClass>, std::less<>> classes;
  return classes;
}

}  // namespace

void PluginClass::Install(const std::string& className, const std::string& method, LongMethod body) {
  // An existing class object is extended in place, so handles given out earlier see the new method
  // too.
  auto& found = Classes()[className];
  if (!found) found = std::make_shared<PluginClass>();
  found->_methods[method] = std::move(body);
}

std::shared_ptr<PluginClass> PluginClass::Find(std::string_view className) {
  auto it = Classes().find(className);
  return it == Classes().end() ? nullptr : it->second;
}

std::optional<std::int64_t> PluginClass::CallStaticLong(std::string_view method) const {
  auto it = _methods.find(method);
  // An empty function counts as a missing method, since calling it would throw.
  if (it == _methods.end() || !it->second) return std::nullopt;
  return it->second();
}

// Handles still held elsewhere keep their class object and its methods.
void PluginClass::Reset() { Classes().clear(); }

std::int64_t ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      std::int64_t kb = 0;
      return status >> kb ? kb : 0;
    }
    // Skips the rest of the line, so that the next word read is again a key.
    status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

}  // namespace engine::platform

namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EnginePlatform, "PluginClass",
                                                          [] { ::engine::platform::PluginClass::Reset(); });
}  // namespace
