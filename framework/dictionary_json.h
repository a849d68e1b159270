// A flat dictionary of texts written as a one-line quoted object, and read back leniently.
// No escaping and no nesting: keys and values must be free of ',', ':', '"' and outer spaces.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/ordered_map.h"
#include "base/parse.h"
#include "base/text.h"

namespace core {

class DictionaryJson {
 public:
  template <class T, class U>
  using Dictionary = base::OrderedMap<T, U>;

  // {"key": "value","key2": "value2"} in the dictionary's order.
  template <class T, class U>
  static std::string ToJson(const Dictionary<T, U>& dic) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : dic) {
      if (!first) out += ",";
      first = false;
      out += "\"" + Text(key) + "\": \"" + Text(value) + "\"";
    }
    return out + "}";
  }

  // Throws std::invalid_argument for a value that does not convert or a repeated key, and
  // std::out_of_range for an integer beyond its type. `fellBack` (when given) tells whether the
  // text was no object at all (not in braces, or not UTF-8): what it gave is then a guess.
  template <class T, class U>
  static Dictionary<T, U> FromJson(std::string_view json, bool* fellBack = nullptr) {
    if (fellBack) {
      const std::string trimmed = base::Trim(json);
      *fellBack = !base::IsValidUtf8(json) || trimmed.size() < 2 || trimmed.front() != '{' || trimmed.back() != '}';
    }
    std::string body = base::TrimEnd(base::TrimStart(json, U"{"), U"}");
    Dictionary<T, U> out;
    for (const std::string& piece : base::Split(body, U',')) {
      std::vector<std::string> parts = base::Split(piece, U':');
      if (parts.size() != 2) continue;
      T key = Convert<T>(base::Trim(parts[0], U" \""));
      U value = Convert<U>(base::Trim(parts[1], U" \""));
      if (out.find(key) != out.end()) throw std::invalid_argument("An item with the same key has already been added.");
      out.insert_or_assign(std::move(key), std::move(value));
    }
    return out;
  }

 private:
  template <class V>
  static std::string Text(const V& v) {
    if constexpr (std::is_same_v<V, std::string>) {
      return v;
    } else {
      return std::to_string(v);
    }
  }

  template <class V>
  static V Convert(const std::string& text) {
    if constexpr (std::is_same_v<V, std::string>) {
      return text;
    } else if constexpr (std::is_same_v<V, int32_t>) {
      return base::ParseInt32(text);
    } else if constexpr (std::is_same_v<V, int64_t>) {
      return base::ParseInt64(text);
    } else {
      static_assert(std::is_same_v<V, std::string>, "unsupported dictionary type");
    }
  }
};

}  // namespace core
