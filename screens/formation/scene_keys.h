// Typed reads of the formation screens' parameter bags: a key that holds a value of another
// type than its one type counts as absent, and the mismatch is logged.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "framework/debug.h"
#include "framework/scene_data.h"

namespace kavro::scenes::formation::keys {

template <class T>
std::optional<T> Typed(const core::SceneData& data, std::string_view key) {
  auto value = data.GetValue(key);
  if (!value) return std::nullopt;
  if (const T* typed = std::any_cast<T>(&value->Value())) return *typed;
  core::Debug::LogWarning("\"" + std::string(key) + "\" holds a value of another type; it is taken as absent");
  return std::nullopt;
}

}  // namespace kavro::scenes::formation::keys
