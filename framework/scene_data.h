// The parameter bag a screen is opened with and returns results in.
#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/format.h"

namespace core {

// One boxed bag value: shared by reference, compared by identity.
class SceneValue {
 public:
  template <class T>
  static std::shared_ptr<const SceneValue> Box(T value);

  const std::any& Value() const { return _value; }
  // The value's ordinary text form ("5", "True", the text itself).
  const std::string& Text() const { return _text; }

 private:
  std::any _value;
  std::string _text;
};

using SceneValuePtr = std::shared_ptr<const SceneValue>;

// A string-keyed bag of values in insertion order. Keys are case-sensitive.
class SceneData {
 public:
  SceneData() = default;
  // An empty bag filled from a query text.
  explicit SceneData(std::string_view query) { SetData(query); }
  // The same entries; values are shared, not copied.
  SceneData(const SceneData& other) = default;
  SceneData& operator=(const SceneData&) = default;

  // Parses "k=v&k2=v2" into the bag: pairs without "=" are skipped, values are
  // percent-decoded, the last of equal keys wins.
  void SetData(std::string_view query);

  void SetValue(std::string key, SceneValuePtr value);
  template <class T>
  void Set(std::string key, T value) {
    SetValue(std::move(key), SceneValue::Box(std::move(value)));
  }
  // Throws std::invalid_argument when the key is already present.
  template <class T>
  void Add(std::string key, T value) {
    if (Exist(key)) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    Set(std::move(key), std::move(value));
  }

  bool Exist(std::string_view key) const { return Find(key) != nullptr; }
  void Remove(std::string_view key);
  void Clear() { _data.clear(); }
  // Sets every entry of `other` in its order; nothing for null.
  void Merge(const SceneData* other);
  SceneData Clone() const { return *this; }

  std::string GetString(std::string_view key, std::string defaultValue = "") const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  long long GetLong(std::string_view key, long long defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  double GetDouble(std::string_view key, double defaultValue = 0) const;
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  // The stored object itself; std::bad_any_cast when it holds another type.
  template <class T>
  T Get(std::string_view key, T defaultValue = T()) const {
    const SceneValuePtr* v = Find(key);
    if (!v) return defaultValue;
    return std::any_cast<T>((*v)->Value());
  }
  // The boxed value, or null.
  SceneValuePtr GetValue(std::string_view key) const;

  // True when every key of this bag maps in `other` to the very same value object. Keys only
  // `other` has are not looked at, so an empty bag equals every bag.
  bool Equals(const SceneData* other) const;

  const std::vector<std::pair<std::string, SceneValuePtr>>& Entries() const { return _data; }
  int Count() const { return static_cast<int>(_data.size()); }

 private:
  const SceneValuePtr* Find(std::string_view key) const;

  std::vector<std::pair<std::string, SceneValuePtr>> _data;
};

// Decodes "%XX" sequences as UTF-8 bytes; invalid sequences stay as they are, "+" stays "+".
std::string PercentDecode(std::string_view text);

namespace detail {
template <class T>
std::string SceneValueText(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, const char*>) {
    return value ? value : "";
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return base::ToString(value);
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<long long>(value));
  } else {
    return typeid(T).name();
  }
}
}  // namespace detail

template <class T>
SceneValuePtr SceneValue::Box(T value) {
  auto box = std::make_shared<SceneValue>();
  if constexpr (std::is_same_v<T, const char*>) {
    box->_text = value ? value : "";
    box->_value = box->_text;
  } else {
    box->_text = detail::SceneValueText(value);
    box->_value = std::move(value);
  }
  return box;
}

}  // namespace core
