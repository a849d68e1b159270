/*
 * Implements the per-type member tables and the process-wide registry that owns them. Registration
 * reaches a TypeInfo through registry::Ensure and adds members to it; lookups then search the type
 * itself and follow its chain of bases until something matches. The registry's maps share one
 * mutex and own their entries through unique_ptr, so the addresses handed out stay valid as the
 * maps grow. A version counter rises when a base or property is set, letting holders of earlier
 * lookup results notice the change. The detail helpers at the end supply readable type names and
 * conversion errors.
 */
#include "engine/reflect/type_info.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "engine/reflect/member_cache.h"
#include "engine/reflect/registry.h"

namespace engine::reflect {

EnumInfo::EnumInfo(std::string name, std::vector<std::pair<int64_t, std::string>> values)
    : _name(std::move(name)), _values(std::move(values)) {}

const std::string* EnumInfo::NameOf(int64_t value) const {
  // The first match wins. The result points into `_values`, so it is good only until AddEnum
  // replaces this table.
  for (const auto& [v, n] : _values) {
    if (v == value) return &n;
  }
  return nullptr;
}

// The optional keeps a name whose value is 0 apart from a name that is not found.
std::optional<int64_t> EnumInfo::ValueOf(std::string_view name) const {
  for (const auto& [v, n] : _values) {
    if (n == name) return v;
  }
  return std::nullopt;
}

namespace {
// Starts at 1, so a stored version of 0 can stand for "nothing looked up yet".
std::atomic<uint64_t> members_version{1};
}  // namespace

// The acquire load pairs with the increments, which come after the change they announce: a thread
// that sees the new number also sees that change.
uint64_t MembersVersion() { return members_version.load(std::memory_order_acquire); }

TypeInfo::TypeInfo(std::string name, std::type_index id) : _name(std::move(name)), _id(id) {}

const PropertyInfo* TypeInfo::OwnProperty(std::string_view name) const {
  auto it = _properties.find(name);
  return it == _properties.end() ? nullptr : &it->second;
}

const MethodInfo* TypeInfo::OwnMethod(std::string_view name) const {
  auto it = _methods.find(name);
  return it == _methods.end() ? nullptr : &it->second;
}

// Nearest first means a derived property hides a base one of the same name. `owner` is written
// only on success, and tells the caller which type `self` must be adjusted to before the getter or
// setter runs.
const PropertyInfo* TypeInfo::FindProperty(std::string_view name, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    if (const PropertyInfo* p = t->OwnProperty(name)) {
      if (owner) *owner = t;
      return p;
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    if (const MethodInfo* m = t->OwnMethod(name)) {
      if (owner) *owner = t;
      return m;
    }
  }
  return nullptr;
}

// The nearest indexer is taken whole: if it has no `set`, a base's indexer is not consulted for
// one.
const IndexerInfo* TypeInfo::FindIndexer(const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    if (t->_indexer) {
      if (owner) *owner = t;
      return t->_indexer.get();
    }
  }
  return nullptr;
}

const ListTraits* TypeInfo::FindList(const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    if (t->_list) {
      if (owner) *owner = t;
      return t->_list.get();
    }
  }
  return nullptr;
}

const MapTraits* TypeInfo::FindMap(const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    if (t->_map) {
      if (owner) *owner = t;
      return t->_map.get();
    }
  }
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->_base) {
    // Comparing addresses is enough because the registry holds one TypeInfo per type id. A null
    // `other` gives false, as the loop ends before comparing null.
    if (t == other) return true;
  }
  return false;
}

void TypeInfo::SetBase(const TypeInfo* base, void* (*to_base)(void*)) {
  // Each type has a single base link, and the chain must not contain a cycle, or the lookups that
  // walk it would not end.
  _base = base;
  _to_base = to_base;
  members_version.fetch_add(1, std::memory_order_acq_rel);
}

void TypeInfo::AddProperty(PropertyInfo property) {
  // Copied first because `property` is moved from in the next statement, while the name is still
  // needed as key and for the order list.
  std::string name = property.name;
  auto [it, inserted] = _properties.insert_or_assign(name, std::move(property));
  // A replaced property keeps its place: adding Id, Name and Id again leaves the order Id, Name.
  // Its map node also stays, so earlier PropertyInfo pointers now show the new content.
  if (inserted) _property_order.push_back(std::move(name));
  members_version.fetch_add(1, std::memory_order_acq_rel);
}

void TypeInfo::AddMethod(MethodInfo method) {
  std::string name = method.name;
  auto [it, inserted] = _methods.insert_or_assign(name, std::move(method));
  if (inserted) _method_order.push_back(std::move(name));
}

