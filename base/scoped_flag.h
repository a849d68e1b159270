// Sets a flag for a scope and clears it again on every way out of the scope (a return, a
// throw, a coroutine frame freed while it waits): a busy flag such as a screen's or a widget's
// `_actionLocked`. In a member coroutine the owner's storage outlives the frame, so the flag
// may be a member.
#pragma once

namespace base {

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : _flag(&flag) { flag = true; }
  ~ScopedFlag() { *_flag = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool* _flag;
};

}  // namespace base
