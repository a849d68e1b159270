#pragma once

// Eager coroutine tasks. A coroutine returning Task<T> starts at once and runs synchronously up
// to its first real suspension. Awaiting a finished task goes on inline; otherwise the awaiter
// is resumed (by symmetric transfer) when the task finishes, on the thread that finishes it,
// which is the main thread: completion sources called elsewhere post their completion.
//
// Ownership: a suspended coroutine belongs to what it waits on (a task, a loop wait). The Task
// object only shares the result. Dropping a Task leaves its coroutine running; a coroutine whose
// wait can never complete (its completion source or producing coroutine was destroyed) is
// destroyed, never resumed, and so are the coroutines waiting on it in turn.
//
// A wait is not written inside a condition (`if (!co_await Save())`): g++ 12 does not always keep
// the condition's temporary task alive until the wait ends, and a freed frame was resumed. The
// result is named first: `const bool saved = co_await Save(); if (!saved) ...`.

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/loop/frame_wait.h"
#include "engine/loop/main_loop.h"
#include "engine/task/cancellation.h"
#include "engine/task/frame_pool.h"
#include "engine/task/owner.h"
#include "engine/task/resume.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

// Destroys a coroutine that can never resume. Destroying it may abandon the tasks it produced
// and so their awaiters in turn; those are queued and destroyed one after another rather than
// nested, so that long chains do not exhaust the stack.
void DestroyAbandoned(std::coroutine_handle<> h);

inline bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

class TaskStateBase {
 public:
  bool IsCompleted() const { return _status != TaskStatus::Pending; }
  TaskStatus Status() const { return _status; }
  const std::exception_ptr& Error() const { return _error; }
  void SetError(std::exception_ptr error) { _error = std::move(error); }

  // Registers a suspended coroutine to resume on completion. A state that can never complete
  // takes the coroutine to destroy it at the next cleanup pass.
  void AddContinuation(std::coroutine_handle<> h) {
    if (_abandoned) {
      DestroyLater(h);
    } else if (!_first) {
      _first = h;
    } else {
      _more.push_back(h);
    }
  }

  // Marks the state finished (faulted when an error was set) and returns the awaiter to resume
  // next, or null. With several awaiters, all but the first are resumed here, in order.
  std::coroutine_handle<> Finish() {
    _status = !_error ? TaskStatus::Succeeded
                      : (IsCancellation(_error) ? TaskStatus::Canceled : TaskStatus::Faulted);
    std::coroutine_handle<> first = std::exchange(_first, {});
    if (_more.empty()) return first;
    std::vector<std::coroutine_handle<>> more = std::move(_more);
    _more.clear();
    Resume(first);
    for (auto h : more) Resume(h);
    return nullptr;
  }

  // Finishes and resumes the awaiters, from outside a coroutine's final suspension.
  void FinishAndResume() {
    if (std::coroutine_handle<> next = Finish()) Resume(next);
  }

  // The producer is gone without finishing: destroy whoever waits.
  void Abandon() {
    _abandoned = true;
    std::coroutine_handle<> first = std::exchange(_first, {});
    std::vector<std::coroutine_handle<>> more = std::move(_more);
    _more.clear();
    if (first) DestroyAbandoned(first);
    for (auto h : more) DestroyAbandoned(h);
  }

  // A loop reset: whoever waits now is destroyed, never resumed; the state stays pending and
  // can still complete or be awaited. Answers whether there were waiters.
  bool DropWaiters() {
    if (IsCompleted() || !_first) return false;
    std::coroutine_handle<> first = std::exchange(_first, {});
    std::vector<std::coroutine_handle<>> more = std::move(_more);
    _more.clear();
    DestroyAbandoned(first);
    for (auto h : more) DestroyAbandoned(h);
    return true;
  }
  bool HasWaiters() const { return _first != nullptr; }

  void RethrowIfFailed() const {
    if (_error) std::rethrow_exception(_error);
  }
  void CheckCompleted() const {
    if (!IsCompleted()) throw std::logic_error("Task is not completed");
  }

