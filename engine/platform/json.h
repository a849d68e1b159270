// Small helpers over nlohmann::json for short records.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::platform {

using Json = nlohmann::json;

// nullopt for malformed text (never throws).
std::optional<Json> ParseJson(std::string_view text);
// Compact text; invalid UTF-8 in strings is replaced, not thrown.
std::string DumpJson(const Json& json);

// nullopt when the file is missing or malformed.
std::optional<Json> ReadJsonFile(const std::filesystem::path& path);
// Atomic replace (see WriteText).
void WriteJsonFile(const std::filesystem::path& path, const Json& json);

// json[key] as T, or `fallback` when `json` is not an object, the key is absent or the value
// has another type.
template <class T>
T JsonGet(const Json& json, std::string_view key, T fallback) {
  if (!json.is_object()) return fallback;
  auto it = json.find(key);
  if (it == json.end()) return fallback;
  try {
    return it->template get<T>();
  } catch (const Json::exception&) {
    return fallback;
  }
}

}  // namespace engine::platform
