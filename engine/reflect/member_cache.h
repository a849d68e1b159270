// Repeated reads of one named member, with the by-name lookup done once per type.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace engine::reflect {

// Changes whenever a property is added to a type or a type gets a base, so that remembered
// lookups can tell they are stale.
uint64_t MembersVersion();

// The property lookup of one name, remembered for the last type read.
struct MemberCache {
  const TypeInfo* type = nullptr;
  uint64_t version = 0;
  const PropertyInfo* property = nullptr;
  const TypeInfo* owner = nullptr;
};

// The same as GetMember(obj, name); `cache` keeps the property found for obj's type.
std::optional<Value> GetMember(const Value& obj, std::string_view name, MemberCache& cache);

}  // namespace engine::reflect
