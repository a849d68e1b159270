/*
 * Reads typed settings from the player's name-to-text map, falling back to the caller's default.
 */
#include "kavro/types/user.msg.h"

#include "base/parse.h"

namespace kavro::api::types::user {

int32_t Config::GetInt(std::string_view name, int32_t defaultValue) const {
  auto it = Items().find(std::string(name));
  // A missing name reaches the parser as an empty view, so the parser's answer picks the default.
  auto parsed = base::TryParseInt32(it == Items().end() ? std::string_view() : std::string_view(it->second));
  return parsed ? *parsed : defaultValue;
}

float Config::GetFloat(std::string_view name, float defaultValue) const {
  auto it = Items().find(std::string(name));
  auto parsed = base::TryParseFloat(it == Items().end() ? std::string_view() : std::string_view(it->second));
  return parsed ? *parsed : defaultValue;
}

// The default stands in for a missing name; a stored empty text is returned as it is.
std::string Config::GetString(std::string_view name, std::string defaultValue) const {
  auto it = Items().find(std::string(name));
  return it == Items().end() ? std::move(defaultValue) : it->second;
}

}  // namespace kavro::api::types::user
