// Registration of C++ types with little boilerplate, and conversions between C++ values and
// Value.
//
//   engine::reflect::Register<Fleet>("Fleet")
//       .Base<Group>()
//       .Field("Hp", &Fleet::hp)                                  // read and write
//       .Property("Units", [](Fleet& f) -> auto& { return f.Units(); })  // live list
//       .Property("Name", &Fleet::Name, &Fleet::SetName)
//       .Method("Heal", &Fleet::Heal)                             // callable by name
//       .Indexer([](Fleet& f, int32_t id) { return f.Find(id); }); // null when absent
//   engine::reflect::RegisterEnum<Rank>("Rank", {{Rank::Low, "Low"}, {Rank::High, "High"}});
//
// Getters that return an lvalue reference (or fields) hand out objects that alias the owner;
// getters that return a class by value hand out a boxed copy. std::vector<E> and map-like
// types get list and map traits automatically.
#pragma once

#include <atomic>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace engine::reflect {

template <class T>
TypeInfo& EnsureType();

namespace detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
  using element = U;
};

template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {
  using element = U;
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using element = E;
};

template <class M>
concept MapLike = requires(M& m, const typename M::key_type& k) {
  typename M::mapped_type;
  m.find(k) != m.end();
  m.find(k)->second;
};

template <class T>
concept StringLike = std::is_convertible_v<const T&, std::string_view>;

// Class types handed out as objects (not texts, lists or values).
template <class D>
concept ObjectClass = std::is_class_v<D> && !StringLike<D> && !std::same_as<D, Value>;

std::string Demangle(const char* name);

[[noreturn]] void ThrowInvalidCast(std::string_view from, std::string_view to);
[[noreturn]] void ThrowOverflow(std::string_view to);
const TypeInfo* FindDynamic(const std::type_info& id);
std::string_view KindName(const Value& v);

// Callable traits: `args` lists every argument, the object first for member functions.
template <class M>
struct MemberFn;
#define ENGINE_REFLECT_MEMBER_FN(CV, NOEXCEPT)                      \
  template <class C, class R, class... A>                           \
  struct MemberFn<R (C::*)(A...) CV NOEXCEPT> {                     \
    using result = R;                                               \
    using self = CV C&;                                             \
    using plain_args = std::tuple<A...>;                            \
    using args = std::tuple<CV C&, A...>;                           \
  };
ENGINE_REFLECT_MEMBER_FN(, )
ENGINE_REFLECT_MEMBER_FN(const, )
ENGINE_REFLECT_MEMBER_FN(, noexcept)
ENGINE_REFLECT_MEMBER_FN(const, noexcept)
#undef ENGINE_REFLECT_MEMBER_FN

template <class F, class = void>
struct Callable;
template <class R, class... A>
struct Callable<R (*)(A...), void> {
  using result = R;
  using args = std::tuple<A...>;
};
template <class R, class... A>
struct Callable<R (*)(A...) noexcept, void> {
  using result = R;
  using args = std::tuple<A...>;
};
template <class F>
  requires std::is_member_function_pointer_v<F>
struct Callable<F, void> {
  using result = typename MemberFn<F>::result;
  using args = typename MemberFn<F>::args;
};
template <class F>
struct Callable<F, std::void_t<decltype(&F::operator())>> {
  using result = typename MemberFn<decltype(&F::operator())>::result;
  using args = typename MemberFn<decltype(&F::operator())>::plain_args;
};

}  // namespace detail

// The registered type of T (auto-registered, unnamed, when nobody registered it yet).
template <class T>
const TypeInfo* TypeOf() {
  return &EnsureType<std::remove_cvref_t<T>>();
}

// The type registered under `name`, or null.
inline const TypeInfo* FindType(std::string_view name) { return registry::FindByName(name); }

// The enumeration registered for E, or null.
template <class E>
const EnumInfo* EnumOf() {
  // Cached once found: a registered enumeration keeps its address.
  static std::atomic<const EnumInfo*> cached{nullptr};
  const EnumInfo* e = cached.load(std::memory_order_acquire);
  if (!e) {
    e = registry::FindEnum(typeid(E));
    if (e) cached.store(e, std::memory_order_release);
  }
  return e;
}