 private:
  TaskStatus _status = TaskStatus::Pending;
  bool _abandoned = false;
  std::exception_ptr _error;
  std::coroutine_handle<> _first;
  std::vector<std::coroutine_handle<>> _more;
};

template <class T>
class TaskState : public TaskStateBase {
 public:
  template <class U>
  void SetValue(U&& value) {
    _value.emplace(std::forward<U>(value));
  }
  // Copies the value out when it can, so that several awaiters each get it.
  T Get() {
    CheckCompleted();
    RethrowIfFailed();
    if constexpr (std::is_copy_constructible_v<T>) {
      return *_value;
    } else {
      return std::move(*_value);
    }
  }

 private:
  std::optional<T> _value;
};

template <>
class TaskState<void> : public TaskStateBase {
 public:
  void Get() {
    CheckCompleted();
    RethrowIfFailed();
  }
};

// Awaits any task state; the result is read by the caller.
class StateAwaiterBase {
 public:
  explicit StateAwaiterBase(TaskStateBase* state) : _base(state) {}
  bool await_ready() const noexcept { return _base->IsCompleted(); }
  void await_suspend(std::coroutine_handle<> h) { _base->AddContinuation(h); }

 private:
  TaskStateBase* _base;
};

// Borrows the state of the awaited Task, which outlives the co_await expression.
template <class T>
class TaskAwaiter : public StateAwaiterBase {
 public:
  explicit TaskAwaiter(TaskState<T>* state) : StateAwaiterBase(state), _state(state) {}
  T await_resume() { return _state->Get(); }

 private:
  TaskState<T>* _state;
};

inline bool IsOwnerGone(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OwnerGoneSignal&) {
    return true;
  } catch (...) {
    return false;
  }
}

// The awaiter of an awaitable: its operator co_await's result, or the awaitable itself (by
// reference: it lives until the end of the full expression, across the suspension).
template <class A>
decltype(auto) AwaiterOf(A&& awaitable) {
  if constexpr (requires { std::forward<A>(awaitable).operator co_await(); }) {
    return std::forward<A>(awaitable).operator co_await();
  } else if constexpr (requires { operator co_await(std::forward<A>(awaitable)); }) {
    return operator co_await(std::forward<A>(awaitable));
  } else {
    return std::forward<A>(awaitable);
  }
}

// Every wait of a task coroutine: once the coroutine's owner is gone (owner.h), the wait ends
// the coroutine instead of returning, whatever its own outcome; a wait that would start then
// ends it at once.
template <class Inner>
class OwnedAwaiter {
 public:
  template <class A>
  OwnedAwaiter(A&& awaitable, const OwnerPin& owner)
      : _inner(AwaiterOf(std::forward<A>(awaitable))), _owner(owner) {}

  bool await_ready() { return _owner.OwnerGone() || _inner.await_ready(); }
  template <class Promise>
  decltype(auto) await_suspend(std::coroutine_handle<Promise> h) {
    return _inner.await_suspend(h);
  }
  decltype(auto) await_resume() {
    if (_owner.OwnerGone()) throw OwnerGoneSignal{};
    return _inner.await_resume();
  }

 private:
  Inner _inner;
  const OwnerPin& _owner;
};

template <class A>
struct EvenIfOwnerGoneAwaitable {
  A&& awaitable;
};
template <class A>
inline constexpr bool kEvenIfOwnerGone = false;
template <class A>
inline constexpr bool kEvenIfOwnerGone<EvenIfOwnerGoneAwaitable<A>> = true;

template <class T>
std::shared_ptr<TaskState<T>> MakeState() {
  return std::allocate_shared<TaskState<T>>(base::PoolAllocator<TaskState<T>>());
}

