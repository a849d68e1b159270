// The process-wide binding store: root objects by key, the registration tree of binders by
// path, the per-frame rebuild queue and the resolution of binding paths.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/node.h"
#include "engine/reflect/reflect.h"
#include "engine/task/task.h"

namespace core::binding {

class DataBinder;

// One node of the registration tree: the binders registered for exactly the path leading here.
class DataReference {
 public:
  DataReference* Find(std::string_view keys);
  void Register(std::string_view key, DataBinder* dataBinder);
  // Removes the binder from this node and every node below.
  void Unregister(DataBinder* dataBinder);
  void SetDirty(std::string_view key, bool strict);
  // Drops destroyed binders from this node / from the whole subtree.
  void Clean();
  void CleanAll();

  // Binders registered here, in registration order (destroyed ones included until cleaned).
  std::vector<DataBinder*> Binders() const;
  DataReference* Child(std::string_view segment) const;
  bool Has(int64_t id) const {
    // Few binders: a scan of the entries touches less memory than the index.
    if (_dataBinders.size() > 8) return _index.contains(id);
    for (const Entry& e : _dataBinders) {
      if (e.id == id && id >= 0) return true;
    }
    return false;
  }

 private:
  friend class DataBinding;
  struct Entry {
    int64_t id;
    engine::Ref<DataBinder> binder;
  };
  DataReference* ChildOrCreate(std::string_view segment);
  void RegisterHere(DataBinder* binder);
  void Add(DataBinder* binder);
  bool RemoveOwn(int64_t id);
  void MarkSubtree();
  void Mark();
  void Apply(const std::vector<std::string_view>& segments, size_t next, bool strict);

  void Compact();

  std::vector<Entry> _dataBinders;  // removed entries keep id -1 until compacted
  std::unordered_map<int64_t, size_t> _index;  // id -> position in _dataBinders
  size_t _removed = 0;
  size_t _cleanAt = 16;  // size at which a registration next drops destroyed binders
  std::vector<std::pair<std::string, std::unique_ptr<DataReference>>> _children;
  struct SegmentHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, DataReference*, SegmentHash, std::equal_to<>> _childIndex;
  // Upper-cased child names -> positions in _children, for prefix matches that ignore case.
  std::map<std::string, std::vector<size_t>, std::less<>> _upperIndex;
};

using engine::reflect::Value;

class DataBinding {
 public:
  // --- store ---
  static void Set(const std::string& key, Value value, bool isPreserve = false);
  template <class T>
  static void Set(const std::string& key, const std::shared_ptr<T>& value, bool isPreserve = false) {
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
  // Template without the parsed form kept in the binder.
  static std::string TemplateText(std::string_view templ, DataBinder* dataBinder);
  template <class T>
  static T ConvertOrDefault(const Value& v);
};

template <class T>
T DataBinding::ConvertOrDefault(const Value& v) {
  try {
    return engine::reflect::FromValue<T>(v);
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
