// The fields of a component that refer to other objects, declared once per class so that a copy
// made by Node::Instantiate points them at the copies. A class lists the fields it declares
// itself (a Ref<T>, a std::vector<Ref<T>> or a raw T*):
//
//   class TextButton : public engine::CloneableComponent<TextButton, BaseButton> {
//    public:
//     engine::Ref<engine::ui::Text> Text;
//     engine::Ref<engine::ui::Image> Frame;
//     using RefFields = engine::RefFields<&TextButton::Text, &TextButton::Frame>;
//   };
//
// The lists of the class's bases are applied too. A field pointing inside the copied subtree is
// pointed at the copy; one pointing outside it is kept.
#pragma once

#include <array>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;

// Maps the objects of a template to their copies while a subtree is instantiated.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { _map[original] = copy; }
  // The copy of `original` when it belongs to the instantiated subtree, else `original`.
  template <class T>
  T* Remap(T* original) const {
    if (!original) return nullptr;
    auto it = _map.find(original);
    return it == _map.end() ? original : static_cast<T*>(it->second);
  }
  template <class T>
  Ref<T> Remap(const Ref<T>& original) const {
    return Ref<T>(Remap(original.Get()));
  }
  // The template's objects, in no order.
  template <class F>
  void ForEachOriginal(F&& f) const {
    for (const auto& [original, copy] : _map) f(original);
  }

 private:
  std::unordered_map<const Object*, Object*> _map;
};

namespace detail {
// Members that keep references off the component's own storage (a UI event's persistent
// calls) note themselves when they are copied while a subtree is instantiated, and are pointed
// at the copies with the declared fields. Outside an instantiation nothing is noted.
class CloneFixups {
 public:
  using RemapFn = void (*)(void* at, const CloneMap& map);
  CloneFixups();
  ~CloneFixups();
  CloneFixups(const CloneFixups&) = delete;
  CloneFixups& operator=(const CloneFixups&) = delete;
  static void Note(void* at, RemapFn remap);
  // A noted member destroyed before the remap (a temporary copy) takes itself off.
  static void Forget(void* at);
  void Apply(const CloneMap& map);

 private:
  CloneFixups* _previous;
  std::vector<std::pair<void*, RemapFn>> _noted;
};
}  // namespace detail

// One declared field, type-erased (for the copy and for checks over every cloneable type).
struct RefFieldInfo {
  void (*remap)(Component& self, const CloneMap& map);
  // Appends the objects the field refers to.
  void (*targets)(const Component& self, std::vector<const Object*>& out);
  // Points the field at `target` (appends it, for a list) when its type fits; false otherwise.
  bool (*point)(Component& self, Object* target);
  const std::type_info* target;  // the referred type
};

namespace detail {

template <class M>
struct RefMember;
template <class C, class T>
struct RefMember<Ref<T> C::*> {
  using Class = C;
  using Target = T;
};
template <class C, class T>
struct RefMember<std::vector<Ref<T>> C::*> {
  using Class = C;
  using Target = T;
};
template <class C, class T>
  requires std::is_base_of_v<Object, T>
struct RefMember<T* C::*> {
  using Class = C;
  using Target = T;
};

template <auto M>
struct RefFieldOps {
  using Traits = RefMember<decltype(M)>;
  using C = typename Traits::Class;
  using T = typename Traits::Target;
  using Field = std::remove_reference_t<decltype(std::declval<C&>().*M)>;

  static C& Self(Component& c) { return dynamic_cast<C&>(c); }
  static const C& Self(const Component& c) { return dynamic_cast<const C&>(c); }

  static void Remap(Component& c, const CloneMap& map) {
    Field& f = Self(c).*M;
    if constexpr (std::is_pointer_v<Field> || requires { f.Get(); }) {
      f = map.Remap(f);
    } else {
      for (auto& r : f) r = map.Remap(r);
    }
  }
  static void Targets(const Component& c, std::vector<const Object*>& out) {
    const Field& f = Self(c).*M;
    if constexpr (std::is_pointer_v<Field>) {
      if (f) out.push_back(f);
    } else if constexpr (requires { f.Get(); }) {
      if (f.Get()) out.push_back(f.Get());
    } else {
      for (const auto& r : f)
        if (r.Get()) out.push_back(r.Get());
    }
  }
  static bool Point(Component& c, Object* target) {
    T* typed = dynamic_cast<T*>(target);
    if (!typed) return false;
    Field& f = Self(c).*M;
    if constexpr (std::is_pointer_v<Field> || requires { f.Get(); }) {
      f = typed;
    } else {
      f.push_back(Ref<T>(typed));
    }
    return true;
  }
  static constexpr RefFieldInfo kInfo{&Remap, &Targets, &Point, &typeid(T)};
};

}  // namespace detail

template <auto... Members>
struct RefFields {
  static constexpr std::array<const RefFieldInfo*, sizeof...(Members)> kFields{
      &detail::RefFieldOps<Members>::kInfo...};
};

}  // namespace engine