// An object value sharing ownership of `p`; its type is the dynamic type when that is
// registered and derives from T. Null for a null pointer.
template <class T>
Value MakeObject(const std::shared_ptr<T>& p) {
  using D = std::remove_cv_t<T>;
  if (!p) return {};
  D* raw = const_cast<D*>(p.get());
  if constexpr (std::is_polymorphic_v<D>) {
    if (typeid(*raw) != typeid(D)) {
      const TypeInfo* dyn = detail::FindDynamic(typeid(*raw));
      if (dyn && dyn->IsA(TypeOf<D>())) {
        return Value::Object(std::shared_ptr<void>(p, dynamic_cast<void*>(raw)), dyn);
      }
    }
  }
  return Value::Object(std::shared_ptr<void>(p, static_cast<void*>(raw)), TypeOf<D>());
}

// An object value that does not own `obj`: the caller keeps it alive while the value is used.
template <class T>
Value Ref(T& obj) {
  return MakeObject(std::shared_ptr<T>(std::shared_ptr<T>(), &obj));
}

// An object value owning a copy of `obj`.
template <class T>
Value Box(T obj) {
  return MakeObject(std::make_shared<T>(std::move(obj)));
}

// The object as a T (through bases), or null when it is not one.
template <class T>
T* As(const Value& v) {
  if (!v.IsObject()) return nullptr;
  void* p = v.object().get();
  const std::type_index want(typeid(std::remove_cv_t<T>));
  for (const TypeInfo* t = v.type(); t; t = t->base()) {
    if (t->id() == want) return static_cast<T*>(p);
    p = t->ToBase(p);
  }
  return nullptr;
}

// As a shared pointer that keeps the object's owner alive.
template <class T>
std::shared_ptr<T> AsShared(const Value& v) {
  T* p = As<T>(v);
  if (!p) return nullptr;
  return std::shared_ptr<T>(v.object(), p);
}

// The static TypeRef of a C++ type.
template <class T>
TypeRef TypeRefOf() {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_void_v<D>) {
    return {ValueType::Void};
  } else if constexpr (std::same_as<D, Value>) {
    return {ValueType::Any};
  } else if constexpr (std::same_as<D, bool>) {
    return {ValueType::Bool};
  } else if constexpr (std::is_enum_v<D>) {
    return {ValueType::Enum, nullptr, EnumOf<D>(), &EnumOf<D>};
  } else if constexpr (std::is_integral_v<D>) {
    return {(sizeof(D) < 4 || (sizeof(D) == 4 && std::is_signed_v<D>)) ? ValueType::Int32
                                                                        : ValueType::Int64};
  } else if constexpr (std::same_as<D, float>) {
    return {ValueType::Float};
  } else if constexpr (std::is_floating_point_v<D>) {
    return {ValueType::Double};
  } else if constexpr (detail::StringLike<D>) {
    return {ValueType::String};
  } else if constexpr (detail::IsOptional<D>::value) {
    return TypeRefOf<typename detail::IsOptional<D>::element>();
  } else if constexpr (detail::IsSharedPtr<D>::value) {
    return {ValueType::Object, TypeOf<typename detail::IsSharedPtr<D>::element>()};
  } else if constexpr (std::is_pointer_v<D>) {
    return {ValueType::Object, TypeOf<std::remove_pointer_t<D>>()};
  } else if constexpr (detail::IsVector<D>::value) {
    return {ValueType::List, TypeOf<D>()};
  } else {
    return {ValueType::Object, TypeOf<D>()};
  }
}

