// Per-type tables of named members, and the registry that holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/value.h"

namespace engine::reflect {

// The static type of a parameter, property, key or result, as far as conversions care.
enum class ValueType : uint8_t {
  Void,    // no result
  Any,     // a Value taken or returned as is
  Bool,
  Int32,
  Int64,
  Float,
  Double,
  String,
  Enum,    // see enum_type
  Object,  // see object_type (null when unknown)
  List,
};

struct TypeRef {
  ValueType type = ValueType::Any;
  const TypeInfo* object_type = nullptr;  // for Object and List
  const EnumInfo* enum_type = nullptr;    // for Enum, when registered before this member
  const EnumInfo* (*enum_lookup)() = nullptr;
  // The enumeration, also when it was registered after this member.
  const EnumInfo* Enum() const { return enum_type ? enum_type : enum_lookup ? enum_lookup() : nullptr; }
};

// `self` is the object's pointer adjusted to the type that declares the member; it may alias
// an owner (used to alias sub-objects handed out).
using Getter = std::function<Value(const std::shared_ptr<void>& self)>;
using Setter = std::function<void(const std::shared_ptr<void>& self, const Value& value)>;

struct PropertyInfo {
  std::string name;
  TypeRef type;
  bool is_field = false;   // fields are looked up before properties
  bool is_static = false;  // reads ignore `self`
  Getter get;
  Setter set;  // empty when read-only; throws ConversionError on a value it cannot take
};

struct MethodInfo {
  std::string name;
  std::vector<TypeRef> parameters;
  TypeRef result;  // ValueType::Void when none
  bool is_static = false;
  // Arguments are converted to the parameter types (ConversionError on failure); a wrong
  // count throws std::invalid_argument.
  std::function<Value(const std::shared_ptr<void>& self, std::span<const Value> args)> invoke;
};

// The default member taking one key: Int32, Int64 or String. `get` gives null when there is
// no entry for the key.
struct IndexerInfo {
  ValueType key_type = ValueType::Int32;
  TypeRef value_type;
  std::function<Value(const std::shared_ptr<void>& self, const Value& key)> get;
  std::function<void(const std::shared_ptr<void>& self, const Value& key, const Value& value)>
      set;  // may be empty
};

struct ListTraits {
  TypeRef element_type;
  std::function<size_t(const std::shared_ptr<void>& self)> count;
  // Requires index < count.
  std::function<Value(const std::shared_ptr<void>& self, size_t index)> at;
  std::function<void(const std::shared_ptr<void>& self, size_t index, const Value& value)>
      set;  // may be empty
};

struct MapTraits {
  ValueType key_type = ValueType::String;
  TypeRef value_type;
  std::function<bool(const std::shared_ptr<void>& self, const Value& key)> contains;
  // Null when absent.
  std::function<Value(const std::shared_ptr<void>& self, const Value& key)> get;
  std::function<void(const std::shared_ptr<void>& self, const Value& key, const Value& value)>
      set;  // may be empty
};

class EnumInfo {
 public:
  EnumInfo(std::string name, std::vector<std::pair<int64_t, std::string>> values);
  const std::string& name() const { return _name; }
  // The first name registered for `value`, or null.
  const std::string* NameOf(int64_t value) const;
  std::optional<int64_t> ValueOf(std::string_view name) const;
  const std::vector<std::pair<int64_t, std::string>>& values() const { return _values; }

 private:
  std::string _name;
  std::vector<std::pair<int64_t, std::string>> _values;
};

class TypeInfo {
 public:
  TypeInfo(std::string name, std::type_index id);
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& name() const { return _name; }
  std::type_index id() const { return _id; }
  const TypeInfo* base() const { return _base; }
  // Converts a pointer to this type into a pointer to base().
  void* ToBase(void* self) const { return _to_base ? _to_base(self) : self; }

  // Own members only (not the bases').
  const PropertyInfo* OwnProperty(std::string_view name) const;
  const MethodInfo* OwnMethod(std::string_view name) const;
  const std::vector<std::string>& property_names() const { return _property_order; }
  const std::vector<std::string>& method_names() const { return _method_order; }

  // These look through bases, nearest first. `owner` receives the declaring type.
  const PropertyInfo* FindProperty(std::string_view name, const TypeInfo** owner = nullptr) const;
  const MethodInfo* FindMethod(std::string_view name, const TypeInfo** owner = nullptr) const;
  const IndexerInfo* FindIndexer(const TypeInfo** owner = nullptr) const;
  const ListTraits* FindList(const TypeInfo** owner = nullptr) const;
  const MapTraits* FindMap(const TypeInfo** owner = nullptr) const;

  // True when `other` is this type or one of its bases.
  bool IsA(const TypeInfo* other) const;

  // Text form of an object (empty: the type name) and the destroyed test (empty: never).
  const std::function<std::string(const void* self)>& text_hook() const { return _text; }
  const std::function<bool(const void* self)>& destroyed_hook() const { return _destroyed; }

  // Registration (see TypeBuilder in registry.h); later additions replace same-named ones.
  void SetName(std::string name) { _name = std::move(name); }
  void SetBase(const TypeInfo* base, void* (*to_base)(void*));
  void AddProperty(PropertyInfo property);
  void AddMethod(MethodInfo method);
  void SetIndexer(IndexerInfo indexer) { _indexer = std::make_unique<IndexerInfo>(std::move(indexer)); }
  void SetList(ListTraits list) { _list = std::make_unique<ListTraits>(std::move(list)); }
  void SetMap(MapTraits map) { _map = std::make_unique<MapTraits>(std::move(map)); }
  void SetTextHook(std::function<std::string(const void*)> hook) { _text = std::move(hook); }
  void SetDestroyedHook(std::function<bool(const void*)> hook) { _destroyed = std::move(hook); }
  bool named() const { return _named; }
  void MarkNamed() { _named = true; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::string _name;
  std::type_index _id;
  bool _named = false;  // false while only auto-registered
  const TypeInfo* _base = nullptr;
  void* (*_to_base)(void*) = nullptr;
  std::unordered_map<std::string, PropertyInfo, Hash, std::equal_to<>> _properties;
  std::unordered_map<std::string, MethodInfo, Hash, std::equal_to<>> _methods;
  std::vector<std::string> _property_order;
  std::vector<std::string> _method_order;
  std::unique_ptr<IndexerInfo> _indexer;
  std::unique_ptr<ListTraits> _list;
  std::unique_ptr<MapTraits> _map;
  std::function<std::string(const void*)> _text;
  std::function<bool(const void*)> _destroyed;
};

// The process-wide registry. Types and enums live as long as the process.
namespace registry {
// Returns the type registered for `id`, creating an unnamed one when absent.
TypeInfo& Ensure(std::type_index id, std::string_view fallback_name);
// Gives the type `name` (a later name wins for the by-name lookup).
void Name(TypeInfo& type, std::string name);
const TypeInfo* Find(std::type_index id);
const TypeInfo* FindByName(std::string_view name);
EnumInfo& AddEnum(std::type_index id, std::string name,
                  std::vector<std::pair<int64_t, std::string>> values);
const EnumInfo* FindEnum(std::type_index id);
const EnumInfo* FindEnumByName(std::string_view name);
// Every type and enumeration registered so far, in no particular order.
std::vector<const TypeInfo*> Types();
std::vector<const EnumInfo*> Enums();
}  // namespace registry

}  // namespace engine::reflect
