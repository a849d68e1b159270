// map<string, string> fields: insertion-ordered, equality ignores order.
#pragma once

#include <stdexcept>
#include <string>

#include "base/ordered_map.h"

namespace kavro::messages {

using StringMap = base::OrderedMap<std::string, std::string>;

// Parsing: a later entry with the same key replaces the value and keeps the key's place.
inline void MapSet(StringMap& map, std::string key, std::string value) {
  map.insert_or_assign(key, std::move(value));
}

// Merging: a key already present is an argument error; entries added before it stay.
inline void MapAdd(StringMap& map, const std::string& key, const std::string& value) {
  if (!map.try_emplace(key, value).second) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
}

inline bool MapEquals(const StringMap& a, const StringMap& b) { return a.EqualsIgnoringOrder(b); }

}  // namespace kavro::messages