// C++ value -> Value. An lvalue of a class type aliases `owner` (or is not owned when `owner`
// is empty); an rvalue of a class type is boxed.
template <class R>
Value ToValue(R&& r, const std::shared_ptr<void>& owner = {}) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::same_as<D, Value>) {
    return r;
  } else if constexpr (std::same_as<D, bool>) {
    return Value(static_cast<bool>(r));
  } else if constexpr (std::is_enum_v<D>) {
    const auto n = static_cast<int64_t>(r);
    if (const EnumInfo* e = EnumOf<D>()) return Value::Enum(n, e);
    return Value(n);
  } else if constexpr (std::is_integral_v<D>) {
    return Value(static_cast<int64_t>(r));
  } else if constexpr (std::is_floating_point_v<D>) {
    return Value(r);
  } else if constexpr (detail::StringLike<D>) {
    return Value(std::string_view(r));
  } else if constexpr (detail::IsOptional<D>::value) {
    // An empty optional is null; a set one is its value.
    if (!r) return {};
    if constexpr (std::is_lvalue_reference_v<R>) {
      return ToValue(*r, owner);
    } else {
      return ToValue(std::move(*r));
    }
  } else if constexpr (detail::IsSharedPtr<D>::value) {
    return MakeObject(r);
  } else if constexpr (std::is_pointer_v<D>) {
    using E = std::remove_pointer_t<D>;
    if (!r) return {};
    return MakeObject(std::shared_ptr<E>(owner, r));
  } else if constexpr (std::is_lvalue_reference_v<R>) {
    return MakeObject(std::shared_ptr<D>(owner, const_cast<D*>(&r)));
  } else {
    return Box<D>(std::forward<R>(r));
  }
}

// Value -> C++ value with the binding conversions (ConversionError on failure).
template <class T>
T FromValue(const Value& v) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::same_as<D, Value>) {
    return v;
  } else if constexpr (std::same_as<D, bool>) {
    return ConvertToBool(v);
  } else if constexpr (std::is_enum_v<D>) {
    const EnumInfo* info = EnumOf<D>();
    if (v.IsEnum()) {
      if (info && v.enum_info() != info) detail::ThrowInvalidCast(detail::KindName(v), info->name());
      return static_cast<D>(v.AsInt());
    }
    if (v.IsString() && info) {
      if (auto n = info->ValueOf(v.AsString())) return static_cast<D>(*n);
      throw FormatError("no " + info->name() + " named \"" + v.AsString() + "\"");
    }
    if (v.IsInt()) {
      using U = std::underlying_type_t<D>;
      const int64_t n = v.AsInt();
      if (!std::in_range<U>(n)) detail::ThrowOverflow(info ? info->name() : "enum");
      return static_cast<D>(n);
    }
    detail::ThrowInvalidCast(detail::KindName(v), info ? info->name() : "enum");
  } else if constexpr (std::same_as<D, int32_t>) {
    return ConvertToInt32(v);
  } else if constexpr (std::same_as<D, int64_t>) {
    return ConvertToInt64(v);
  } else if constexpr (std::is_integral_v<D>) {
    const int64_t n = ConvertToInt64(v);
    if (!std::in_range<D>(n)) detail::ThrowOverflow(detail::Demangle(typeid(D).name()));
    return static_cast<D>(n);
  } else if constexpr (std::same_as<D, float>) {
    return ConvertToFloat(v);
  } else if constexpr (std::is_floating_point_v<D>) {
    return static_cast<D>(ConvertToDouble(v));
  } else if constexpr (std::same_as<D, std::string>) {
    return ConvertToText(v);
  } else if constexpr (detail::IsOptional<D>::value) {
    if (v.IsNull()) return D{};
    return D{FromValue<typename detail::IsOptional<D>::element>(v)};
  } else if constexpr (detail::IsSharedPtr<D>::value) {
    using E = typename detail::IsSharedPtr<D>::element;
    if (v.IsNull()) return nullptr;
    auto p = AsShared<E>(v);
    if (!p) detail::ThrowInvalidCast(detail::KindName(v), TypeOf<E>()->name());
    return p;
  } else if constexpr (std::is_pointer_v<D>) {
    using E = std::remove_pointer_t<D>;
    if (v.IsNull()) return nullptr;
    E* p = As<std::remove_cv_t<E>>(v);
    if (!p) detail::ThrowInvalidCast(detail::KindName(v), TypeOf<E>()->name());
    return p;
  } else if constexpr (detail::IsVector<D>::value) {
    using E = typename detail::IsVector<D>::element;
    if (v.IsNull()) return D{};
    if (const D* same = As<D>(v)) return *same;
    D out;
    if (v.IsOwnedList()) {
      out.reserve(v.list()->size());
      for (const Value& item : *v.list()) out.push_back(FromValue<E>(item));
      return out;
    }
    const TypeInfo* owner = nullptr;
    const ListTraits* list = v.type() ? v.type()->FindList(&owner) : nullptr;
    if (!list) detail::ThrowInvalidCast(detail::KindName(v), TypeOf<D>()->name());
    void* p = v.object().get();
    for (const TypeInfo* t = v.type(); t != owner; t = t->base()) p = t->ToBase(p);
    std::shared_ptr<void> self(v.object(), p);
    const size_t n = list->count(self);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(FromValue<E>(list->at(self, i)));
    return out;
  } else {
    static_assert(std::is_copy_constructible_v<D>, "class values are taken by copy");
    const D* p = As<D>(v);
    if (!p) detail::ThrowInvalidCast(detail::KindName(v), TypeOf<D>()->name());
    return *p;
  }
}

