/*
 * Resolves a name, position or key on a Value through the tables of its type, then runs the
 * accessor found there. A lookup also reports the type in the chain that declared the entry, and
 * SelfFor moves the object's pointer to that base before the accessor receives it. Owned lists are
 * handled first, directly on their own items. A lookup that finds nothing is answered with an
 * empty result, not an exception.
 */
#include "engine/reflect/members.h"

#include "engine/reflect/member_cache.h"

#include "engine/reflect/registry.h"

namespace engine::reflect {
namespace {

// The object's pointer for a member declared on `owner` (a type in its chain).
std::shared_ptr<void> SelfFor(const Value& obj, const TypeInfo* owner) {
  void* p = obj.object().get();
  // A base part may lie at another address than the whole object, so the pointer is moved one
  // level at a time. For an `owner` outside the chain the walk would end at the topmost base, so
  // callers pass one found by a lookup or checked with IsA.
  for (const TypeInfo* t = obj.type(); t && t != owner; t = t->base()) p = t->ToBase(p);
  return std::shared_ptr<void>(obj.object(), p);
}

// Compares kinds, not ranges: 1 << 40 fits an Int32 key here, and the overflow shows up only when
// the key is converted. Text never fits a whole-number key, so "7" does not stand for 7.
bool KeyFits(ValueType key_type, const Value& key) {
  switch (key_type) {
    case ValueType::Int32:
    case ValueType::Int64: return key.IsInt() || key.IsEnum();
    case ValueType::String: return key.IsString();
    default: return false;
  }
}

}  // namespace

bool IsA(const Value& v, const TypeInfo* type) {
  return v.IsObject() && v.type() && v.type()->IsA(type);
}

std::shared_ptr<void> AdjustTo(const Value& v, const TypeInfo* target) {
  if (!IsA(v, target)) return nullptr;
  return SelfFor(v, target);
}

std::optional<Value> GetMember(const Value& obj, std::string_view name) {
  if (!obj.IsObject() || !obj.type()) return std::nullopt;
  const TypeInfo* owner = nullptr;
  if (const PropertyInfo* p = obj.type()->FindProperty(name, &owner)) {
    // Returning here keeps a destroyed object's property from being looked up again in a text
    // indexer.
    if (!p->is_field && obj.IsDestroyed()) return std::nullopt;
    return p->get(SelfFor(obj, owner));
  }
  if (const IndexerInfo* ix = obj.type()->FindIndexer(&owner); ix && ix->key_type == ValueType::String) {
    return ix->get(SelfFor(obj, owner), Value(name));
  }
  return std::nullopt;
}

// The name is not part of what is compared, so a cache must serve one name only; with a second
// name on the same type it would hand back the first name's property.
std::optional<Value> GetMember(const Value& obj, std::string_view name, MemberCache& cache) {
  if (!obj.IsObject() || !obj.type()) return std::nullopt;
  const TypeInfo* type = obj.type();
  const uint64_t version = MembersVersion();
  if (cache.type != type || cache.version != version) {
    cache.owner = nullptr;
    cache.property = type->FindProperty(name, &cache.owner);
    cache.type = type;
    cache.version = version;
  }
  const PropertyInfo* p = cache.property;
  // The type may still have a text indexer, which the cache does not hold.
  if (!p) return GetMember(obj, name);
  // Checked at every read, since destruction changes the object and not the type or the version.
  if (!p->is_field && obj.IsDestroyed()) return std::nullopt;
  // Declared on the object's own type: its pointer needs no adjusting.
  if (cache.owner == type) return p->get(obj.object());
  return p->get(SelfFor(obj, cache.owner));
}

bool SetMember(const Value& obj, std::string_view name, const Value& value) {
  if (!obj.IsObject() || !obj.type()) return false;
  const TypeInfo* owner = nullptr;
  if (const PropertyInfo* p = obj.type()->FindProperty(name, &owner)) {
    // A read-only property ends the search: a map entry or indexer of the same name is not tried.
    if (!p->set || (!p->is_field && obj.IsDestroyed())) return false;
    p->set(SelfFor(obj, owner), value);
    return true;
  }
  const Value key(name);
  if (const MapTraits* m = obj.type()->FindMap(&owner);
      m && m->set && m->key_type == ValueType::String) {
    auto self = SelfFor(obj, owner);
    // A missing entry is not added; the indexer below gets its turn.
    if (m->contains(self, key)) {
      m->set(self, key, value);
      return true;
    }
  }
  if (const IndexerInfo* ix = obj.type()->FindIndexer(&owner);
      ix && ix->set && ix->key_type == ValueType::String) {
    ix->set(SelfFor(obj, owner), key, value);
    return true;
  }
  return false;
}

bool IsList(const Value& v) {
  if (v.IsOwnedList()) return true;
  return v.IsObject() && v.type() && v.type()->FindList();
}

size_t Count(const Value& v) {
  if (v.IsOwnedList()) return v.list()->size();
  if (!v.IsObject() || !v.type()) return 0;
  const TypeInfo* owner = nullptr;
  const ListTraits* list = v.type()->FindList(&owner);
  return list ? list->count(SelfFor(v, owner)) : 0;
}

std::optional<Value> ElementAt(const Value& v, int64_t index) {
  if (index < 0) return std::nullopt;
  const auto i = static_cast<size_t>(index);
  if (v.IsOwnedList()) {
    const auto& items = *v.list();
    if (i >= items.size()) return std::nullopt;
    return items[i];
  }
  if (!v.IsObject() || !v.type()) return std::nullopt;
  const TypeInfo* owner = nullptr;
  const ListTraits* list = v.type()->FindList(&owner);
  if (!list) return std::nullopt;
  auto self = SelfFor(v, owner);
  if (i >= list->count(self)) return std::nullopt;
  return list->at(self, i);
}

bool SetElementAt(const Value& v, int64_t index, const Value& value) {
  if (index < 0) return false;
  const auto i = static_cast<size_t>(index);
  if (v.IsOwnedList()) {
    auto& items = *v.list();
    if (i >= items.size()) return false;
    // Stored as given: an owned list may mix kinds, so nothing is converted.
    items[i] = value;
    return true;
  }
  if (!v.IsObject() || !v.type()) return false;
  const TypeInfo* owner = nullptr;
  const ListTraits* list = v.type()->FindList(&owner);
  if (!list || !list->set) return false;
  auto self = SelfFor(v, owner);
  if (i >= list->count(self)) return false;
  list->set(self, i, value);
  return true;
}

std::optional<Value> Index(const Value& obj, const Value& key) {
  if (IsList(obj)) {
    if (!key.IsInt()) return std::nullopt;
    return ElementAt(obj, key.AsInt());
  }
  if (!obj.IsObject() || !obj.type()) return std::nullopt;
  const TypeInfo* owner = nullptr;
  // An indexer whose key kind does not fit leaves the key to the map below.
  if (const IndexerInfo* ix = obj.type()->FindIndexer(&owner); ix && KeyFits(ix->key_type, key)) {
    return ix->get(SelfFor(obj, owner), key);
  }
  if (const MapTraits* m = obj.type()->FindMap(&owner); m && KeyFits(m->key_type, key)) {
    return m->get(SelfFor(obj, owner), key);
  }
  return std::nullopt;
}

bool SetIndex(const Value& obj, const Value& key, const Value& value) {
  if (IsList(obj)) return key.IsInt() && SetElementAt(obj, key.AsInt(), value);
  if (!obj.IsObject() || !obj.type()) return false;
  const TypeInfo* owner = nullptr;
  // A read-only indexer is passed over too, so the write can still reach a map.
  if (const IndexerInfo* ix = obj.type()->FindIndexer(&owner);
      ix && ix->set && KeyFits(ix->key_type, key)) {
    ix->set(SelfFor(obj, owner), key, value);
    return true;
  }
  if (const MapTraits* m = obj.type()->FindMap(&owner);
      m && m->set && KeyFits(m->key_type, key)) {
    m->set(SelfFor(obj, owner), key, value);
    return true;
  }
  return false;
}

const MapTraits* MapOf(const Value& v) {
  if (!v.IsObject() || !v.type()) return nullptr;
  return v.type()->FindMap();
}

bool MapContains(const Value& v, const Value& key) {
  if (!v.IsObject() || !v.type()) return false;
  const TypeInfo* owner = nullptr;
  const MapTraits* m = v.type()->FindMap(&owner);
  return m && KeyFits(m->key_type, key) && m->contains(SelfFor(v, owner), key);
}

std::optional<Value> Invoke(const Value& obj, std::string_view method, std::span<const Value> args) {
  if (!obj.IsObject() || !obj.type()) return std::nullopt;
  const TypeInfo* owner = nullptr;
  const MethodInfo* m = obj.type()->FindMethod(method, &owner);
  if (!m) return std::nullopt;
  return m->invoke(m->is_static ? nullptr : SelfFor(obj, owner), args);
}

std::optional<Value> InvokeStatic(const TypeInfo* type, std::string_view method,
                                  std::span<const Value> args) {
  if (!type) return std::nullopt;
  const MethodInfo* m = type->FindMethod(method);
  // An instance method is refused, as there is no object to run it on.
  if (!m || !m->is_static) return std::nullopt;
  return m->invoke(nullptr, args);
}

}  // namespace engine::reflect
