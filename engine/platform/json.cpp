/*
 * Converts between JSON values and text, and builds the file functions on those conversions.
 */
#include "engine/platform/json.h"

#include "engine/platform/paths.h"

namespace engine::platform {

std::optional<Json> ParseJson(std::string_view text) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a parse failure yields a discarded value, which differs from a parsed
  // JSON null.
  if (j.is_discarded()) return std::nullopt;
  return j;
}

std::string DumpJson(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& path) {
  auto text = ReadText(path);
  if (!text) return std::nullopt;
  return ParseJson(*text);
}

void WriteJsonFile(const std::filesystem::path& path, const Json& json) {
  WriteText(path, DumpJson(json));
}

}  // namespace engine::platform