namespace detail {

// The type a converted value is kept in: texts taken as views are held as strings.
template <class X>
using Held = std::conditional_t<std::same_as<std::remove_cvref_t<X>, std::string_view>, std::string,
                                std::remove_cvref_t<X>>;

// Holds one converted argument for a call: class objects by pointer (so that T& parameters
// see the real object), everything else by value.
template <class A>
struct ArgHolder {
  using D = std::remove_cvref_t<A>;
  static constexpr bool kByPointer = std::is_reference_v<A> && ObjectClass<D> &&
                                     !IsVector<D>::value && !IsSharedPtr<D>::value;
  explicit ArgHolder(const Value& v) {
    if constexpr (kByPointer) {
      ptr = As<D>(v);
      if (!ptr) ThrowInvalidCast(KindName(v), TypeOf<D>()->name());
    } else {
      value.emplace_back(FromValue<Held<D>>(v));
    }
  }
  A get() {
    if constexpr (kByPointer) {
      return static_cast<A>(*ptr);
    } else {
      return static_cast<A>(value.front());
    }
  }
  D* ptr = nullptr;
  std::vector<Held<D>> value;  // one element; vector avoids requiring default construction
};

template <class T>
T& Self(const std::shared_ptr<void>& self) {
  return *static_cast<T*>(self.get());
}

template <class F, class Tuple, size_t... I>
Value CallWithValues(const F& f, std::span<const Value> args, const std::shared_ptr<void>& owner,
                     std::index_sequence<I...>) {
  if (args.size() != sizeof...(I)) throw std::invalid_argument("wrong number of arguments");
  std::tuple<ArgHolder<std::tuple_element_t<I, Tuple>>...> held{
      ArgHolder<std::tuple_element_t<I, Tuple>>(args[I])...};
  using R = decltype(std::invoke(f, std::get<I>(held).get()...));
  if constexpr (std::is_void_v<R>) {
    std::invoke(f, std::get<I>(held).get()...);
    return {};
  } else {
    return ToValue(std::invoke(f, std::get<I>(held).get()...), owner);
  }
}

template <class Tuple, size_t... I>
std::vector<TypeRef> TypeRefs(std::index_sequence<I...>) {
  return {TypeRefOf<std::tuple_element_t<I, Tuple>>()...};
}

template <class Tuple>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
  using type = std::tuple<Rest...>;
};

ValueType KeyTypeOf(TypeRef ref);

inline PropertyInfo NewProperty(std::string name, TypeRef type, bool is_field, bool is_static) {
  PropertyInfo p;
  p.name = std::move(name);
  p.type = type;
  p.is_field = is_field;
  p.is_static = is_static;
  return p;
}

// List traits over a vector reached through `access(self)`.
template <class V, class Access>
ListTraits VectorTraits(Access access) {
  using E = typename IsVector<V>::element;
  ListTraits traits;
  traits.element_type = TypeRefOf<E>();
  traits.count = [access](const std::shared_ptr<void>& self) -> size_t {
    return access(self).size();
  };
  traits.at = [access](const std::shared_ptr<void>& self, size_t i) -> Value {
    V& vec = access(self);
    if constexpr (std::same_as<E, bool>) {
      return Value(static_cast<bool>(vec[i]));
    } else {
      return ToValue(vec[i], self);
    }
  };
  traits.set = [access](const std::shared_ptr<void>& self, size_t i, const Value& x) {
    V& vec = access(self);
    vec.at(i) = FromValue<E>(x);
  };
  return traits;
}

