/*
 * Turns constant tables of enumerations, types and fields into registry entries whose accessors
 * are lambdas over the tables' plain function pointers. RegisterTypes ensures and names a
 * TypeInfo, then has MakeProperty build a PropertyInfo from each field row, with OpsListType or
 * ScalarListType supplying the type of a list. A read calls the row's getter and wraps the result
 * in a Value; a write converts the Value first and only then calls the row's setter, so a failed
 * conversion leaves the object untouched. The lambdas keep pointers to table rows, not copies.
 */
#include "engine/reflect/table.h"

#include <utility>
#include <vector>

#include "engine/reflect/members.h"
#include "engine/reflect/registry.h"

namespace engine::reflect {
namespace {

// Creates an unnamed entry when the type is not registered yet. RegisterTypes later fills in that
// same object, so types may refer to each other in any table order.
const TypeInfo* EnsureById(const std::type_info& id) {
  return &registry::Ensure(id, detail::Demangle(id.name()));
}

// Null both for a null id and for an enumeration that is not registered yet; callers treat the two
// alike.
const EnumInfo* EnumById(const std::type_info* id) { return id ? registry::FindEnum(*id) : nullptr; }

// The static type of a member of `kind`, as TypeRefOf gives it for the accessor's result.
TypeRef RefOf(FieldKind kind, const std::type_info* type) {
  switch (kind) {
    case FieldKind::Int32: return {ValueType::Int32};
    // Unsigned 32-bit members widen to Int64 because a value such as 4000000000 does not fit
    // Int32.
    case FieldKind::Int64:
    case FieldKind::UInt32:
    case FieldKind::UInt64: return {ValueType::Int64};
    case FieldKind::Bool: return {ValueType::Bool};
    case FieldKind::Float: return {ValueType::Float};
    case FieldKind::Double: return {ValueType::Double};
    case FieldKind::String: return {ValueType::String};
    case FieldKind::Enum: return {ValueType::Enum, nullptr, EnumById(type)};
    // Dereferences `type`, so an Object row must supply it; an Enum row may leave it null.
    case FieldKind::Object: return {ValueType::Object, EnsureById(*type)};
    // Any is final only for the Any kind: MakeProperty overwrites it for List and Map once it
    // knows the container's type.
    case FieldKind::Any:
    case FieldKind::List:
    case FieldKind::Map: break;
  }
  return {ValueType::Any};
}

// `known` is what registration found. When that was null the lookup is repeated on each read, and
// an enumeration still unknown comes out as a plain integer.
Value EnumValue(int64_t n, const EnumInfo* known, const std::type_info* id) {
  const EnumInfo* info = known ? known : EnumById(id);
  return info ? Value::Enum(n, info) : Value(n);
}

// FromValue for an enumeration with an int32_t underlying type.
int64_t EnumFromValue(const Value& v, const EnumInfo* info) {
  if (v.IsEnum()) {
    // Enumerations are compared by address, which works because the registry keeps one EnumInfo
    // per type. With no `info`, a value of any enumeration is accepted.
    if (info && v.enum_info() != info) detail::ThrowInvalidCast(detail::KindName(v), info->name());
    return v.AsInt();
  }
  if (v.IsString() && info) {
    if (auto n = info->ValueOf(v.AsString())) return *n;
    throw FormatError("no " + info->name() + " named \"" + v.AsString() + "\"");
  }
  if (v.IsInt()) {
    const int64_t n = v.AsInt();
    // Only the int32_t range is checked, not membership: with names for 0 to 2, the integer 7
    // still passes, while 3000000000 throws.
    if (!std::in_range<int32_t>(n)) detail::ThrowOverflow(info ? info->name() : "enum");
    return n;
  }
  detail::ThrowInvalidCast(detail::KindName(v), info ? info->name() : "enum");
}

// FromValue for an integer member of `kind`.
int64_t IntFromValue(FieldKind kind, const Value& v) {
  switch (kind) {
    case FieldKind::Int32: return ConvertToInt32(v);
    case FieldKind::UInt32: {
      const int64_t n = ConvertToInt64(v);
      // Both -1 and 4294967296 fail here; 4294967295 is the largest value let through.
      if (!std::in_range<uint32_t>(n)) detail::ThrowOverflow(detail::Demangle(typeid(uint32_t).name()));
      return n;
    }
    case FieldKind::UInt64: {
      const int64_t n = ConvertToInt64(v);
      // `n` is signed, so only negative values can fail, and the largest value that can be written
      // is 9223372036854775807.
      if (!std::in_range<uint64_t>(n)) detail::ThrowOverflow(detail::Demangle(typeid(uint64_t).name()));
      return n;
    }
    default: return ConvertToInt64(v);
  }
}

const TypeInfo* ScalarListType(FieldKind element) {
  switch (element) {
    case FieldKind::Int32: return TypeOf<std::vector<int32_t>>();
    case FieldKind::Int64: return TypeOf<std::vector<int64_t>>();
    case FieldKind::UInt32: return TypeOf<std::vector<uint32_t>>();
    case FieldKind::UInt64: return TypeOf<std::vector<uint64_t>>();
    case FieldKind::Bool: return TypeOf<std::vector<bool>>();
    case FieldKind::Float: return TypeOf<std::vector<float>>();
    case FieldKind::Double: return TypeOf<std::vector<double>>();
    case FieldKind::String: return TypeOf<std::vector<std::string>>();
    // Enumeration and object elements end here too, since they need a ListOps. So does a List row
    // that sets neither `list` nor `element`, whose default is Any.
    default: throw std::logic_error("not a scalar list element");
  }
}

// The registered vector type of a list of enumerations or objects, with its list traits.
const TypeInfo* OpsListType(const ListOps* ops) {
  TypeInfo& type = registry::Ensure(*ops->type, detail::Demangle(ops->type->name()));
  // Several fields may share one vector type. The traits set by the first are kept, because
  // SetList would destroy the object that earlier FindList callers may still point to.
  if (type.FindList()) return &type;
  ListTraits traits;
  traits.count = [ops](const std::shared_ptr<void>& self) { return ops->count(self.get()); };
  if (ops->element == FieldKind::Enum) {
    const EnumInfo* info = EnumById(ops->element_type);
    traits.element_type = {ValueType::Enum, nullptr, info};
    traits.at = [ops, info](const std::shared_ptr<void>& self, size_t i) {
      return EnumValue(ops->get_enum(self.get(), i), info, ops->element_type);
    };
    traits.set = [ops, info](const std::shared_ptr<void>& self, size_t i, const Value& x) {
      // An `info` that was null at registration is looked up again on each write, so names start
      // to work once the enumeration is registered.
      ops->set_enum(self.get(), i, EnumFromValue(x, info ? info : EnumById(ops->element_type)));
    };
  } else {
    const TypeInfo* row = EnsureById(*ops->element_type);
    traits.element_type = {ValueType::Object, row};
    traits.at = [ops, row](const std::shared_ptr<void>& self, size_t i) {
      std::shared_ptr<void> p = ops->get_object(self.get(), i);
      return p ? Value::Object(std::move(p), row) : Value();
    };
    traits.set = [ops, row](const std::shared_ptr<void>& self, size_t i, const Value& x) {
      std::shared_ptr<void> p;
      // A null Value stores a null pointer in the element. A non-null one that AdjustTo cannot fit
      // to `row` throws instead, so a mismatch never silently clears the element.
      if (!x.IsNull()) {
        p = AdjustTo(x, row);
        if (!p) detail::ThrowInvalidCast(detail::KindName(x), row->name());
      }
      ops->set_object(self.get(), i, std::move(p));
    };
  }
  type.SetList(std::move(traits));
  return &type;
}

PropertyInfo MakeProperty(const FieldTable& f) {
  PropertyInfo p;
  p.name = f.name;
  p.type = RefOf(f.kind, f.type);
  // The lambdas below capture this pointer into the table, not the local reference or a copy of
  // the row.
  const FieldTable* field = &f;
  switch (f.kind) {
    case FieldKind::Int32:
    case FieldKind::Int64:
    case FieldKind::UInt32:
    case FieldKind::UInt64:
      p.get = [field](const std::shared_ptr<void>& self) { return Value(field->get.i(self.get())); };
      // With no setter function `p.set` stays empty, which is how a property is marked read-only.
      // The other kinds follow the same pattern.
      if (f.set.i) {
        p.set = [field](const std::shared_ptr<void>& self, const Value& x) {
          field->set.i(self.get(), IntFromValue(field->kind, x));
        };
      }
      break;
    case FieldKind::Bool:
      p.get = [field](const std::shared_ptr<void>& self) { return Value(field->get.b(self.get())); };
      if (f.set.b) {
        p.set = [field](const std::shared_ptr<void>& self, const Value& x) {
          field->set.b(self.get(), ConvertToBool(x));
        };
      }
      break;
    case FieldKind::Float:
      p.get = [field](const std::shared_ptr<void>& self) { return Value(field->get.f(self.get())); };
      if (f.set.f) {
        p.set = [field](const std::shared_ptr<void>& self, const Value& x) {
          field->set.f(self.get(), ConvertToFloat(x));
        };
      }
      break;
    case FieldKind::Double:
      p.get = [field](const std::shared_ptr<void>& self) { return Value(field->get.d(self.get())); };
      if (f.set.d) {
        p.set = [field](const std::shared_ptr<void>& self, const Value& x) {
          field->set.d(self.get(), ConvertToDouble(x));
        };
      }
      break;
    case FieldKind::String:
      p.get = [field](const std::shared_ptr<void>& self) {
        return Value(std::string_view(field->get.s(self.get())));
      };
      if (f.set.s) {
        p.set = [field](const std::shared_ptr<void>& self, const Value& x) {
          field->set.s(self.get(), ConvertToText(x));
        };
      }
      break;
    case FieldKind::Enum: {
      const EnumInfo* info = p.type.enum_type;
      p.get = [field, info](const std::shared_ptr<void>& self) {
        return EnumValue(field->get.i(self.get()), info, field->type);
      };
      if (f.set.i) {
        p.set = [field, info](const std::shared_ptr<void>& self, const Value& x) {
          field->set.i(self.get(), EnumFromValue(x, info ? info : EnumById(field->type)));
        };
      }
      break;
    }
    case FieldKind::Object: {
      const TypeInfo* type = p.type.object_type;
      p.get = [field, type](const std::shared_ptr<void>& self) {
        std::shared_ptr<void> o = field->get.object(self.get());
        return o ? Value::Object(std::move(o), type) : Value();
      };
      break;
    }
    case FieldKind::Any:
      p.get = [field](const std::shared_ptr<void>& self) { return field->get.value(self.get()); };
      break;
    case FieldKind::List:
    case FieldKind::Map: {
      // A Map row must have `map_type`, which is called here during registration. For a List row,
      // `list` takes precedence over `element`.
      const TypeInfo* type = f.kind == FieldKind::Map ? f.map_type()
                             : f.list                 ? OpsListType(f.list)
                                                      : ScalarListType(f.element);
      p.type = {f.kind == FieldKind::Map ? ValueType::Object : ValueType::List, type};
      // The container aliases its owner.
      p.get = [field, type](const std::shared_ptr<void>& self) {
        // The aliasing constructor shares ownership with `self` while pointing at the container,
        // so a list or map Value held by a caller keeps the whole object alive.
        return Value::Object(std::shared_ptr<void>(self, field->get.container(self.get())), type);
      };
      break;
    }
  }
  return p;
}

}  // namespace

void RegisterEnums(std::span<const EnumTable> enums) {
  for (const EnumTable& e : enums) {
    std::vector<std::pair<int64_t, std::string>> values;
    values.reserve(e.values.size());
    // Table order is preserved, and it matters when two names share a value: NameOf returns the
    // earlier one.
    for (const EnumValueEntry& v : e.values) values.emplace_back(v.value, v.name);
    registry::AddEnum(*e.id, e.name, std::move(values));
  }
}

void RegisterTypes(std::span<const TypeTable> types) {
  for (const TypeTable& t : types) {
    // May return an entry that a field or indexer of another type created earlier; naming it turns
    // it into a fully registered type without changing its address.
    TypeInfo& info = registry::Ensure(*t.id, detail::Demangle(t.id->name()));
    registry::Name(info, t.name);
    if (t.text) info.SetTextHook(t.text);
    // Repeating a field name, or registering the same table again, replaces the property rather
    // than adding a second one.
    for (const FieldTable& f : t.fields) info.AddProperty(MakeProperty(f));
    if (t.indexer.key != FieldKind::Any) {
      const IndexerTable* ix = &t.indexer;
      const TypeInfo* row = EnsureById(*ix->value_type);
      IndexerInfo indexer;
      indexer.key_type = ix->key == FieldKind::Int64 ? ValueType::Int64 : ValueType::Int32;
      indexer.value_type = {ValueType::Object, row};
      indexer.get = [ix, row](const std::shared_ptr<void>& self, const Value& key) {
        // The key is converted by its declared kind and then widened, since `get` takes int64_t
        // for both kinds.
        const int64_t k = ix->key == FieldKind::Int64 ? ConvertToInt64(key) : ConvertToInt32(key);
        std::shared_ptr<void> o = ix->get(self.get(), k);
        return o ? Value::Object(std::move(o), row) : Value();
      };
      info.SetIndexer(std::move(indexer));
    }
  }
}

}  // namespace engine::reflect
