// Runs a callable when the scope ends, on every way out (a return, a throw, a coroutine frame
// freed while it waits): the clear of every set-and-clear pair.
//
//   busy = true;
//   base::Cleanup done([&] { busy = false; });
#pragma once

#include <utility>

namespace base {

template <class F>
class [[nodiscard]] Cleanup {
 public:
  explicit Cleanup(F f) : _f(std::move(f)) {}
  ~Cleanup() {
    if (_armed) _f();
  }
  Cleanup(const Cleanup&) = delete;
  Cleanup& operator=(const Cleanup&) = delete;
  // The callable does not run.
  void Cancel() { _armed = false; }

 private:
  F _f;
  bool _armed = true;
};

}  // namespace base
