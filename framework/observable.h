// A small push stream: Subscribe hands an observer to a producer and returns a disposable
// that stops it. A subscription ends at the first completion or error, or when disposed; the
// observer hears nothing afterwards. Main thread only.
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace core {

class Disposable {
 public:
  Disposable() = default;
  explicit Disposable(std::function<void()> dispose) : _state(std::make_shared<State>()) {
    _state->dispose = std::move(dispose);
  }
  // Runs the dispose action once; copies share it.
  void Dispose() const {
    if (!_state || _state->disposed) return;
    _state->disposed = true;
    if (auto f = std::move(_state->dispose)) f();
  }
  bool IsDisposed() const { return !_state || _state->disposed; }

 private:
  struct State {
    bool disposed = false;
    std::function<void()> dispose;
  };
  std::shared_ptr<State> _state;
};

template <class T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void(std::exception_ptr)> onError;
  std::function<void()> onCompleted;
};

namespace detail {
// Guards an observer so that nothing reaches it after the end of its subscription.
template <class T>
struct Sink {
  Observer<T> observer;
  bool done = false;
  Disposable upstream;

  void Next(const T& value) {
    if (done || !observer.onNext) return;
    try {
      observer.onNext(value);
    } catch (...) {
      Error(std::current_exception());
    }
  }
  void Error(std::exception_ptr error) {
    if (done) return;
    done = true;
    upstream.Dispose();
    if (observer.onError) {
      observer.onError(error);
    } else {
      std::rethrow_exception(error);
    }
  }
  void Completed() {
    if (done) return;
    done = true;
    upstream.Dispose();
    if (observer.onCompleted) observer.onCompleted();
  }
};
}  // namespace detail

template <class T>
class Observable {
 public:
  using Emitter = std::shared_ptr<detail::Sink<T>>;
  // `subscribe` starts the producer for one guarded sink and returns what stops it.
  using SubscribeFunction = std::function<Disposable(const Emitter&)>;

  Observable() = default;
  explicit Observable(SubscribeFunction subscribe) : _subscribe(std::move(subscribe)) {}

  Disposable Subscribe(Observer<T> observer) const {
    auto sink = std::make_shared<detail::Sink<T>>();
    sink->observer = std::move(observer);
    if (!_subscribe) {
      sink->Completed();
      return Disposable([] {});
    }
    Disposable upstream = _subscribe(sink);
    if (sink->done) {
      upstream.Dispose();
    } else {
      sink->upstream = upstream;
    }
    std::weak_ptr<detail::Sink<T>> weak = sink;
    return Disposable([weak, upstream] {
      if (auto s = weak.lock()) s->done = true;
      upstream.Dispose();
    });
  }
  Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = nullptr,
                       std::function<void()> onCompleted = nullptr) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
  }

  // One value, then completion.
  static Observable Return(T value) {
    return Observable([value](const Emitter& e) {
      e->Next(value);
      e->Completed();
      return Disposable();
    });
  }
  static Observable Throw(std::exception_ptr error) {
    return Observable([error](const Emitter& e) {
      e->Error(error);
      return Disposable();
    });
  }

  // Passes values on after `onNext`; `onEnd` runs once when the subscription ends for any
  // reason: completion, error or disposal.
  Observable Tap(std::function<void(const T&)> onNext, std::function<void()> onEnd) const {
    Observable source = *this;
    return Observable([source, onNext, onEnd](const Emitter& e) {
      auto ended = std::make_shared<bool>(false);
      auto end = [ended, onEnd] {
        if (*ended) return;
        *ended = true;
        if (onEnd) onEnd();
      };
      Disposable inner = source.Subscribe(
          [e, onNext](const T& v) {
            if (onNext) onNext(v);
            e->Next(v);
          },
          [e, end](std::exception_ptr error) {
            end();
            e->Error(error);
          },
          [e, end] {
            end();
            e->Completed();
          });
      return Disposable([inner, end] {
        inner.Dispose();
        end();
      });
    });
  }

 private:
  SubscribeFunction _subscribe;
};

// A hot source: a value sent reaches the observers subscribed at that moment, in the order
// they subscribed. Copies start without observers, so that an instantiated component does not
// reach its template's.
template <class T>
class Subject {
 public:
  Subject() = default;
  Subject(const Subject&) {}
  Subject& operator=(const Subject&) { return *this; }

  void Next(const T& value) const {
    auto sinks = *_sinks;
    for (const auto& sink : sinks) sink->Next(value);
    std::erase_if(*_sinks, [](const auto& sink) { return sink->done; });
  }
  int ObserverCount() const { return static_cast<int>(_sinks->size()); }
  Observable<T> AsObservable() const {
    std::weak_ptr<Sinks> weak = _sinks;
    return Observable<T>([weak](const typename Observable<T>::Emitter& e) {
      auto sinks = weak.lock();
      if (!sinks) return Disposable();
      sinks->push_back(e);
      return Disposable([weak, sink = std::weak_ptr<detail::Sink<T>>(e)] {
        auto list = weak.lock();
        auto gone = sink.lock();
        if (list && gone) std::erase(*list, gone);
      });
    });
  }

 private:
  using Sinks = std::vector<typename Observable<T>::Emitter>;
  std::shared_ptr<Sinks> _sinks = std::make_shared<Sinks>();
};

}  // namespace core
