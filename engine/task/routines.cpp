/*
 * Pairs each routine's task with its own cancellation source. A body that finishes without
 * suspending is never listed, and one that ends later stays listed until the next Start prunes it,
 * which is why the count filters ended and cancelled entries itself.
 */
#include "engine/task/routines.h"

#include <algorithm>

#include "engine/task/when_all.h"

namespace engine {

Routines::Handle Routines::Start(const Body& body) {
  Prune();
  auto source = std::make_shared<CancellationTokenSource>();
  Task<void> task = body(source->Token());
  Forget(task);
  if (!task.IsCompleted()) _running.push_back({source, std::move(task)});
  return source;
}

void Routines::Stop(const Handle& handle) {
  if (handle) handle->Cancel();
}

void Routines::StopAll() {
  // Cancelling may start or stop routines: take the list first.
  std::vector<Running> running = std::move(_running);
  _running.clear();
  Handle shared = std::move(_shared);
  _shared = nullptr;
  for (auto& r : running) r.source->Cancel();
  if (shared) shared->Cancel();
}

CancellationToken Routines::Token() {
  // StopAll clears the shared source, so the next request makes a fresh one and new waits do not
  // begin already cancelled.
  if (!_shared) _shared = std::make_shared<CancellationTokenSource>();
  return _shared->Token();
}

int Routines::RunningCount() const {
  return static_cast<int>(std::count_if(_running.begin(), _running.end(), [](const Running& r) {
    return !r.task.IsCompleted() && !r.source->IsCancellationRequested();
  }));
}

void Routines::Prune() {
  std::erase_if(_running, [](const Running& r) { return r.task.IsCompleted(); });
}

}  // namespace engine