template <class T>
class TaskPromiseBase : public PooledFrame {
 public:
  TaskPromiseBase() : _state(MakeState<T>()) {}
  // A member coroutine of a pinned owner (see owner.h) keeps its object's storage.
  template <class Self, class... Args>
    requires PinnedOwner<Self>
  explicit TaskPromiseBase(Self& self, Args&&...) : _state(MakeState<T>()), _owner(self.PinForCoroutine()) {}
  TaskPromiseBase(const TaskPromiseBase&) = delete;
  TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
  ~TaskPromiseBase() {
    if (_state && !_state->IsCompleted()) _state->Abandon();
  }

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
      // Free the frame first; this awaiter lives in it, so only locals are used afterwards.
      std::shared_ptr<TaskState<T>> state = std::move(h.promise()._state);
      h.destroy();
      std::coroutine_handle<> next = state->Finish();
      return next ? TransferTo(next) : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  // A wait that ends the coroutine (see OwnedAwaiter) completes it as a return of a default
  // value would; other failures reach its awaiters.
  void unhandled_exception() noexcept {
    std::exception_ptr error = std::current_exception();
    if (!IsOwnerGone(error)) {
      _state->SetError(std::move(error));
    } else if constexpr (std::is_void_v<T>) {
    } else if constexpr (std::is_default_constructible_v<T>) {
      _state->SetValue(T{});
    } else {
      _state->SetError(std::make_exception_ptr(OperationCanceledException()));
    }
  }

  template <class A>
    requires(!kEvenIfOwnerGone<std::remove_cvref_t<A>>)
  auto await_transform(A&& awaitable) {
    return OwnedAwaiter<decltype(AwaiterOf(std::forward<A>(awaitable)))>(std::forward<A>(awaitable), _owner);
  }
  template <class A>
  decltype(auto) await_transform(EvenIfOwnerGoneAwaitable<A> wrapped) {
    return AwaiterOf(std::forward<A>(wrapped.awaitable));
  }

 protected:
  std::shared_ptr<TaskState<T>> _state;
  OwnerPin _owner;  // released last, after the frame's locals
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
 public:
  using TaskPromiseBase<T>::TaskPromiseBase;
  Task<T> get_return_object() noexcept;
  void return_value(T value) { this->_state->SetValue(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
 public:
  using TaskPromiseBase<void>::TaskPromiseBase;
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
};

template <class T>
const std::shared_ptr<TaskState<T>>& StateOf(const Task<T>& task);

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using value_type = T;

  // An empty task: not valid, never completes. Awaiting it throws std::logic_error.
  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

  bool IsValid() const { return _state != nullptr; }
  bool IsCompleted() const { return _state && _state->IsCompleted(); }
  bool IsCompletedSuccessfully() const { return _state && _state->Status() == detail::TaskStatus::Succeeded; }
  bool IsFaulted() const { return _state && _state->Status() == detail::TaskStatus::Faulted; }
  bool IsCanceled() const { return _state && _state->Status() == detail::TaskStatus::Canceled; }
  std::exception_ptr Exception() const { return _state ? _state->Error() : nullptr; }

  // The result of a finished task; rethrows its failure; std::logic_error when not finished.
  // A task may be awaited and read any number of times; a move-only result is moved out by the
  // first reader.
  T Result() const {
    if (!_state) throw std::logic_error("Task is empty");
    return _state->Get();
  }

  detail::TaskAwaiter<T> operator co_await() const {
    if (!_state) throw std::logic_error("Task is empty");
    return detail::TaskAwaiter<T>(_state.get());
  }

 private:
  friend const std::shared_ptr<detail::TaskState<T>>& detail::StateOf<T>(const Task<T>&);
  std::shared_ptr<detail::TaskState<T>> _state;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(this->_state);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept { return Task<void>(this->_state); }

template <class T>
const std::shared_ptr<TaskState<T>>& StateOf(const Task<T>& task) {
  return task._state;
}

}  // namespace detail

// A wait after which a member coroutine goes on even when its owner is gone meanwhile (see
// owner.h), for a step that must still run then, such as giving back what the wait loaded:
//   clip = co_await engine::EvenIfOwnerGone(LoadClip(name));
//   if (IsDestroyed()) { Release(clip); co_return; }
// Only inside a task coroutine, as the operand of co_await.
template <class A>
detail::EvenIfOwnerGoneAwaitable<A> EvenIfOwnerGone(A&& awaitable) {
  return {std::forward<A>(awaitable)};
}

template <class T>
Task<std::decay_t<T>> TaskFromResult(T&& value) {
  auto state = detail::MakeState<std::decay_t<T>>();
  state->SetValue(std::forward<T>(value));
  state->Finish();
  return Task<std::decay_t<T>>(std::move(state));
}

inline Task<void> CompletedTask() {
  auto state = detail::MakeState<void>();
  state->Finish();
  return Task<void>(std::move(state));
}

template <class T = void>
Task<T> TaskFromException(std::exception_ptr error) {
  auto state = detail::MakeState<T>();
  state->SetError(std::move(error));
  state->Finish();
  return Task<T>(std::move(state));
}

template <class T = void>
Task<T> TaskFromCanceled() {
  return TaskFromException<T>(std::make_exception_ptr(OperationCanceledException()));
}

// The producer side of a Task. Copies share one task. Setting it from a thread other than the
// main thread claims it at once and finishes it (resuming awaiters) in the next input phase.
// When the last copy is destroyed unset, the task never completes and its awaiters are freed.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : _core(std::make_shared<Core>()) {}

