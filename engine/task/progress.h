#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "engine/loop/main_loop.h"

namespace engine {

template <class T>
class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void Report(T value) = 0;
};

// Delivers reports to its handler on the main thread, in the order they were made, at the next
// input phase (also when reported from the main thread). Reports still queued when the Progress
// is destroyed are dropped.
template <class T>
class Progress : public IProgress<T> {
 public:
  explicit Progress(std::function<void(const T&)> handler) : _core(std::make_shared<Core>()) {
    _core->handler = std::move(handler);
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() override { _core->alive.store(false); }

  // Thread-safe.
  void Report(T value) override {
    MainLoop::Post([core = _core, v = std::move(value)] {
      if (core->alive.load() && core->handler) core->handler(v);
    });
  }

 private:
  struct Core {
    std::function<void(const T&)> handler;
    std::atomic<bool> alive{true};
  };
  std::shared_ptr<Core> _core;
};

}  // namespace engine
