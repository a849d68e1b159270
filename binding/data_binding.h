// The process-wide binding store: root objects by key, the registration tree of binders by
// path, the per-frame rebuild queue and the resolution of binding paths.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/reflect/value.h"
#include "engine/task/task.h"

namespace engine {
class Node;
}

// Publishing objects and typed reads of objects use the conversion templates of
// engine/reflect/registry.h: their callers include it (a static_assert says so), every other
// binder does not pay for it.
namespace engine::reflect {
template <class T>
class TypeBuilder;
template <class T>
T FromValue(const Value& v);
template <class T>
Value MakeObject(const std::shared_ptr<T>& p);
}  // namespace engine::reflect

namespace core::binding {

class DataBinder;
class DataReference;

namespace detail {
// True where engine/reflect/registry.h has been included.
template <class T>
concept RegistryVisible = requires { sizeof(engine::reflect::TypeBuilder<T>); };
}  // namespace detail

using engine::reflect::Value;

class DataBinding {
 public:
  // --- store ---
  static void Set(const std::string& key, Value value, bool isPreserve = false);
  template <class T>
  static void Set(const std::string& key, const std::shared_ptr<T>& value, bool isPreserve = false) {
    static_assert(detail::RegistryVisible<T>, "publishing an object needs engine/reflect/registry.h");
    Set(key, engine::reflect::MakeObject(value), isPreserve);
  }
  static void Unset(const std::string& key);
  // Throws std::out_of_range for an absent key.
  static Value Get(const std::string& key);
  static bool Contains(const std::string& key);
  static void Notify(const std::string& key, bool strict = false);
  // Drops cached values whose path starts with `keys` (all when empty).
  static void ClearCache(std::string_view keys = {});

  // --- registration and queue ---
  static void Register(std::string_view keys, DataBinder* dataBinder);
  static void Unregister(DataBinder* dataBinder);
  static void LateRebuild(DataBinder* dataBinder, bool force);
  static void LateRebuild(engine::Node* node, DataBinder* exclude, bool force);
  static void LateRebuildChildren(engine::Node* node, DataBinder* exclude, bool force);
  static void ClearLateRebuild(engine::Node* node);

  // --- rebuild passes ---
  static engine::Task<void> RebuildAsync(bool force);
  static engine::Task<void> RebuildAsync(engine::Node* node);
  static engine::Task<void> RebuildChildrenAsync(engine::Node* node);
  static void SuspendRebuild();
  static void ResumeRebuild();
  static bool IsRebuildSuspended();
  static void LastLateUpdate();
  static void Release();

  // --- paths ---
  static std::string ResolveKey(std::string_view keys, const engine::Node* baseObject);
  static Value GetValue(std::string_view keys, const engine::Node* baseObject = nullptr);
  static Value GetValueNoCache(std::string_view keys, const engine::Node* baseObject = nullptr);
  // Typed reads. bool, integers, float and double fall back to converting `keys` itself when
  // nothing is found, and give the default when the conversion fails (an overflow is raised).
  // Other types: the value when it is one (objects through their bases), else empty.
  template <class T>
  static T GetValue(std::string_view keys, const engine::Node* baseObject = nullptr);
  // Throws engine::reflect::ConversionError when `value` does not convert to the member.
  static void SetValue(std::string_view keys, const Value& value, const engine::Node* baseObject = nullptr);
  static std::string Template(std::string_view templ, DataBinder* dataBinder);
  // Prefetches the binder's parsed template, one pointer further at each step (1 to 3).
  static void PrefetchTemplate(const DataBinder* dataBinder, int step);
  static bool IsSuccessfullyConverted(std::string_view templ, std::string_view result);

  // --- inspection ---
  static DataReference& References();
  static bool IsCached(const std::string& path);
  static size_t CacheSize();
  static size_t QueuedCount();
  static bool IsRebuildCompleted(const DataBinder* dataBinder);
  static void MarkRebuildCompleted(DataBinder* dataBinder);

  // Empties the whole store, preserve set included. For tests.
  static void Reset();

 private:
  template <class T>
  static T Convert(const Value& v);
  template <class T>
  static T ConvertOrDefault(const Value& v);
};

template <class T>
T DataBinding::Convert(const Value& v) {
  namespace reflect = engine::reflect;
  if constexpr (std::same_as<T, bool>) {
    return reflect::ConvertToBool(v);
  } else if constexpr (std::same_as<T, int32_t>) {
    return reflect::ConvertToInt32(v);
  } else if constexpr (std::same_as<T, int64_t>) {
    return reflect::ConvertToInt64(v);
  } else if constexpr (std::is_integral_v<T>) {
    const int64_t n = reflect::ConvertToInt64(v);
    if (!std::in_range<T>(n)) throw reflect::OverflowError("the value does not fit the integer type");
    return static_cast<T>(n);
  } else if constexpr (std::same_as<T, float>) {
    return reflect::ConvertToFloat(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(reflect::ConvertToDouble(v));
  } else if constexpr (std::same_as<T, std::string>) {
    return reflect::ConvertToText(v);
  } else {
    static_assert(detail::RegistryVisible<T>, "a typed read of this type needs engine/reflect/registry.h");
    return reflect::FromValue<T>(v);
  }
}

template <class T>
T DataBinding::ConvertOrDefault(const Value& v) {
  try {
    return Convert<T>(v);
  } catch (const engine::reflect::OverflowError&) {
    throw;
  } catch (const engine::reflect::ConversionError&) {
    return T{};
  }
}

template <class T>
T DataBinding::GetValue(std::string_view keys, const engine::Node* baseObject) {
  Value v = GetValue(keys, baseObject);
  if constexpr (std::is_arithmetic_v<T>) {
    return ConvertOrDefault<T>(v.IsNull() ? Value(keys) : v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v.IsNull() ? std::string() : ConvertOrDefault<std::string>(v);
  } else {
    if (v.IsNull()) return T{};
    return ConvertOrDefault<T>(v);
  }
}

}  // namespace core::binding