  Task<T> GetTask() const { return Task<T>(_core->state); }

  template <class U = T>
    requires(!std::is_void_v<T> && std::is_constructible_v<T, U &&>)
  bool TrySetResult(U&& value) {
    return Complete([v = T(std::forward<U>(value))](detail::TaskState<T>& state) mutable {
      state.SetValue(std::move(v));
    });
  }
  bool TrySetResult()
    requires std::is_void_v<T>
  {
    return TrySetError(nullptr);
  }
  bool TrySetException(std::exception_ptr error) {
    if (!error) throw std::invalid_argument("TaskCompletionSource: null exception");
    return TrySetError(std::move(error));
  }
  bool TrySetCanceled() { return TrySetError(std::make_exception_ptr(OperationCanceledException())); }

  // As the Try forms, but throw std::logic_error when the task was already set.
  template <class U = T>
    requires(!std::is_void_v<T> && std::is_constructible_v<T, U &&>)
  void SetResult(U&& value) {
    Check(TrySetResult(std::forward<U>(value)));
  }
  void SetResult()
    requires std::is_void_v<T>
  {
    Check(TrySetResult());
  }
  void SetException(std::exception_ptr error) { Check(TrySetException(std::move(error))); }
  void SetCanceled() { Check(TrySetCanceled()); }

 private:
  struct Core {
    Core() {
      // The loop frees the waiters at a reset, since nothing else may ever complete them.
      if (MainLoop::IsMainThread()) {
        detail::BindToLoop(state, [](void* s) { return static_cast<detail::TaskState<T>*>(s)->DropWaiters(); });
      }
    }
    std::shared_ptr<detail::TaskState<T>> state = detail::MakeState<T>();
    std::atomic<bool> claimed{false};
    ~Core() {
      if (state->IsCompleted()) return;
      if (MainLoop::IsMainThread()) {
        state->Abandon();
      } else {
        MainLoop::Post([s = state] {
          if (!s->IsCompleted()) s->Abandon();
        });
      }
    }
  };

  static void Check(bool set) {
    if (!set) throw std::logic_error("TaskCompletionSource: task already completed");
  }

  bool TrySetError(std::exception_ptr error) {
    return Complete([e = std::move(error)](detail::TaskState<T>& state) { state.SetError(e); });
  }

  // Claims the task, then applies `apply` and resumes the awaiters on the main thread.
  template <class Apply>
  bool Complete(Apply apply) {
    if (_core->claimed.exchange(true)) return false;
    if (MainLoop::IsMainThread()) {
      apply(*_core->state);
      _core->state->FinishAndResume();
    } else {
      // Boxed: posted work must be copyable, a result need not be.
      MainLoop::Post([core = _core, boxed = std::make_shared<Apply>(std::move(apply))] {
        (*boxed)(*core->state);
        core->state->FinishAndResume();
      });
    }
    return true;
  }

  std::shared_ptr<Core> _core;
};

}  // namespace engine
