/*
 * Stores a screen's parameters as pairs of key and boxed value in a flat vector, searched from the
 * front. Query text comes in through SetData, which decodes each value and stores it as a string.
 * The numeric and bool getters parse the text form of the boxed value, while Equals compares the
 * boxes by identity.
 */
#include "framework/scene_data.h"

#include "base/parse.h"
#include "base/text.h"

namespace core {

std::string PercentDecode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the sign: "%41" gives 4 * 16 + 1 = 65, "A", while a cut-off "%4"
    // at the end is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = base::HexDigitValue(text[i + 1]);
      int lo = base::HexDigitValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  // Decoded bytes that do not form UTF-8 become replacement characters.
  return base::FromCodePoints(base::ToCodePoints(bytes));
}

void SceneData::SetData(std::string_view query) {
  if (query.empty()) return;
  for (const std::string& pair : base::Split(query, U'&')) {
    std::vector<std::string> parts = base::Split(pair, U'=');
    if (parts.size() < 2) continue;
    std::string key = parts[0];
    // The value may hold "=" itself: "a=b=c" splits into three parts and stores "b=c" under "a".
    // The key is not decoded.
    parts.erase(parts.begin());
    Set(std::move(key), PercentDecode(base::Join("=", parts)));
  }
}

const SceneValuePtr* SceneData::Find(std::string_view key) const {
  for (const auto& entry : _data) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

void SceneData::SetValue(std::string key, SceneValuePtr value) {
  for (auto& entry : _data) {
    // Replacing in place keeps the entry's position and the keys unique, which lets Remove stop at
    // its first match.
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  _data.emplace_back(std::move(key), std::move(value));
}

void SceneData::Remove(std::string_view key) {
  for (auto it = _data.begin(); it != _data.end(); ++it) {
    if (it->first == key) {
      _data.erase(it);
      return;
    }
  }
}

void SceneData::Merge(const SceneData* other) {
  if (!other || other == this) return;
  for (const auto& entry : other->_data) SetValue(entry.first, entry.second);
}

SceneValuePtr SceneData::GetValue(std::string_view key) const {
  const SceneValuePtr* v = Find(key);
  return v ? *v : nullptr;
}

std::string SceneData::GetString(std::string_view key, std::string defaultValue) const {
  const SceneValuePtr* v = Find(key);
  return v && *v ? (*v)->Text() : defaultValue;
}

int SceneData::GetInt(std::string_view key, int defaultValue) const {
  // Works on the text form, so a boxed 5 and the string "5" both read as 5; text that does not
  // parse gives the default.
  return base::TryParseInt32(GetString(key)).value_or(defaultValue);
}

long long SceneData::GetLong(std::string_view key, long long defaultValue) const {
  return base::TryParseInt64(GetString(key)).value_or(defaultValue);
}

float SceneData::GetFloat(std::string_view key, float defaultValue) const {
  return base::TryParseFloat(GetString(key)).value_or(defaultValue);
}

double SceneData::GetDouble(std::string_view key, double defaultValue) const {
  return base::TryParseDouble(GetString(key)).value_or(defaultValue);
}

bool SceneData::GetBool(std::string_view key, bool defaultValue) const {
  return base::TryParseBool(GetString(key)).value_or(defaultValue);
}

bool SceneData::Equals(const SceneData* other) const {
  if (!other) return false;
  for (const auto& entry : _data) {
    const SceneValuePtr* v = other->Find(entry.first);
    // Two bags that each box 5 under the same key differ here; a clone matches.
    if (!v || *v != entry.second) return false;
  }
  return true;
}

}  // namespace core