namespace registry {
namespace {

// `is_transparent`, together with std::equal_to<>, lets the maps be searched with a string_view
// without building a std::string.
struct Hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// `types` and `enums` own the entries; the two by-name maps only point into them. The mutex is not
// recursive, so code holding it must not call another registry function.
struct State {
  std::mutex mutex;
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, const TypeInfo*, Hash, std::equal_to<>> by_name;
  std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums;
  std::unordered_map<std::string, const EnumInfo*, Hash, std::equal_to<>> enums_by_name;
};

// Built on first use, and the language makes that initialisation thread-safe, so registration may
// run from static initialisers in any order.
State& state() {
  static State* s = new State();  // never destroyed: types outlive static destructors
  return *s;
}

}  // namespace

TypeInfo& Ensure(std::type_index id, std::string_view fallback_name) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // operator[] adds an empty slot for a new id, filled on the next line. For a known id
  // `fallback_name` is ignored, so a name given earlier survives.
  auto& slot = s.types[id];
  if (!slot) slot = std::make_unique<TypeInfo>(std::string(fallback_name), id);
  return *slot;
}

void Name(TypeInfo& type, std::string name) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // The name is copied here and moved on the next line, so the order matters. Renaming a type
  // leaves its former name in the map, still leading to the same type.
  s.by_name[name] = &type;
  type.SetName(std::move(name));
  type.MarkNamed();
}

const TypeInfo* Find(std::type_index id) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.types.find(id);
  return it == s.types.end() ? nullptr : it->second.get();
}

const TypeInfo* FindByName(std::string_view name) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.by_name.find(name);
  return it == s.by_name.end() ? nullptr : it->second;
}

EnumInfo& AddEnum(std::type_index id, std::string name,
                  std::vector<std::pair<int64_t, std::string>> values) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto& slot = s.enums[id];
  if (slot) {
    // Registered before: keep the object (values hold its address) and replace its table.
    *slot = EnumInfo(name, std::move(values));
  } else {
    slot = std::make_unique<EnumInfo>(name, std::move(values));
  }
  // Runs for new and replaced entries alike; when two enumerations share a name, the later one
  // answers the by-name lookup.
  s.enums_by_name[std::move(name)] = slot.get();
  return *slot;
}

const EnumInfo* FindEnum(std::type_index id) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.enums.find(id);
  return it == s.enums.end() ? nullptr : it->second.get();
}

const EnumInfo* FindEnumByName(std::string_view name) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.enums_by_name.find(name);
  return it == s.enums_by_name.end() ? nullptr : it->second;
}

// Returns a snapshot taken under the lock. The pointers outlast it because entries are never
// removed.
std::vector<const TypeInfo*> Types() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<const TypeInfo*> out;
  out.reserve(s.types.size());
  for (const auto& [id, type] : s.types) out.push_back(type.get());
  return out;
}

std::vector<const EnumInfo*> Enums() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<const EnumInfo*> out;
  out.reserve(s.enums.size());
  for (const auto& [id, e] : s.enums) out.push_back(e.get());
  return out;
}

}  // namespace registry

namespace detail {

std::string Demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  // A name that cannot be demangled is returned as it came, so callers always get some text.
  if (status != 0 || !out) return name;
  std::string result(out);
  // __cxa_demangle allocates its result with malloc, so it must be released with free, after the
  // copy above.
  std::free(out);
  return result;
}

void ThrowInvalidCast(std::string_view from, std::string_view to) {
  throw InvalidCastError("cannot convert " + std::string(from) + " to " + std::string(to));
}

void ThrowOverflow(std::string_view to) {
  throw OverflowError("value too large for " + std::string(to));
}

// Unlike Ensure, this does not create an entry: an unregistered type gives null.
const TypeInfo* FindDynamic(const std::type_info& id) { return registry::Find(id); }

std::string_view KindName(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "bool";
    case Value::Kind::Int: return "integer";
    case Value::Kind::Float: return "float";
    case Value::Kind::Double: return "double";
    case Value::Kind::String: return "text";
    // The view refers to the name stored in the EnumInfo, not to a copy, so use it before that
    // name can be replaced. The Object case works the same way.
    case Value::Kind::Enum: return v.enum_info() ? std::string_view(v.enum_info()->name()) : "enumeration";
    case Value::Kind::Object: return v.type() ? std::string_view(v.type()->name()) : "object";
    case Value::Kind::List: return "list";
  }
  return "?";
}

ValueType KeyTypeOf(TypeRef ref) {
  switch (ref.type) {
    case ValueType::Int32:
    case ValueType::Int64:
    case ValueType::String: return ref.type;
    // Boolean and enumeration keys are treated as Int32. Kinds that cannot serve as a key, such as
    // Float or Object, give Any.
    case ValueType::Bool:
    case ValueType::Enum: return ValueType::Int32;
    default: return ValueType::Any;
  }
}

}  // namespace detail
}  // namespace engine::reflect
