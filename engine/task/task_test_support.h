// Helpers shared by the task tests.
#pragma once

namespace engine::testing {

// Counts live instances, to see coroutine frames freed.
struct Tracker {
  explicit Tracker(int& live) : live(live) { ++live; }
  ~Tracker() { --live; }
  int& live;
};

}  // namespace engine::testing
