// The analytics user properties of the held player state, in their reporting order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kavro::data {

// (name, value) pairs; empty without user data. `env` is the server environment's name.
std::vector<std::pair<std::string, std::string>> UserProperties(const std::string& env);

}  // namespace kavro::data
