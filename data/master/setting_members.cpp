#include "base/parse.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

int32_t Setting::GetInt(const std::string& name, int32_t defaultValue) const {
  auto it = Items().find(name);
  if (it == Items().end()) return defaultValue;
  return base::TryParseInt32(it->second).value_or(defaultValue);
}

float Setting::GetFloat(const std::string& name, float defaultValue) const {
  auto it = Items().find(name);
  if (it == Items().end()) return defaultValue;
  return base::TryParseFloat(it->second).value_or(defaultValue);
}

std::string Setting::GetString(const std::string& name, std::string defaultValue) const {
  auto it = Items().find(name);
  return it == Items().end() ? defaultValue : it->second;
}

}  // namespace kavro::api::types::master