template <class M, class Access>
MapTraits MapTraitsOf(Access access) {
  using K = typename M::key_type;
  using E = typename M::mapped_type;
  MapTraits traits;
  traits.key_type = KeyTypeOf(TypeRefOf<K>());
  traits.value_type = TypeRefOf<E>();
  traits.contains = [access](const std::shared_ptr<void>& self, const Value& key) -> bool {
    M& m = access(self);
    return m.find(FromValue<K>(key)) != m.end();
  };
  traits.get = [access](const std::shared_ptr<void>& self, const Value& key) -> Value {
    M& m = access(self);
    auto it = m.find(FromValue<K>(key));
    if (it == m.end()) return {};
    return ToValue(it->second, self);
  };
  if constexpr (requires(M& m, K k, E e) { m.insert_or_assign(k, e); }) {
    traits.set = [access](const std::shared_ptr<void>& self, const Value& key, const Value& x) {
      access(self).insert_or_assign(FromValue<K>(key), FromValue<E>(x));
    };
  } else if constexpr (requires(M& m, K k, E e) { m[k] = e; }) {
    traits.set = [access](const std::shared_ptr<void>& self, const Value& key, const Value& x) {
      access(self)[FromValue<K>(key)] = FromValue<E>(x);
    };
  }
  return traits;
}

}  // namespace detail

