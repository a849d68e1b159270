// Registration from constant tables: a type's members as data (name, kind, a plain accessor
// function per kind) read by one generic registration. Generated code uses it so that
// registering a thousand members instantiates no templates.
//
//   static const FieldTable kFields[] = {
//       {"Id", FieldKind::Int32, {.i = [](const void* p) -> int64_t { return P(p)->Id(); }},
//        {.i = [](void* p, int64_t v) { M(p)->SetId(static_cast<int32_t>(v)); }}},
//   };
//   static const TypeTable kTypes[] = {{&typeid(Fleet), "Fleet", kFields, ...}};
//   RegisterTypes(kTypes);
//
// Values reach the setters converted as FromValue converts them (the range of the field's own
// type checked); getters hand out what ToValue would make of the accessor's result. Every table
// must outlive the registry (static storage).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>

#include "engine/reflect/value.h"

namespace engine::reflect {

class TypeInfo;

enum class FieldKind : uint8_t {
  Int32,
  Int64,
  UInt32,
  UInt64,
  Bool,
  Float,
  Double,
  String,
  Enum,    // get.i / set.i; `type` is the enumeration (its underlying type int32_t)
  Object,  // get.object, read only; `type` is the class of the object
  Any,     // get.value, read only
  List,    // `container` gives the vector; its elements `element` (a scalar kind) or `list`
  Map,     // `container` gives the map; `map_type` its registered type
};

// The elements of a vector of enumerations or of shared pointers to objects.
struct ListOps {
  const std::type_info* type;     // the vector
  FieldKind element;              // Enum or Object
  const std::type_info* element_type;
  size_t (*count)(const void* list);
  int64_t (*get_enum)(const void* list, size_t index);
  void (*set_enum)(void* list, size_t index, int64_t value);  // throws when out of range
  std::shared_ptr<void> (*get_object)(const void* list, size_t index);
  // `value` is null or points to an element_type; throws when out of range.
  void (*set_object)(void* list, size_t index, std::shared_ptr<void> value);
};

union FieldGetter {
  int64_t (*i)(const void* self);  // integers and enumerations
  bool (*b)(const void* self);
  float (*f)(const void* self);
  double (*d)(const void* self);
  const std::string& (*s)(const void* self);
  std::shared_ptr<void> (*object)(const void* self);  // null, or the object as its own class
  Value (*value)(const void* self);
  void* (*container)(void* self);  // List and Map
};

union FieldSetter {
  void (*i)(void* self, int64_t value);  // the value fits the field's type
  void (*b)(void* self, bool value);
  void (*f)(void* self, float value);
  void (*d)(void* self, double value);
  void (*s)(void* self, std::string value);
};

struct FieldTable {
  const char* name;
  FieldKind kind;
  FieldGetter get;
  FieldSetter set{};  // all null: read only
  const std::type_info* type = nullptr;
  FieldKind element = FieldKind::Any;  // List of scalars
  const ListOps* list = nullptr;       // List of enumerations or objects
  const TypeInfo* (*map_type)() = nullptr;
};

// The default indexer by an integer key; `get` gives null (or the row as its own class).
struct IndexerTable {
  FieldKind key = FieldKind::Any;  // Int32 or Int64; Any: no indexer
  std::shared_ptr<void> (*get)(void* self, int64_t key) = nullptr;
  const std::type_info* value_type = nullptr;
};

struct TypeTable {
  const std::type_info* id;
  const char* name;
  std::span<const FieldTable> fields;
  std::string (*text)(const void* self) = nullptr;
  IndexerTable indexer{};
};

struct EnumValueEntry {
  int64_t value;
  const char* name;
};

struct EnumTable {
  const std::type_info* id;
  const char* name;
  std::span<const EnumValueEntry> values;
};

void RegisterEnums(std::span<const EnumTable> enums);
// Register enumerations before the types whose members use them.
void RegisterTypes(std::span<const TypeTable> types);

}  // namespace engine::reflect
