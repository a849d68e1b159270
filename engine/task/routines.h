// Frame-stepped routines owned by an object: each runs with a token of its own, and stopping
// one, or all of them (as a component does when it stops being active), cancels its waits, so a
// stopped routine resumes no further and calls nothing back. A routine's waits must take its
// token (engine/task/awaiters.h); after awaiting anything else it tests the token itself.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace engine {

class Routines {
 public:
  using Handle = std::shared_ptr<CancellationTokenSource>;
  using Body = std::function<Task<void>(CancellationToken)>;

  Routines() = default;
  // A copy runs nothing of the original's.
  Routines(const Routines&) {}
  Routines& operator=(const Routines&) { return *this; }
  ~Routines() { StopAll(); }

  // Runs `body` at once with a new token; its failure other than cancellation is logged.
  Handle Start(const Body& body);
  // Cancels the routine; a null or ended handle is ignored.
  static void Stop(const Handle& handle);
  // Cancels every running routine and the shared token.
  void StopAll();
  // A token cancelled at the next StopAll, for waits that are no routine of their own.
  CancellationToken Token();
  // Routines started and not yet ended or stopped.
  int RunningCount() const;

 private:
  struct Running {
    Handle source;
    Task<void> task;
  };
  void Prune();

  std::vector<Running> _running;
  Handle _shared;
};

}  // namespace engine
