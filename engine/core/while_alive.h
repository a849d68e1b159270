// Binds a listener or callback to the lifetime of its owner: the callable that WhileAlive
// returns calls `f(owner, args...)` while the owner exists and does nothing once the owner is
// destroyed (a callable with a result then gives a default one), like a callback bound to a
// weak handle. `f` may be a member function pointer:
//   button->onClick.AddListener(engine::WhileAlive(this, &ButtonSE::PlaySe));
//   stream.Subscribe(engine::WhileAlive(this, [step](DialogBox*, float f) { step(f); }));
// A member coroutine needs none: it ends at its next wait once its owner is gone
// (engine/task/owner.h).
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace engine {

template <class Owner, class F>
auto WhileAlive(Owner* owner, F f) {
  return [ref = Ref<Owner>(owner), f = std::move(f)](auto&&... args) mutable {
    using Result = std::invoke_result_t<F&, Owner*, decltype(args)...>;
    Owner* alive = ref.Get();
    if constexpr (std::is_void_v<Result>) {
      if (alive) std::invoke(f, alive, std::forward<decltype(args)>(args)...);
    } else {
      return alive ? std::invoke(f, alive, std::forward<decltype(args)>(args)...) : Result{};
    }
  };
}

}  // namespace engine