template <class T>
TypeInfo& EnsureType() {
  static_assert(std::is_same_v<T, std::remove_cvref_t<T>>);
  static TypeInfo& info = []() -> TypeInfo& {
    TypeInfo& t = registry::Ensure(typeid(T), detail::Demangle(typeid(T).name()));
    if constexpr (detail::IsVector<T>::value) {
      if (!t.FindList()) {
        t.SetList(detail::VectorTraits<T>(
            [](const std::shared_ptr<void>& self) -> T& { return detail::Self<T>(self); }));
      }
    } else if constexpr (detail::MapLike<T>) {
      if (!t.FindMap()) {
        t.SetMap(detail::MapTraitsOf<T>(
            [](const std::shared_ptr<void>& self) -> T& { return detail::Self<T>(self); }));
      }
    }
    return t;
  }();
  return info;
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(&info) {}
  TypeInfo& info() const { return *_info; }

  // Members not found on T are looked up on B.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    _info->SetBase(TypeOf<B>(), [](void* p) -> void* {
      return static_cast<B*>(static_cast<T*>(p));
    });
    return *this;
  }

  // A data member: read and write (read only when const). Class members alias the owner.
  template <class D, class C>
  TypeBuilder& Field(std::string name, D C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    PropertyInfo p = detail::NewProperty(std::move(name), TypeRefOf<D>(), true, false);
    p.get = [member](const std::shared_ptr<void>& self) -> Value {
      T& obj = detail::Self<T>(self);
      if constexpr (std::same_as<std::remove_cv_t<D>, bool>) {
        return Value(static_cast<bool>(obj.*member));
      } else {
        return ToValue(obj.*member, self);
      }
    };
    if constexpr (!std::is_const_v<D>) {
      p.set = [member](const std::shared_ptr<void>& self, const Value& x) {
        detail::Self<T>(self).*member = FromValue<D>(x);
      };
    }
    _info->AddProperty(std::move(p));
    return *this;
  }

  // A property from a getter (member function or callable taking T& / const T&) and an
  // optional setter (member function or callable taking T& and the value).
  template <class G>
  TypeBuilder& Property(std::string name, G getter) {
    _info->AddProperty(MakeProperty(std::move(name), std::move(getter)));
    return *this;
  }
  template <class G, class S>
  TypeBuilder& Property(std::string name, G getter, S setter) {
    PropertyInfo p = MakeProperty(std::move(name), std::move(getter));
    using Args = typename detail::Callable<S>::args;
    static_assert(std::tuple_size_v<Args> == 2, "a setter takes the object and the value");
    using X = detail::Held<std::tuple_element_t<1, Args>>;
    p.set = [setter](const std::shared_ptr<void>& self, const Value& x) {
      std::invoke(setter, detail::Self<T>(self), FromValue<X>(x));
    };
    _info->AddProperty(std::move(p));
    return *this;
  }

  // A static variable, read and write (read only when const).
  template <class D>
  TypeBuilder& StaticField(std::string name, D* variable) {
    PropertyInfo p = detail::NewProperty(std::move(name), TypeRefOf<D>(), true, true);
    p.get = [variable](const std::shared_ptr<void>&) -> Value { return ToValue(*variable); };
    if constexpr (!std::is_const_v<D>) {
      p.set = [variable](const std::shared_ptr<void>&, const Value& x) {
        *variable = FromValue<D>(x);
      };
    }
    _info->AddProperty(std::move(p));
    return *this;
  }

  // A static property from a getter taking nothing.
  template <class G>
  TypeBuilder& StaticProperty(std::string name, G getter) {
    using R = typename detail::Callable<G>::result;
    PropertyInfo p = detail::NewProperty(std::move(name), TypeRefOf<R>(), false, true);
    p.get = [getter](const std::shared_ptr<void>&) -> Value { return ToValue(std::invoke(getter)); };
    _info->AddProperty(std::move(p));
    return *this;
  }

  // A method callable by name: a member function, or a callable whose first parameter is
  // the object (T& or const T&).
  template <class F>
  TypeBuilder& Method(std::string name, F f) {
    using Args = typename detail::Callable<F>::args;
    using Rest = typename detail::DropFirst<Args>::type;
    static_assert(std::is_base_of_v<std::remove_cvref_t<std::tuple_element_t<0, Args>>, T>,
                  "the first parameter is the object");
    MethodInfo m;
    m.name = std::move(name);
    m.parameters = detail::TypeRefs<Rest>(std::make_index_sequence<std::tuple_size_v<Rest>>());
    m.result = TypeRefOf<typename detail::Callable<F>::result>();
    m.invoke = [f](const std::shared_ptr<void>& self, std::span<const Value> args) -> Value {
      T& obj = detail::Self<T>(self);
      auto bound = [&f, &obj](auto&&... a) -> decltype(auto) {
        return std::invoke(f, obj, std::forward<decltype(a)>(a)...);
      };
      return detail::CallWithValues<decltype(bound), Rest>(
          bound, args, self, std::make_index_sequence<std::tuple_size_v<Rest>>());
    };
    _info->AddMethod(std::move(m));
    return *this;
  }

  // A static method callable by name.
  template <class F>
  TypeBuilder& StaticMethod(std::string name, F f) {
    using Args = typename detail::Callable<F>::args;
    MethodInfo m;
    m.name = std::move(name);
    m.parameters = detail::TypeRefs<Args>(std::make_index_sequence<std::tuple_size_v<Args>>());
    m.result = TypeRefOf<typename detail::Callable<F>::result>();
    m.is_static = true;
    m.invoke = [f](const std::shared_ptr<void>&, std::span<const Value> args) -> Value {
      return detail::CallWithValues<F, Args>(f, args, {},
                                             std::make_index_sequence<std::tuple_size_v<Args>>());
    };
    _info->AddMethod(std::move(m));
    return *this;
  }

  // The default indexer: get(T&, Key) with Key int32_t, int64_t or std::string; the result
  // null (e.g. a null shared_ptr) when there is no entry. Optional set(T&, Key, X).
  template <class G>
  TypeBuilder& Indexer(G get) {
    _info->SetIndexer(MakeIndexer(std::move(get)));
    return *this;
  }
  template <class G, class S>
  TypeBuilder& Indexer(G get, S set) {
    IndexerInfo info = MakeIndexer(std::move(get));
    using Args = typename detail::Callable<S>::args;
    using K = detail::Held<std::tuple_element_t<1, Args>>;
    using X = detail::Held<std::tuple_element_t<2, Args>>;
    info.set = [set](const std::shared_ptr<void>& self, const Value& key, const Value& x) {
      std::invoke(set, detail::Self<T>(self), FromValue<K>(key), FromValue<X>(x));
    };
    _info->SetIndexer(std::move(info));
    return *this;
  }

  // List traits over a vector the object holds: items(T&) -> std::vector<E>&.
  template <class F>
  TypeBuilder& ListOf(F items) {
    using V = std::remove_cvref_t<typename detail::Callable<F>::result>;
    _info->SetList(detail::VectorTraits<V>([items](const std::shared_ptr<void>& self) -> V& {
      return std::invoke(items, detail::Self<T>(self));
    }));
    return *this;
  }
  TypeBuilder& List(ListTraits traits) {
    _info->SetList(std::move(traits));
    return *this;
  }

  // Map traits over a map-like member: map(T&) -> M& (find/end, insert_or_assign or []).
  template <class F>
  TypeBuilder& MapOf(F map) {
    using M = std::remove_cvref_t<typename detail::Callable<F>::result>;
    _info->SetMap(detail::MapTraitsOf<M>([map](const std::shared_ptr<void>& self) -> M& {
      return std::invoke(map, detail::Self<T>(self));
    }));
    return *this;
  }
  TypeBuilder& Map(MapTraits traits) {
    _info->SetMap(std::move(traits));
    return *this;
  }

  // Text form of the object: f(const T&) -> std::string.
  template <class F>
  TypeBuilder& Text(F f) {
    _info->SetTextHook([f](const void* self) -> std::string {
      return std::invoke(f, *static_cast<const T*>(self));
    });
    return *this;
  }

  // Destroyed test: f(const T&) -> bool. A destroyed object's text form is "null" and its
  // properties (not fields) read as absent.
  template <class F>
  TypeBuilder& Destroyed(F f) {
    _info->SetDestroyedHook([f](const void* self) -> bool {
      return std::invoke(f, *static_cast<const T*>(self));
    });
    return *this;
  }

 private:
  template <class G>
  static PropertyInfo MakeProperty(std::string name, G getter) {
    using R = typename detail::Callable<G>::result;
    PropertyInfo p = detail::NewProperty(std::move(name), TypeRefOf<R>(), false, false);
    p.get = [getter](const std::shared_ptr<void>& self) -> Value {
      if constexpr (std::is_lvalue_reference_v<R>) {
        decltype(auto) r = std::invoke(getter, detail::Self<T>(self));
        return ToValue(r, self);
      } else {
        return ToValue(std::invoke(getter, detail::Self<T>(self)), self);
      }
    };
    return p;
  }

  template <class G>
  static IndexerInfo MakeIndexer(G get) {
    using Args = typename detail::Callable<G>::args;
    static_assert(std::tuple_size_v<Args> == 2, "an indexer takes the object and the key");
    using K = std::remove_cvref_t<std::tuple_element_t<1, Args>>;
    static_assert(std::same_as<K, int32_t> || std::same_as<K, int64_t> ||
                      std::same_as<K, std::string> || std::same_as<K, std::string_view>,
                  "indexer keys are int32_t, int64_t or text");
    IndexerInfo info;
    info.key_type = detail::KeyTypeOf(TypeRefOf<K>());
    info.value_type = TypeRefOf<typename detail::Callable<G>::result>();
    info.get = [get](const std::shared_ptr<void>& self, const Value& key) -> Value {
      using KH = std::conditional_t<std::same_as<K, std::string_view>, std::string, K>;
      KH k = FromValue<KH>(key);
      return ToValue(std::invoke(get, detail::Self<T>(self), k), self);
    };
    return info;
  }

  TypeInfo* _info;
};

// Registers T under `name` (or extends it when already registered) and returns a builder.
template <class T>
TypeBuilder<T> Register(std::string name) {
  TypeInfo& info = EnsureType<T>();
  registry::Name(info, std::move(name));
  return TypeBuilder<T>(info);
}

// Registers the names of an enumeration; its values then display by name.
template <class E>
const EnumInfo& RegisterEnum(std::string name, std::initializer_list<std::pair<E, const char*>> values) {
  static_assert(std::is_enum_v<E>);
  std::vector<std::pair<int64_t, std::string>> list;
  for (const auto& [v, n] : values) list.emplace_back(static_cast<int64_t>(v), n);
  return registry::AddEnum(typeid(E), std::move(name), std::move(list));
}

}  // namespace engine::reflect
